#include "platform/terminal/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/display/adapter.h"
#include "platform/display/video.h"
#include "platform/terminal/chain.h"
#include "platform/terminal/clock.h"
#include "platform/terminal/hand_over_file.h"
#include "platform/terminal/input.h"
#include "platform/terminal/program_image.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {

namespace {

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

class TerminalConsole final : public console::Backend {
 public:
  void Show(const ScreenImage& image) override {
    signals::AfterStop();
    tty::Draw(image);
  }
  void Bell() override { tty::Bell(); }
  bool KeyReady(bool wait) override { return input::KeyReady(wait); }
  KeyPress TakeKey() override { return input::TakeKey(); }
  void DropTypeAhead() override { input::DropTypeAhead(); }
  Word Ticks() override { return clock::Ticks(); }
  void WaitForNextTick() override { clock::WaitForNextTick(); }
  // A child run with /c is expected to write nothing, or its text stays until cells are written again:
  // the screen stays, and is not redrawn.
  void Suspend() override {
    FlushScreen();
    tty::LendModes();
  }
  void Resume() override { tty::EnterModes(); }
  int Replace(const std::string& hostPath, const std::string& programName,
              const std::vector<std::string>& arguments) override {
    std::vector<std::string> argumentTexts{programName};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = PrepareExec();
    std::vector<char*> argv = PointersTo(argumentTexts);
    std::vector<char*> envp = PointersTo(environment);
    const int image = program_image::Load(hostPath);
    const int error = chain::Replace(tty::OnTerminal(), image, hostPath.c_str(), argv.data(), envp.data(),
                                     HandOverDescriptor());
    if (image >= 0) close(image);
    ExecFailed();
    return error;
  }
  // An end in the hang-up handler is the end by the signal it ran for.
  [[noreturn]] void Exit(int exitCode) override {
    if (const int signal = signals::Ending(); signal != 0) signals::DefaultAction(signal);
    FlushScreen();
    tty::Restore();
    std::exit(exitCode);
  }
  // Ends at once, as the run time does: no clean-up of the program's own runs.
  [[noreturn]] void Abort(int exitCode) override { _exit(exitCode); }
  void Restore() override { tty::Restore(); }
  void RestoreForMessage() override { tty::RestoreForMessage(); }
};

TerminalConsole terminalConsole;

void AtExit() {
  FlushScreen();
  tty::Restore();
}

}  // namespace

console::Backend& Start() {
  chain::Join();
  tty::Open();
  if (const std::optional<ScreenHandOver> handOver = TakeScreenHandOver()) {
    ApplyScreenHandOver(*handOver);
    tty::Assume(adapter::Shown(), handOver->known, handOver->videoMode);
  } else {
    adapter::Reset(tty::VideoModeForTerminal());
    tty::Assume(adapter::Shown(), {}, BiosVideoMode());
  }
  input::Start(tty::EraseCharacter());
  signals::Install();
  std::atexit(AtExit);
  tty::EnterModes();
  return terminalConsole;
}

}  // namespace platform::terminal
