#include "setup/launcher.h"

#include "platform/process/process.h"
#include "setup/command_tail.h"
#include "setup/file_layout.h"
#include "setup/install_questions.h"
#include "setup/launcher_options.h"
#include "setup/launcher_palette.h"
#include "setup/short_version.h"
#include "toolbox/criterr/abort_point.h"
#include "toolbox/criterr/critical_error_handler.h"
#include "toolbox/dos/programs.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;

using platform::runtime::PString;

namespace setup {

using namespace toolbox;

PString<11 + kMaxCommandTail> LaunchCommand;

namespace {

constexpr Byte kRefusedExitCode = 1;

}  // namespace

void RunLauncher() {
  // An Abort in the critical-error box ends the run at once, exit code 0.
  SetAbortPoint(TerminateNormally);
  // A hang-up, or the end of scripted input at a question, gives up the run the same way.
  platform::process::SetHangUpHandler(ResumeAtAbortPoint);
  HideCursor();
  InstallCriticalErrorHandler();
  ReadLauncherOptions();
  // A tail longer than DOS hands a program cannot go on to the main program unchanged, and a cut one
  // could mean something else to it: the run ends before anything is asked or changed.
  if (CommandTailLength() > kMaxCommandTail) {
    platform::process::DosExitWithMessage(
        "TAXORBIT: the command line is longer than the 127 characters DOS hands on to a "
        "program; nothing was changed and the main program was not started.",
        kRefusedExitCode);
  }
  // The handler's box needs Palette and VideoSegment before the first file operation.
  SelectLauncherPalette(UseMonochrome);
  ReadShortVersion();
  HideCursor();
  AskInstallQuestions();
  LayOutProgramFiles();
  LaunchCommand = ".\\Taxorbit ";
  LaunchCommand += SavedTail;
  RunProgram(LaunchCommand);
}

}  // namespace setup
