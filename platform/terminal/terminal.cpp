#include "platform/terminal/terminal.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/display/adapter.h"
#include "platform/display/video.h"
#include "platform/terminal/clock.h"
#include "platform/terminal/hand_over_file.h"
#include "platform/terminal/input.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {

namespace {

class TerminalConsole final : public console::Backend {
 public:
  void Start(int chainFlags) {
    if (chainFlags >= 0) tty_.Chain().Join(chainFlags);
    tty_.Open();
    if (const std::optional<ScreenHandOver> handOver = TakeScreenHandOver()) {
      ApplyScreenHandOver(*handOver);
      tty_.Assume(display::adapter::Shown(), handOver->known, handOver->videoMode);
    } else {
      display::adapter::Reset(tty_.VideoModeForTerminal());
      tty_.Assume(display::adapter::Shown(), {}, display::BiosVideoMode());
    }
    input_.Start();
    signals::Install(tty_);
    tty_.EnterModes();
  }
  int ShareChainFlags() { return tty_.Chain().Share(); }

  void Show(const ScreenImage& image) override {
    signals::AfterStop();
    tty_.Draw(image);
  }
  void Bell() override { tty_.Bell(); }
  bool KeyReady(bool wait) override { return input_.KeyReady(wait); }
  KeyPress TakeKey() override { return input_.TakeKey(); }
  void DropTypeAhead() override { input_.DropTypeAhead(); }
  Word Ticks() override { return clock::Ticks(); }
  void WaitForNextTick() override { clock::WaitForNextTick(); }
  // A child run with /c is expected to write nothing, or its text stays until cells are written again:
  // the screen stays, and is not redrawn.
  void Suspend() override {
    display::FlushScreen();
    tty_.LendModes();
  }
  void Resume() override { tty_.EnterModes(); }
  int Replace(const console::ProgramStart& start) override {
    int handOver = -1;
    std::vector<std::string> environment = PrepareExec(tty_, handOver);
    const int error = start.run(std::move(environment), handOver, tty_.OnTerminal());
    ExecFailed(tty_, handOver);
    return error;
  }
  // An end in the hang-up handler is the end by the signal it ran for.
  [[noreturn]] void Exit(int exitCode) override {
    if (const int signal = signals::Ending(); signal != 0) signals::DefaultAction(signal);
    display::FlushScreen();
    tty_.Restore();
    std::exit(exitCode);
  }
  // Ends at once, as the run time does: no clean-up of the program's own runs.
  [[noreturn]] void Abort(int exitCode) override { _exit(exitCode); }
  void Restore() override { tty_.Restore(); }
  void RestoreForMessage() override { tty_.RestoreForMessage(); }

 private:
  Tty tty_;
  Input input_{tty_};
};

// The terminal's whole state; the signal handlers reach its tty (signals.cpp).
TerminalConsole terminalConsole;

void AtExit() {
  display::FlushScreen();
  terminalConsole.Restore();
}

}  // namespace

console::Backend& Start(int chainFlags) {
  terminalConsole.Start(chainFlags);
  std::atexit(AtExit);
  return terminalConsole;
}

int ShareChainFlags() { return terminalConsole.ShareChainFlags(); }

std::vector<int> EndingSignals() { return signals::EndingSignals(); }

}  // namespace platform::terminal
