#include "toolbox/criterr/message_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using platform::Byte;
using platform::Word;

namespace toolbox {

namespace {

using platform::dos::CriticalErrorCall;

// Line 1 and 2 texts of every DOS error code.
const struct {
  // Without the leading blank, which the test adds.
  const char* error;
  // Empty for codes 13 and 14: padded to 38 cells it equals the blank advice line.
  const char* advice;
} kTexts[16] = {
    {"Disk Write Protected", "Remove Write-Protect Tab"},
    {"Unknown Unit", "Check System Configuration"},
    {"Drive Not Ready", "Insert Disk In Drive Properly"},
    {"Unknown Command", "The Specified Drive."},
    {"Data Error (Bad CRC)", "Use A Different Disk"},
    {"Bad Request Structure Length", "The Specified Drive."},
    {"Seek Error", "Use A Different Disk"},
    {"Unknown Media Type", "Probable Non-DOS Disk"},
    {"Sector Not Found", "Use A Different Disk"},
    {"Printer Out Of Paper", "Add Paper To The Printer"},
    {"Write Error", "Make Sure Printer Is On-Line"},
    {"Read Error", "The Specified Drive."},
    {"Error Detected While Accessing", "The Specified Drive."},
    {"<?>DOS RESERVED ERROR<?>", ""},
    {"<?>DOS RESERVED ERROR<?>", ""},
    {"Invalid Disk Change", "Reinsert Original Disk"},
};

// A device header: attribute word at 4, name at 0Ah.
std::array<Byte, 18> Device(Word attribute, const char (&name)[9]) {
  // Ten bytes before the name and eight for the name itself.
  std::array<Byte, 18> header{};
  // Low byte first, as in DOS memory: 0x8000 puts 0x80 in byte 5, the one that tells a character
  // device.
  header[4] = static_cast<Byte>(attribute & 0xFF);
  header[5] = static_cast<Byte>(attribute >> 8);
  // The array parameter takes exactly eight characters and the terminator, which is not copied.
  for (int i = 0; i < 8; ++i) header[0x0A + i] = static_cast<Byte>(name[i]);
  return header;
}

// What the box shows from column 21 to 58: the text padded with blanks, or cut.
std::string Cells(std::string text) {
  text.resize(38, ' ');
  return text;
}

TEST(MessageLines, EveryCodeOnADiskACharacterDeviceAndABlockDevice) {
  // The calls below keep only a pointer into these headers, so the headers have to outlive them.
  const auto printer = Device(0x8000, "PRN     ");
  const auto block = Device(0x0000, "        ");
  for (Word code = 0; code < 16; ++code) {
    SCOPED_TRACE(code);
    const std::string error = std::string(" ") + kTexts[code].error;
    const std::string advice = Cells(std::string(" ") + kTexts[code].advice);
    // A general failure names no drive.
    const std::string drive = code == 12 ? "" : " Reading Drive A";
    // AX 0 is a disk error while reading drive 0, which is A.
    const CriticalErrorCall diskRead{0x0000, code, nullptr};
    EXPECT_EQ(MessageLine1(diskRead), Cells(error + drive));
    EXPECT_EQ(MessageLine2(diskRead), advice);
    const CriticalErrorCall characterDevice{0x8000, code, printer.data()};
    EXPECT_EQ(MessageLine1(characterDevice), Cells(error + " on device PRN"));
    EXPECT_EQ(MessageLine2(characterDevice), advice);
    const CriticalErrorCall blockDevice{0x8100, code, block.data()};
    EXPECT_EQ(MessageLine1(blockDevice), Cells(error));
    EXPECT_EQ(MessageLine2(blockDevice), advice);
  }
}

TEST(MessageLines, DriveDirectionDeviceNamesAndLongLines) {
  // A name that fills all eight bytes, with no blank to stop at.
  const auto eightLetters = Device(0x8000, "LPT1DATA");
  // Another attribute bit is set beside bit 15, and the device must still count as a character
  // device.
  const auto plotter = Device(0xC000, "PLOT    ");
  const struct {
    // AX, DI and the device header, in that order.
    CriticalErrorCall call;
    // Written as far as the last visible character. A line that is cut stops at 38: " Printer Out
    // Of Paper on device LPT1DATA" has 40 characters and loses the last two.
    const char* line1;
    const char* line2;
  } cases[] = {
      {{0x0100, 0, nullptr}, " Disk Write Protected Writing Drive A", " Remove Write-Protect Tab"},
      {{0x0101, 0, nullptr}, " Disk Write Protected Writing Drive B", " Remove Write-Protect Tab"},
      {{0x0002, 2, nullptr}, " Drive Not Ready Reading Drive C", " Insert Disk In Drive Properly"},
      {{0x1E02, 2, nullptr}, " Drive Not Ready Reading Drive C", " Insert Disk In Drive Properly"},  // other AH bits
      {{0x0102, 0xFF0A, nullptr}, " Write Error Writing Drive C", " Make Sure Printer Is On-Line"},  // DI high byte
      {{0x8100, 10, eightLetters.data()}, " Write Error on device LPT1DATA", " Make Sure Printer Is On-Line"},
      {{0x8000, 11, plotter.data()}, " Read Error on device PLOT", " The Specified Drive."},
      // Too long for the box: cut at column 58.
      {{0x0101, 5, nullptr}, " Bad Request Structure Length Writing", " The Specified Drive."},
      {{0x8000, 12, eightLetters.data()}, " Error Detected While Accessing on dev", " The Specified Drive."},
      {{0x8000, 9, eightLetters.data()}, " Printer Out Of Paper on device LPT1DA", " Add Paper To The Printer"},
      {{0x0100, 13, nullptr}, " <?>DOS RESERVED ERROR<?> Writing Driv", ""},
      // Codes from later DOS versions show as a general failure.
      {{0x0100, 16, nullptr}, " Error Detected While Accessing", " The Specified Drive."},
      {{0x0000, 0x53, nullptr}, " Error Detected While Accessing", " The Specified Drive."},
  };
  for (const auto& c : cases) {
    // Cells pads the expected text, so the comparison also covers the blanks that must overwrite
    // the rest of the row.
    EXPECT_EQ(MessageLine1(c.call), Cells(c.line1)) << c.line1;
    EXPECT_EQ(MessageLine2(c.call), Cells(c.line2)) << c.line1;
  }
}

}  // namespace

}  // namespace toolbox
