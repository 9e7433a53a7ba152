#include "platform/console/console.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace platform::console {

namespace {

// Before a program has chosen its console: nothing is shown, no key comes (a wait for one ends the
// program as the end of input does), and ticks pass only while the program idles.
class Unstarted final : public Backend {
 public:
  void Show(const ScreenImage&) override {}
  void Bell() override {}
  bool KeyReady(bool wait) override {
    if (wait) {
      if (const HangUpHandler handler = CurrentHangUpHandler(); handler != nullptr) handler();
      std::exit(1);
    }
    ++ticks_;
    return false;
  }
  KeyPress TakeKey() override { return KeyPress{0}; }
  void DropTypeAhead() override {}
  Word Ticks() override { return ticks_; }
  void WaitForNextTick() override { ++ticks_; }
  void Suspend() override {}
  void Resume() override {}
  // Nothing to hand over: the environment as it is.
  int Replace(const ProgramStart& start) override {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    return start.run(std::move(environment), -1, false);
  }
  [[noreturn]] void Exit(int exitCode) override { std::exit(exitCode); }
  [[noreturn]] void Abort(int exitCode) override { _exit(exitCode); }
  void Restore() override {}
  void RestoreForMessage() override {}

 private:
  Word ticks_ = 0;
};

Unstarted unstarted;
Backend* current = &unstarted;
std::atomic<HangUpHandler> hangUpHandler{nullptr};
bool lastCtrl = false;
std::optional<Byte> owedScanCode;

}  // namespace

void Use(Backend& backend) {
  current = &backend;
  lastCtrl = false;
  owedScanCode.reset();
}

Backend& Current() { return *current; }

bool KeyReady(bool wait) { return current->KeyReady(wait); }

KeyPress TakeKey() {
  const KeyPress key = current->TakeKey();
  lastCtrl = key.ctrl;
  return key;
}

bool LastKeyCtrl() { return lastCtrl; }

std::optional<Byte>& OwedScanCode() { return owedScanCode; }

void DropTypeAhead() {
  owedScanCode.reset();
  current->DropTypeAhead();
}

void Bell() { current->Bell(); }

// A back end's Exit and Abort never return; the abort only tells the compiler so.
void Exit(int exitCode) {
  current->Exit(exitCode);
  std::abort();
}

void Abort(int exitCode) {
  current->Abort(exitCode);
  std::abort();
}

void SetHangUpHandler(HangUpHandler handler) { hangUpHandler = handler; }

HangUpHandler CurrentHangUpHandler() { return hangUpHandler.load(); }

}  // namespace platform::console
