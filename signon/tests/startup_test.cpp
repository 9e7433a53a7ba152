/*
 * Checks the start of the program up to the first prompt: the command line, the monochrome switch,
 * the palette, the version label, the SYS directory and the painted title screen. The first tests
 * set program globals such as CommandLine and MonochromeSwitch and call one startup step at a
 * time. The title screen tests run SignOnMain as a whole with program arguments and read the
 * result off the headless screen. The globals outlive a test, so each test sets the ones it
 * depends on or leaves that to its fixture.
 */
#include "signon/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signon/main_flow.h"
#include "signon/program_state.h"
#include "signon/tests/sign_on_fixture.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::Byte;
using platform::Word;

namespace signon {

using namespace toolbox;

namespace {

struct SwitchCase {
  std::string commandLine;
  char expected;
};

// The M counts as the first or second character after the first slash, in either case. So "/xM" is
// accepted and "/xyM" is not, and in "/A /M" the two characters looked at are A and a blank, the
// second slash being ignored.
TEST(MonochromeSwitchTest, OnlyTheFirstSlashCounts) {
  for (const SwitchCase& c : std::vector<SwitchCase>{{"/M", 'M'},
                                                     {"/m", 'M'},
                                                     {"/xM", 'M'},
                                                     {"/-m", 'M'},
                                                     {"x /m", 'M'},
                                                     {"/xyM", ' '},
                                                     {"M", ' '},
                                                     {"/A /M", ' '},
                                                     {"/", ' '},
                                                     {"", ' '}}) {
    CommandLine = c.commandLine;
    DecideMonochromeSwitch();
    EXPECT_EQ(MonochromeSwitch, c.expected) << c.commandLine;
  }
}

TEST(CommandLineTest, TailLosesItsFirstCharacterAndALongTailIsIgnored) {
  headless::Reset({.arguments = {"/M"}});
  ReadCommandLine();
  // DOS hands over the tail with the blank that follows the program name; that blank is the
  // character dropped.
  EXPECT_EQ(CommandLine, "/M");
  // 80 characters with the leading blank still count; 81 do not.
  headless::Reset({.arguments = {std::string(76, 'x'), "/M"}});
  // 76 characters, the joining blank and "/M" make 79, and the leading blank makes 80. One x more
  // gives 81, and the whole tail is then dropped, not cut, so its /M is lost too.
  ReadCommandLine();
  EXPECT_EQ(CommandLine.size(), 79u);
  headless::Reset({.arguments = {std::string(77, 'x'), "/M"}});
  ReadCommandLine();
  EXPECT_EQ(CommandLine, "");
  headless::Reset();
  ReadCommandLine();
  EXPECT_EQ(CommandLine, "");
}

// The video mode alone decides the segment, while either mode 7 or the switch brings the
// monochrome palette: mode 3 with M keeps 0xB800 but starts with 0x07.
TEST(ColourSetTest, MonochromeSetOnModeSevenOrWithTheSwitch) {
  struct Case {
    Byte mode;
    char monochromeSwitch;
    Attribute entry0;
    Word segment;
  };
  for (const Case& c : std::vector<Case>{
           {3, ' ', 0x17, 0xB800}, {3, 'M', 0x07, 0xB800}, {7, ' ', 0x07, 0xB000}, {7, 'M', 0x07, 0xB000}}) {
    headless::Reset({.videoMode = c.mode, .arguments = {}});
    MonochromeSwitch = c.monochromeSwitch;
    SelectColourSet();
    EXPECT_EQ(Palette[0], c.entry0);
    EXPECT_EQ(VideoSegment, c.segment);
  }
  // The loop leaves the switch at M, which would select the monochrome set here.
  MonochromeSwitch = ' ';
  headless::Reset();
  SelectColourSet();
  EXPECT_EQ(Palette, (std::array<Attribute, 16>{0x17, 0x71, 0x31, 0x1F, 0x70, 0x1F, 0x3F, 0x1F, 0x70, 0x71, 0x17,
                                                 0x3F, 0x1F, 0x71, 0x3F, 0x00}));
  MonochromeSwitch = 'M';
  SelectColourSet();
  EXPECT_EQ(Palette, (std::array<Attribute, 16>{0x07, 0x70, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x07,
                                                 0x0F, 0x70, 0x70, 0x70, 0x00}));
}

class VersionFileTest : public ProductDirectory {
 protected:
  std::string LabelFor(const std::string& contents) {
    WriteHostFile("BLG.VER", contents);
    platform::runtime::AssignText(VersionFile, "BLG.VER");
    ReadVersionFile();
    return std::string(VersionLabel.view());
  }
};

// Blanks, tabs and control characters round lines two and three are trimmed before they are
// joined: "  2.1  " and " 0 " give "2.10".
TEST_F(VersionFileTest, LabelFromLinesTwoAndThree) {
  EXPECT_EQ(LabelFor("Brightledge\r\n  2.1  \r\n 0 \r\nmore\r\n"), "Ver 2.10");
  EXPECT_EQ(LabelFor("x\r\n\t2.1\x01\r\n3\r\n"), "Ver 2.13");
  // An empty line 2 ends Concat's pieces: line 3 is not shown.
  EXPECT_EQ(LabelFor("x\r\n\r\n0\r\n"), "Ver ");
  EXPECT_EQ(LabelFor("x\r\n2.1\r\n"), "Ver 2.1");
  EXPECT_EQ(LabelFor("x\r\n"), "Ver ");
  EXPECT_EQ(LabelFor(""), "Ver ");
  // Each line is read up to 80 characters, the label cut to 80.
  std::string label = LabelFor("x\r\n" + std::string(90, 'a') + "\r\n" + std::string(90, 'b') + "\r\n");
  // "Ver " takes 4 of the 80 characters, so 76 of line two fit and nothing of line three.
  EXPECT_EQ(label, "Ver " + std::string(76, 'a'));
  fs::remove("BLG.VER");
  platform::runtime::AssignText(VersionFile, "BLG.VER");
  ReadVersionFile();
  // A missing file gives X, unlike an empty one, which still gives the bare prefix.
  EXPECT_EQ(VersionLabel, "X");
}

class SysDirectoryTest : public ProductDirectory {
 protected:
  void SetUp() override {
    ProductDirectory::SetUp();
    // The base fixture makes SYS, still empty here, so a plain remove is enough.
    fs::remove("SYS");
  }
  void TearDown() override {
    unsetenv("COMSPEC");
    ProductDirectory::TearDown();
  }
};

TEST_F(SysDirectoryTest, MadeThroughTheCommandProcessorWhenMissing) {
  setenv("COMSPEC", BLG_COMMAND_COM, 1);
  EnsureSysDirectory();
  EXPECT_TRUE(fs::is_directory(FindCaseBlind(dir_, "SYS")));
}

TEST_F(SysDirectoryTest, NoCommandWhenSysIsThereAsDirectoryOrFile) {
  // A command processor that only records that it ran.
  WriteHostFile("recorder", "#!/bin/sh\necho \"$@\" >> \"" + (dir_ / "ran").string() + "\"\n");
  fs::permissions("recorder", fs::perms::owner_all);
  setenv("COMSPEC", (dir_ / "recorder").c_str(), 1);
  // A plain file called SYS also counts as present, so no command is run for it.
  WriteHostFile("SYS", "");
  EnsureSysDirectory();
  fs::remove("SYS");
  fs::create_directory("SYS");
  EnsureSysDirectory();
  EXPECT_FALSE(fs::exists("ran"));
  fs::remove("SYS");
  // This last call shows that the recorder does run when SYS is missing; without it, the absent
  // "ran" file above would prove nothing.
  EnsureSysDirectory();
  EXPECT_TRUE(fs::exists("ran"));
}

// The title screen, as it stands when the ID prompt waits for the first key.
class TitleScreenTest : public ProductDirectory {
 protected:
  // No key is queued, so the run ends with its input exhausted at the ID prompt and leaves the
  // screen as painted.
  void Paint(const std::vector<std::string>& arguments) {
    WriteHostFile("BLG.VER", "Brightledge\r\n  2.1  \r\n 0 \r\n");
    headless::Reset({.arguments = arguments});
    headless::Outcome outcome = headless::Run([] { SignOnMain(); });
    ASSERT_EQ(outcome.end, headless::Outcome::End::InputExhausted);
  }
  static std::string Cells(int row, int column, std::size_t length) {
    return headless::RowText(row).substr(static_cast<std::size_t>(column), length);
  }
  // Both ends are included: the title's 31 cells from column 24 are columns 24 to 54.
  static void ExpectColour(int row, int first, int last, Attribute attribute) {
    std::vector<Attribute> attributes = headless::RowAttributes(row);
    for (int column = first; column <= last; ++column)
      EXPECT_EQ(attributes[static_cast<std::size_t>(column)], attribute) << row << "," << column;
  }
  // entry: frames, title, heading and marks, plain text, the resting field.
  void ExpectScreen(Attribute frame, Attribute title, Attribute heading, Attribute plain, Attribute field) {
    // The screen holds code page 437 bytes, one to a cell, so string lengths here are column
    // counts.
    EXPECT_EQ(Cells(0, 0, 80), "\xC9" + std::string(78, '\xCD') + "\xBB");
    ExpectColour(0, 0, 79, frame);
    EXPECT_EQ(Cells(1, 0, 2), "\xBA ");
    EXPECT_EQ(Cells(1, 2, 8), "Ver 2.10");
    ExpectColour(1, 2, 9, plain);
    EXPECT_EQ(Cells(1, 24, 31), "Brightledge Tax Planning System");
    ExpectColour(1, 24, 54, title);
    EXPECT_EQ(Cells(1, 79, 1), "\xBA");
    EXPECT_EQ(Cells(2, 0, 80), "\xBA \xD6" + std::string(74, '\xC4') + "\xB7 \xBA");
    EXPECT_EQ(Cells(3, 0, 3), "\xCC\xCD\xBA");
    EXPECT_EQ(Cells(3, 31, 17), "Network Main Menu");
    ExpectColour(3, 31, 47, heading);
    EXPECT_EQ(Cells(3, 77, 3), "\xBA\xCD\xB9");
    EXPECT_EQ(Cells(4, 0, 80), "\xBA \xC7" + std::string(74, '\xC4') + "\xB6 \xBA");
    EXPECT_EQ(Cells(22, 0, 80), "\xBA \xD3" + std::string(74, '\xC4') + "\xBD \xBA");
    ExpectColour(22, 2, 77, frame);
    EXPECT_EQ(Cells(23, 0, 13), "\xBA  <F3> Exit ");
    ExpectColour(23, 3, 6, heading);
    ExpectColour(23, 7, 11, plain);
    EXPECT_EQ(Cells(24, 0, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
    EXPECT_EQ(Cells(10, 20, 27), "Enter User's ID............");
    ExpectColour(10, 20, 46, plain);
    EXPECT_EQ(Cells(10, 48, 8), "........");
    ExpectColour(10, 48, 55, field);
    EXPECT_EQ(headless::Cursor().row, 10);
    // The cursor rests on the first of the field's eight cells, as nothing has been typed.
    EXPECT_EQ(headless::Cursor().column, 48);
    EXPECT_FALSE(headless::CursorHidden());
  }
};

TEST_F(TitleScreenTest, InColour) {
  Paint({});
  // The ID field waits for its first key in the editing colour.
  ExpectScreen(0x1F, 0x1F, 0x1F, 0x17, 0x3F);
}

TEST_F(TitleScreenTest, MonochromeWithTheSwitch) {
  // The fixture has set the switch to blank, so the monochrome colours can only come from this
  // argument.
  Paint({"/M"});
  ExpectScreen(0x07, 0x0F, 0x0F, 0x07, 0x70);
}

}  // namespace

}  // namespace signon
