#include "platform/process/chain.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "platform/console/console.h"
#include "platform/terminal/terminal.h"

namespace platform::process::chain {

namespace {

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

constexpr const char* kVariable = "BLG_CHAIN";

pid_t head = -1;  // the chain's head: this process's parent, or this process once it heads one
volatile sig_atomic_t child = -1;  // in the head: the program, for the handler that passes signals on

// A signal sent to the head goes on to the program. One the terminal sent went to the whole process
// group, the program included, and is not sent twice.
void Forward(int signal, siginfo_t* info, void*) {
  if (info->si_code == SI_KERNEL || info->si_pid == child) return;
  kill(child, signal);
}

void Catch(int signal, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigaction(signal, &action, nullptr);
}

void Set(int signal, void (*disposition)(int)) {
  struct sigaction action {};
  action.sa_handler = disposition;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// The head stops as the program stopped, so that the shell gets control; it goes on when continued.
void StopAs(int signal) {
  if (signal != SIGSTOP) Set(signal, SIG_DFL);
  raise(signal);
  if (signal == SIGTSTP) Catch(signal, Forward);
}

// The head ends as the program ended. A program's core dump is its own: the head leaves none.
[[noreturn]] void EndAs(int status) {
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  const int signal = WTERMSIG(status);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  Set(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}

[[noreturn]] void Head(pid_t program, const sigset_t& mask) {
  child = program;
  // Nothing of the program's own handling stays in the head.
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) Set(signal, SIG_DFL);
  }
  for (int signal : terminal::EndingSignals()) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) Catch(signal, Forward);
  }
  Catch(SIGTSTP, Forward);
  Catch(SIGCONT, Forward);
  // The head writes to the terminal at the end even when the job is in the background.
  Set(SIGTTOU, SIG_IGN);
  Set(SIGTTIN, SIG_IGN);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      console::Current().Restore();
      _exit(1);
    }
    console::Current().Restore();
    if (!WIFSTOPPED(status)) EndAs(status);
    StopAs(WSTOPSIG(status));
  }
}

// The new program starts with the signals as the system gives them to a new program; those it was
// given ignored stay ignored. It ends with the head.
void PrepareChild(pid_t parent, const sigset_t& mask) {
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN &&
        current.sa_handler != SIG_DFL) {
      Set(signal, SIG_DFL);
    }
  }
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != parent) raise(SIGHUP);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
}

// A start from the copy in memory runs it through its descriptor: the process is then known by the
// copy's name, where a start through /proc/self/fd/N would be known as "N".
int Start(int image, const char* path, char* const argv[], char* const envp[]) {
  if (image >= 0) {
    fexecve(image, argv, envp);
  } else {
    execve(path, argv, envp);
  }
  return errno;
}

int ReplaceUnderHead(int image, const char* path, char* const argv[], char* const envp[], int handOver) {
  sigset_t all, mask;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &mask);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    return error;
  }
  const pid_t parent = getpid();
  const pid_t program = fork();
  if (program == 0) {
    close(report[0]);
    PrepareChild(parent, mask);
    const int error = Start(image, path, argv, envp);
    [[maybe_unused]] const ssize_t ignored = write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = errno;
  if (program > 0) {
    // The report pipe closes at a successful execve; a failed one writes its error number first.
    ssize_t n;
    while ((n = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (n != sizeof error) {
      close(report[0]);
      if (handOver >= 0) close(handOver);
      Head(program, mask);
    }
    while (waitpid(program, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  close(report[0]);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  return error;
}

}  // namespace

int Join() {
  const char* value = std::getenv(kVariable);
  if (value == nullptr) return -1;
  const std::string text = value;
  unsetenv(kVariable);
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return -1;
  pid_t pid = -1;
  int fd = -1;
  const char* end = text.data() + text.size();
  const auto pidRead = std::from_chars(text.data(), text.data() + colon, pid);
  const auto fdRead = std::from_chars(text.data() + colon + 1, end, fd);
  if (pidRead.ec != std::errc{} || pidRead.ptr != text.data() + colon || fdRead.ec != std::errc{} ||
      fdRead.ptr != end) {
    return -1;
  }
  // Only the head's own child is in its chain; a program started from inside a foreign one is not.
  if (pid != getppid() || fd <= STDERR_FILENO) return -1;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size != 1) return -1;
  head = pid;
  return fd;
}

int Replace(bool onTerminal, int image, const std::string& path, std::vector<std::string> arguments,
            std::vector<std::string> environment, int handOver) {
  if (head < 0 && onTerminal && terminal::ShareChainFlags() >= 0) head = getpid();
  // The flags reach the next program, named in its environment; only the head and its chain hold
  // them otherwise.
  const int flags = head >= 0 ? terminal::ShareChainFlags() : -1;
  if (flags >= 0)
    environment.push_back(std::string(kVariable) + "=" + std::to_string(head) + ":" + std::to_string(flags));
  std::vector<char*> argv = PointersTo(arguments);
  std::vector<char*> envp = PointersTo(environment);
  if (flags >= 0) fcntl(flags, F_SETFD, 0);
  const int error = onTerminal && head == getpid()
                        ? ReplaceUnderHead(image, path.c_str(), argv.data(), envp.data(), handOver)
                        : Start(image, path.c_str(), argv.data(), envp.data());
  if (flags >= 0) fcntl(flags, F_SETFD, FD_CLOEXEC);
  return error;
}

}  // namespace platform::process::chain
