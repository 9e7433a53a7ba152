#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/console/console.h"
#include "platform/display/video.h"
#include "platform/terminal/tty.h"

namespace platform::signals {

namespace {

volatile sig_atomic_t pendingHangUp = 0;  // the signal number, 0 for none
volatile sig_atomic_t pendingResize = 0;
int wakePipe[2] = {-1, -1};

void Wake() {
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
}

void OnHangUp(int signal) {
  if (console::CurrentHangUpHandler() != nullptr) {
    pendingHangUp = signal;
    Wake();
    return;
  }
  tty::Restore();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void OnCrash(int signal) {
  tty::Restore();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void OnResize(int) {
  pendingResize = 1;
  Wake();
}

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void Install() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
  // No SA_RESTART: a wait in progress returns to look at what was noted.
  for (int signal : {SIGHUP, SIGTERM, SIGINT}) Handle(signal, OnHangUp, 0);
  for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) Handle(signal, OnCrash, SA_NODEFER);
  Handle(SIGWINCH, OnResize, 0);
}

int WakeDescriptor() { return wakePipe[0]; }

void AtWaitPoint() {
  if (wakePipe[0] >= 0) {
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (pendingResize != 0) {
    pendingResize = 0;
    tty::Resized();
    FlushScreen();
  }
  if (const int signal = pendingHangUp; signal != 0) {
    pendingHangUp = 0;
    if (const console::HangUpHandler handler = console::CurrentHangUpHandler(); handler != nullptr) handler();
    DefaultAction(signal);
  }
}

void DefaultAction(int signal) {
  FlushScreen();
  tty::Restore();
  ::signal(signal, SIG_DFL);
  raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace platform::signals
