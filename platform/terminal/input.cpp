// The terminal console's keys: standard input read and decoded as a terminal sends it.
#include "platform/terminal/input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "platform/console/console.h"
#include "platform/display/video.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {

namespace {

// One timer tick, 65536 / 1193182 s.
constexpr auto kTick = std::chrono::microseconds(54925);

// Input has ended: the hang-up handler's business if there is one, otherwise the program ends.
[[noreturn]] void EndOfInput() {
  if (const console::HangUpHandler handler = console::CurrentHangUpHandler(); handler != nullptr) handler();
  console::Exit(1);
}

}  // namespace

// Reads what standard input has; false at its end.
bool Input::ReadInput() {
  char bytes[256];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      tty_.UndoInputProcessing(bytes, static_cast<std::size_t>(n));
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;  // nothing yet is not the end
  }
}

void Input::Start() {
  // The Linux console sends SS3 R/S for the keypad's * and -, where the others send F3 and F4.
  const char* term = std::getenv("TERM");
  const bool linuxConsole = term != nullptr && std::string_view(term).starts_with("linux");
  decoder_ = keyboard::KeyDecoder(
      tty_.EraseCharacter(), linuxConsole ? keyboard::KeypadStyle::LinuxConsole : keyboard::KeypadStyle::Vt);
  ready_.reset();
  inputEnded_ = false;
}

bool Input::KeyReady(bool wait) {
  // A status check is where a pause idles, so the screen is shown before it as before a key wait.
  display::FlushScreen();
  const auto deadline = std::chrono::steady_clock::now() + kTick;
  for (;;) {
    signals::AtWaitPoint();
    if (ready_) return true;
    if (KeyPress key; decoder_.Next(key)) {
      ready_ = key;
      return true;
    }
    if (inputEnded_) EndOfInput();
    int timeout = -1;
    if (decoder_.Waiting()) {
      timeout = keyboard::EscDelayMilliseconds();
    } else if (!wait) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      timeout = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals::WakeDescriptor(), POLLIN, 0}};
    const int n = poll(fds, fds[1].fd >= 0 ? 2 : 1, timeout);
    if (n < 0) {
      if (errno != EINTR) inputEnded_ = true;
      continue;
    }
    if (n == 0) {
      if (decoder_.Waiting()) decoder_.Timeout();
      continue;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0 && !ReadInput()) {
      inputEnded_ = true;
      if (decoder_.Waiting()) decoder_.Timeout();
    }
  }
}

KeyPress Input::TakeKey() {
  const KeyPress key = *ready_;
  ready_.reset();
  return key;
}

void Input::DropTypeAhead() {
  if (isatty(STDIN_FILENO) != 1) return;
  ready_.reset();
  for (KeyPress key; decoder_.Next(key);) {
  }
  tty_.DropInput();
}

}  // namespace platform::terminal
