/*
 * Prepares what the first screen needs and supplies the message row and the two endings used
 * later. The steps pass their results on through shared state, so their order counts: the command
 * line is read before the monochrome switch is looked for in it, the switch is settled before the
 * colour set is chosen, and the version label is read before the screen that shows it is drawn.
 * Both endings leave with the same exit code, and they differ in whether the screen is cleared
 * first.
 */
#include "signon/startup.h"

#include <algorithm>
#include <array>

#include "platform/display/video.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "signon/program_state.h"
#include "toolbox/dos/dos_strings.h"
#include "toolbox/dos/files.h"
#include "toolbox/dos/programs.h"
#include "toolbox/screen/frames.h"
#include "toolbox/screen/screen_output.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::Byte;
using platform::Status;

namespace runtime = platform::runtime;

using runtime::PString;

namespace signon {

using namespace toolbox;

runtime::TextFile VersionFile;

namespace {

using ColourSet = std::array<Attribute, 16>;

constexpr ColourSet kColourSet = {0x17, 0x71, 0x31, 0x1F, 0x70, 0x1F, 0x3F, 0x1F,
                                  0x70, 0x71, 0x17, 0x3F, 0x1F, 0x71, 0x3F, 0x00};
constexpr ColourSet kMonochromeSet = {0x07, 0x70, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x0F,
                                      0x07, 0x0F, 0x07, 0x0F, 0x70, 0x70, 0x70, 0x00};

// Read only, deny none: any number of workstations read the file at once.
constexpr Byte kVersionFileMode = platform::dos::kDenyNone | platform::dos::kAccessRead;
constexpr std::size_t kLongestTail = 80;

bool IsM(std::size_t position) {
  return position <= CommandLine.size() && (CommandLine[position] == 'M' || CommandLine[position] == 'm');
}

}  // namespace

void ReadCommandLine() {
  std::string_view tail = platform::process::DosCommandTail();
  // The first character, which parts the arguments from the program's name, is dropped below. An
  // empty tail has to be caught before that, since substr(1) on an empty view throws.
  if (tail.size() > kLongestTail || tail.empty())
    CommandLine = "";
  else
    CommandLine = tail.substr(1);
}

void DecideMonochromeSwitch() {
  MonochromeSwitch = ' ';
  std::size_t slash = CommandLine.view().find('/');
  if (slash == std::string_view::npos) return;
  std::size_t position = slash + 1;  // 1-based position of the '/'
  // The M may follow the slash directly or after one other character: "/m" has its slash at
  // position 1 and matches at 2, "/ M" matches at 3. Later slashes are not looked at, so "/x /m"
  // leaves the switch blank.
  if (IsM(position + 1) || IsM(position + 2)) MonochromeSwitch = 'M';
}

void SelectColourSet() {
  bool colour = IsColourDisplay();
  // The switch changes the attributes only; the video segment still follows the display.
  Palette = colour && MonochromeSwitch != 'M' ? kColourSet : kMonochromeSet;
  VideoSegment = colour ? platform::display::kColourSegment : platform::display::kMonoSegment;
}

void ReadVersionFile() {
  if (runtime::ResetText(VersionFile, kVersionFileMode) != 0) {
    VersionLabel = "X";
    return;
  }
  // Missing lines read as empty ones.
  PString<80> first;
  PString<80> second;
  runtime::SkipLine(VersionFile);
  runtime::ReadLine(VersionFile, first);
  Trim(first);
  runtime::ReadLine(VersionFile, second);
  Trim(second);
  // The two lines are joined without a blank of their own: "1.2" and "b" give "Ver 1.2b".
  VersionLabel = Concat("Ver ", first, second).view();
  runtime::CloseText(VersionFile);
}

void EnsureSysDirectory() {
  DirEntry entry;
  if (FindFirstEntry(".\\SYS", platform::dos::kDirectory, entry) == 0) return;
  if (platform::process::RunCommandProcessor("MD .\\SYS") == 0) return;
  ClearScreen();
  DrawSignOnScreen();
  ShowMessage("The command processor COMMAND.COM cannot be found: see COMSPEC and PATH.");
  ExitAfterKey();
}

void DrawSignOnScreen() {
  DrawDoubleBox(0, 0, 80, 25, 3, 5);
  WriteCentred(1, "Brightledge Tax Planning System", 7);
  WriteAt(1, 2, VersionLabel);
  DrawDoubleSideBox(2, 2, 76, 21, 2);
  WriteCentred(3, "Network Main Menu", 3);
  WriteMarked(23, 3, "<F3> Exit");
}

void ShowMessage(std::string_view text) {
  // Clearing first removes the tail of a longer message, and the <F3> hint that DrawSignOnScreen
  // puts on this row.
  ClearSpan(23, 2, 75);
  WriteAt(23, 2, text.substr(0, 75));
}

bool Unreachable(Status status) {
  namespace dos = platform::dos;
  // TryTake relies on this choice: these statuses keep the wait for the lock going, while other
  // failures to create the file end it at once.
  return status == dos::kNotReady || status == dos::kWriteFault || status == dos::kReadFault ||
         status == dos::kGeneralFailure;
}

void ShowUnreachable() {
  ShowMessage("The product directory cannot be reached: its server or the network is down.");
}

void ExitSignOn() {
  ClearScreen();
  ShowCursor();
  Terminate(kSignOnExitCode);
}

void ExitAfterKey() {
  // The key is only waited for, not read, and one that is already waiting ends the loop at once.
  while (!KeyWaiting()) {
  }
  Terminate(kSignOnExitCode);
}

bool KeyWaiting() { return platform::keyboard::DosInputStatus(); }

}  // namespace signon
