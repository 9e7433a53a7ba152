// Start-up of corvlan: its command line, colours, version label, the .\SYS directory, the title
// screen, and the two ways it ends on its own account.
#pragma once
#include <string_view>

#include "platform/runtime/files.h"
#include "platform/types.h"

namespace signon {

// Every ending of corvlan's own.
constexpr platform::Byte kSignOnExitCode = 99;

// The version file's file variable.
extern platform::runtime::TextFile VersionFile;

// CommandLine from the DOS command tail; empty when the tail is longer than 80 characters.
void ReadCommandLine();
// MonochromeSwitch from the first '/' of the command line.
void DecideMonochromeSwitch();
void SelectColourSet();
// VersionLabel from lines 2 and 3 of BLG.VER; "X" when it cannot be opened.
void ReadVersionFile();
// Makes .\SYS with MD when it is missing; without a command processor to run MD, says so on the
// sign-on screen and ends after a key.
void EnsureSysDirectory();
void DrawSignOnScreen();
// A message on the sign-on screen's row 23, in place of whatever was there.
void ShowMessage(std::string_view text);
// Statuses of the hardware kind: the share's server or the network is gone, not the file asked for.
bool Unreachable(platform::Status status);
// The message for them.
void ShowUnreachable();
// The user left: clear screen, cursor back, exit code 99.
[[noreturn]] void ExitSignOn();
// After a register failure: the message stays until a key is waiting, then exit code 99.
[[noreturn]] void ExitAfterKey();
// DOS standard input status: a character is waiting.
bool KeyWaiting();

}  // namespace signon
