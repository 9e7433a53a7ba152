/*
 * Ties the program's start and end, and the start of a following program, to the state of the
 * terminal. StartProgram continues the screen handed over by a previous program or begins afresh,
 * then enters the terminal modes; DosExit and the exit handler flush the screen and restore the
 * terminal. PrepareExec has to run before the exec, and ExecFailed undoes it if the exec returns.
 * With the headless console the terminal is left alone.
 */
#include "platform/session.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/adapter.h"
#include "platform/command_tail.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "platform/process.h"
#include "platform/screen_handover.h"
#include "platform/session_state.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "platform/video.h"

extern char** environ;

namespace platform {

namespace {

std::string commandTail;
// -1 while no hand-over is pending; PrepareExec sets it and ExecFailed closes it.
int handOverDescriptor = -1;

void AtExit() {
  FlushScreen();
  session::RestoreTerminal();
}

}  // namespace

void StartProgram(int argc, char** argv) {
  // The headless console takes its command tail from its options and has no terminal.
  if (session::Headless()) return;
  commandTail = BuildCommandTail(std::vector<std::string>(argv + 1, argv + argc));
  terminal::Open();
  if (const std::optional<ScreenHandOver> handOver = TakeScreenHandOver()) {
    // The adapter is filled first, because the next line passes on the cells it shows.
    adapter::Apply(*handOver);
    terminal::Assume(adapter::Shown(), handOver->known, handOver->videoMode);
  } else {
    adapter::Reset(terminal::VideoModeForTerminal());
    terminal::Assume(adapter::Shown(), {}, BiosVideoMode());
  }
  console::Start(terminal::EraseCharacter());
  signals::Install();
  // Registered before the modes change, so that a later exit always finds the restoring handler in
  // place.
  std::atexit(AtExit);
  terminal::EnterModes();
}

std::string_view CommandTail() { return commandTail; }

std::vector<std::string> CArguments() { return SplitCommandTail(commandTail); }

std::optional<std::string> Environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetHangUpHandler(void (*handler)()) { signals::SetHangUpHandler(handler); }

void DosExit(Byte exitCode) {
  // HeadlessExit does not return, so the steps below run only with a terminal.
  if (session::Headless()) session::HeadlessExit(exitCode);
  FlushScreen();
  session::RestoreTerminal();
  std::exit(exitCode);
}

namespace session {

void SetCommandTail(std::string tail) { commandTail = std::move(tail); }

bool Headless() { return headless::internal::Active(); }

void SuspendTerminal() {
  if (Headless()) return;
  FlushScreen();
  RestoreTerminal();
}

void ResumeTerminal() {
  if (Headless()) return;
  terminal::EnterModes();
}

std::vector<std::string> PrepareExec() {
  std::vector<std::string> environment;
  const std::size_t nameLength = std::strlen(kHandOverVariable);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // Drops an inherited entry so that the new one is the only one. The '=' test keeps longer
    // names with the same beginning, such as BLG_SCREEN_FD2.
    if (std::strncmp(*entry, kHandOverVariable, nameLength) == 0 && (*entry)[nameLength] == '=') continue;
    environment.emplace_back(*entry);
  }
  if (Headless()) return environment;
  FlushScreen();
  ScreenHandOver handOver = adapter::Capture();
  // Asked after the flush, so the known cells match the screen as it was last written.
  handOver.known = terminal::KnownCells();
  handOverDescriptor = WriteScreenHandOver(handOver);
  // Without a descriptor the variable is left out, and a new program that looks for it starts with
  // a fresh screen.
  if (handOverDescriptor >= 0) {
    environment.push_back(std::string(kHandOverVariable) + "=" + std::to_string(handOverDescriptor));
  }
  RestoreTerminal();
  return environment;
}

void ExecFailed() {
  if (handOverDescriptor >= 0) close(handOverDescriptor);
  // Reset so that a second call cannot close a descriptor that has since reused the number.
  handOverDescriptor = -1;
  ResumeTerminal();
}

void HeadlessStarted(const std::string& hostPath, const std::vector<std::string>& arguments) {
  headless::internal::End(headless::Outcome{headless::Outcome::End::Started, 0, hostPath, arguments});
}

void HeadlessExit(int exitCode) {
  headless::internal::End(headless::Outcome{headless::Outcome::End::Exited, exitCode, {}, {}});
}

void RestoreTerminal() { terminal::Restore(); }

}  // namespace session
}  // namespace platform
