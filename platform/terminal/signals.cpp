#include "platform/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/console/console.h"
#include "platform/display/video.h"
#include "platform/terminal/tty.h"

namespace platform::terminal::signals {

namespace {

constexpr int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,   SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                           SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,   SIGIO,   SIGPWR,  SIGSTKFLT};
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS, SIGTRAP};

// What the handlers reach: what they noted, the pipe that wakes a wait, and the tty they give back.
volatile sig_atomic_t pendingEnd = 0;  // the signal number, 0 for none
volatile sig_atomic_t pendingResume = 0;
volatile sig_atomic_t pendingResize = 0;
volatile sig_atomic_t ending = 0;  // the signal the hang-up handler runs for
volatile sig_atomic_t wakePipe[2] = {-1, -1};
terminal::Tty* tty = nullptr;

// The pipe does not block: when it is full the write fails, but the bytes in it already wake the
// poll. errno is kept for the code that was interrupted.
void Wake() {
  const int saved = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t ignored = write(wakePipe[1], &byte, 1);
  errno = saved;
}

// The signal's own action, at once: its default put back and the signal let through.
void RaiseDefault(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  // Inside its own handler the signal is blocked, and raise would leave it pending until the
  // return. Unblocked, it acts here: for SIGTSTP the process stops in raise and goes on from there
  // when continued.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
}

void EndNow(int signal) {
  tty->Restore();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void OnEnding(int signal) {
  if (console::CurrentHangUpHandler() == nullptr) {
    EndNow(signal);
    return;
  }
  // The first signal counts: SIGHUP followed by SIGTERM before a wait point ends as SIGHUP.
  if (pendingEnd == 0) pendingEnd = signal;
  Wake();
}

void OnFault(int signal) { EndNow(signal); }

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

// The shell gets its screen while the program stands; the wait point takes it again.
void OnStop(int signal) {
  const int saved = errno;
  tty->Restore();
  RaiseDefault(signal);
  Handle(signal, OnStop, 0);
  pendingResume = 1;
  Wake();
  errno = saved;
}

// Needed besides OnStop because SIGSTOP cannot be caught: only the continue shows that the process
// stood.
void OnContinue(int) {
  pendingResume = 1;
  Wake();
}

void OnResize(int) {
  pendingResize = 1;
  Wake();
}

// A signal the program was started with ignored (nohup) stays ignored.
bool Ignored(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

std::vector<int> EndingSignals() {
  std::vector<int> signals(std::begin(kEnding), std::end(kEnding));
  // The real-time range is known only at run time, so it cannot stand in the constant table.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

void Install(terminal::Tty& restored) {
  tty = &restored;
  if (int ends[2]; wakePipe[0] < 0 && pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wakePipe[0] = ends[0];
    wakePipe[1] = ends[1];
  }
  // No SA_RESTART: a wait in progress returns to look at what was noted.
  for (int signal : EndingSignals()) {
    if (!Ignored(signal)) Handle(signal, OnEnding, 0);
  }
  for (int signal : kFaults) Handle(signal, OnFault, SA_NODEFER);
  if (!Ignored(SIGTSTP)) Handle(SIGTSTP, OnStop, 0);
  Handle(SIGCONT, OnContinue, 0);
  Handle(SIGWINCH, OnResize, 0);
}

int WakeDescriptor() { return wakePipe[0]; }

void AtWaitPoint() {
  if (wakePipe[0] >= 0) {
    char drain[64];
    while (read(wakePipe[0], drain, sizeof drain) > 0) {
    }
  }
  AfterStop();
  if (pendingResize != 0) {
    pendingResize = 0;
    tty->Resized();
    display::FlushScreen();
  }
  if (const int signal = pendingEnd; signal != 0) {
    pendingEnd = 0;
    ending = signal;
    if (const console::HangUpHandler handler = console::CurrentHangUpHandler(); handler != nullptr) handler();
    DefaultAction(signal);
  }
}

void AfterStop() {
  if (pendingResume == 0) return;
  pendingResume = 0;
  tty->Resume();
  display::FlushScreen();
}

int Ending() { return ending; }

void DefaultAction(int signal) {
  display::FlushScreen();
  tty->Restore();
  RaiseDefault(signal);
  std::_Exit(128 + signal);
}

}  // namespace platform::terminal::signals
