#include "setup/launcher.h"

#include "platform/process/process.h"
#include "setup/file_layout.h"
#include "setup/install_questions.h"
#include "setup/launcher_options.h"
#include "setup/launcher_palette.h"
#include "setup/short_version.h"
#include "toolbox/criterr/abort_point.h"
#include "toolbox/criterr/critical_error_handler.h"
#include "toolbox/dos/programs.h"
#include "toolbox/screen/screen_output.h"

namespace setup {

using namespace toolbox;

PString<11 + kMaxCommandTail> LaunchCommand;

void RunLauncher() {
  // An Abort in the critical-error box ends the run at once, exit code 0.
  SetAbortPoint(TerminateNormally);
  // A hang-up, or the end of scripted input at a question, gives up the run the same way.
  platform::SetHangUpHandler(ResumeAtAbortPoint);
  HideCursor();
  InstallCriticalErrorHandler();
  ReadLauncherOptions();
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
