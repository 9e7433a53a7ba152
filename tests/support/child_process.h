// A child process of a test: the body runs in a fork of the test process, and a child that does not end
// in time is killed, so that a hang fails its own test at once instead of stalling the run.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

struct ChildOutcome {
  int status = 0;      // as waitpid gives it
  std::string report;  // what the child wrote to its report descriptor
  bool timedOut = false;
  // The exit code, or minus the signal that ended the child.
  int ExitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status); }
};

// Runs body(report) in a child, which ends with the body's return value unless the body ends it first.
// What the body writes to `report` comes back in ChildOutcome::report; the descriptor closes when the
// child starts a program. A child still running after `limit` is killed and the test fails.
inline ChildOutcome RunChild(const std::function<int(int report)>& body,
                             std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  ChildOutcome outcome;
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for the child";
    return outcome;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    _exit(body(channel[1]));
  }
  close(channel[1]);
  if (child < 0) {
    close(channel[0]);
    ADD_FAILURE() << "fork failed";
    return outcome;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  auto left = [&] {
    using std::chrono::milliseconds;
    const auto ms = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
    return ms.count() > 0 ? static_cast<int>(ms.count()) : 0;
  };
  pollfd reader{channel[0], POLLIN, 0};
  char buffer[512];
  while (!outcome.timedOut) {
    int ready = poll(&reader, 1, left());
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      outcome.timedOut = true;
      break;
    }
    ssize_t n = read(channel[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    outcome.report.append(buffer, static_cast<std::size_t>(n));
  }
  close(channel[0]);
  // The report ends when the child ends or starts a program; wait for the end itself.
  while (!outcome.timedOut) {
    const pid_t ended = waitpid(child, &outcome.status, WNOHANG);
    if (ended == child) break;
    if (ended < 0 && errno != EINTR) {
      ADD_FAILURE() << "the child cannot be waited for";
      break;
    }
    if (left() == 0) {
      outcome.timedOut = true;
    } else {
      usleep(1000);
    }
  }
  if (outcome.timedOut) {
    kill(child, SIGKILL);
    waitpid(child, &outcome.status, 0);
    ADD_FAILURE() << "the child did not end within " << limit.count() << " ms";
  }
  return outcome;
}
