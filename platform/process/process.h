// The program's life as DOS sees it: start-up, command tail, environment, program start, command
// processor and end.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::process {

// First call of every program's main: takes over the screen that the starting program of the system
// left (if any), puts the terminal into the modes the layer needs, installs the signal handling and
// builds the command tail from the arguments.
void StartProgram(int argc, char** argv);

// The DOS command tail (PSP offset 80h), without the length byte and the CR: a blank followed by the
// arguments joined by single blanks; empty when there are none. Whole, however long (see
// BuildCommandTail).
std::string_view DosCommandTail();

// The argument list a C program gets from its start-up code: the command tail split at blanks and tabs.
std::vector<std::string> CArguments();

std::optional<std::string> Environment(std::string_view name);

// Like Ctrl-Break's handler: called for every signal whose default action ends the process (SIGHUP,
// SIGTERM, SIGINT, SIGQUIT, SIGPIPE, ...), and when non-terminal input ends while the program waits for a
// key. It runs at the next wait point, outside the signal handler, releases what the run holds and must
// end the program; after a signal the process then ends by that signal, whatever exit code the handler
// gave. Without one (nullptr) the terminal is restored and the signal's default action happens at once;
// end of input then ends the program with exit code 1.
void SetHangUpHandler(void (*handler)());

// Who runs a program, as a record that other runs (on this machine or on other workstations of a
// shared directory) read back: the workstation's name, this machine's identity together with its
// process numbering, the boot, the process id and when it started within that boot.
struct ProcessIdentity {
  std::string workstation;
  std::string machine;
  std::string boot;
  long process = 0;
  unsigned long long started = 0;
};
ProcessIdentity ThisProcess();
// Gone: a process of this machine that has ended (or one of an earlier boot of it). Running: it
// still runs. Unknown: another machine's, or this machine cannot name itself.
enum class ProcessState { Running, Gone, Unknown };
ProcessState StateOf(const ProcessIdentity& process);

// INT 21h function 4Ch: flushes the screen, restores the terminal, ends with the exit code.
[[noreturn]] void DosExit(Byte exitCode);
// A message on the console (INT 21h function 09h), then the end at once with the exit code: the
// terminal is given back first, so the message stands on a clean screen where the shell sees it (on
// standard error, so a script sees it too). For a program that refuses to run.
[[noreturn]] void DosExitWithMessage(std::string_view message, Byte exitCode);

// INT 21h function 4Bh in overlay form: the named program replaces the running one and receives the
// arguments. Look-up: the name as given when its last component has an extension, otherwise with
// ".com" then ".exe"; the current directory first, case-blind; then each PATH directory in order
// (split at ':'), unless the name begins with '\' or '/' or has a drive letter. Stops at a start that
// fails for a reason other than not found. The screen is flushed and handed over, the tty given its
// own modes, before the start (on a terminal, the first start leaves a waiting head of the chain behind
// that gives the terminal back at the chain's end). Returns only on failure, with the DOS error code.
Status DosExec(std::string_view programName, const std::vector<std::string>& arguments);

// The run time's system(): the program named by COMSPEC runs "/c" and the command text; when COMSPEC
// is not set or cannot be started, "command.com" is looked for along PATH, and then beside the
// running program's own file. Waits for it to end; the command's outcome is not reported. Fails with
// 2 (file not found) when there is no command processor to start, with 8 (insufficient memory) when
// no process can be made for it.
Status RunCommandProcessor(std::string_view commandText);
// True when the file the DOS path names is the running program's own (the same build).
bool IsRunningProgram(const char* dosPath);

// True when RunCommandProcessor has a command processor to start.
bool CommandProcessorFound();

}  // namespace platform::process
