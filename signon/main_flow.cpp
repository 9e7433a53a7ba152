#include "signon/main_flow.h"

#include "platform/process/process.h"
#include "signon/dialogue.h"
#include "signon/program_state.h"
#include "signon/startup.h"
#include "signon/user_register.h"
#include "toolbox/dos/programs.h"
#include "toolbox/screen/keyboard_input.h"
#include "toolbox/screen/screen_output.h"

using platform::runtime::PString;

namespace signon {

using namespace toolbox;

PString<kConcatCapacity> MainProgramCommand() {
  return Concat("TAXORBIT ", UserId, MonochromeSwitch == 'M' ? " /M *" : " *");
}

void EndOnHangUp() {
  // Only a lock this run created; one left behind by another run stays.
  if (RegisterLockHeld) ReleaseRegisterLock();
  Terminate(kSignOnExitCode);
}

void SignOnMain() {
  platform::process::SetHangUpHandler(EndOnHangUp);
  platform::runtime::AssignRecords(UserRegister, kUserRegisterPath, sizeof(UserRecord));
  platform::runtime::AssignText(VersionFile, "BLG.VER");
  ReadCommandLine();
  DecideMonochromeSwitch();
  SelectColourSet();
  SignedOn = false;
  ReadVersionFile();
  FlushKeyboardAtStart();
  EnsureSysDirectory();
  ClearScreen();
  DrawSignOnScreen();
  do {
    SignOnRound();
  } while (!SignedOn);
  SaveUserRecord(true);
  // A start that failed because the share went away says so, as every other step does; any other
  // failure ends without a word.
  if (Unreachable(RunProgram(MainProgramCommand()))) {
    ShowUnreachable();
    ExitAfterKey();
  }
  Terminate(kSignOnExitCode);
}

}  // namespace signon
