// The identity of a process, and whether a process of this machine still runs.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/process/process.h"

namespace platform::process {
namespace {

std::string FirstLine(const char* path) {
  std::string line;
  std::ifstream(path) >> line;
  return line;
}

// The machine's id and the process numbering its process ids belong to (containers on one machine
// share the id but not the numbers).
std::string MachineIdentity() {
  std::string id = FirstLine("/etc/machine-id");
  if (id.empty()) id = FirstLine("/var/lib/dbus/machine-id");
  char numbering[64];
  const ssize_t length = readlink("/proc/self/ns/pid", numbering, sizeof numbering - 1);
  if (id.empty() || length <= 0) return "";
  return id + "/" + std::string(numbering, static_cast<std::size_t>(length));
}

// Field 22 of /proc/<pid>/stat: the process's start in clock ticks since the boot; 0 when unknown.
unsigned long long StartOf(long process) {
  std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t name = line.rfind(')');
  if (name == std::string::npos) return 0;
  std::istringstream fields(line.substr(name + 1));
  std::string field;
  for (int n = 3; n <= 22 && fields >> field; ++n) {
    if (n == 22) return std::strtoull(field.c_str(), nullptr, 10);
  }
  return 0;
}

}  // namespace

ProcessIdentity ThisProcess() {
  ProcessIdentity identity;
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0) identity.workstation = host;
  identity.machine = MachineIdentity();
  identity.boot = FirstLine("/proc/sys/kernel/random/boot_id");
  identity.process = static_cast<long>(getpid());
  identity.started = StartOf(identity.process);
  return identity;
}

ProcessState StateOf(const ProcessIdentity& process) {
  const ProcessIdentity self = ThisProcess();
  if (self.machine.empty() || process.machine != self.machine || self.boot.empty())
    return ProcessState::Unknown;
  if (process.boot != self.boot) return ProcessState::Gone;
  if (process.process <= 0 || process.process > INT_MAX) return ProcessState::Unknown;
  if (kill(static_cast<pid_t>(process.process), 0) != 0 && errno == ESRCH) return ProcessState::Gone;
  // The number may have been given to a later process.
  const unsigned long long started = StartOf(process.process);
  if (started != 0 && process.started != 0 && started != process.started) return ProcessState::Gone;
  return ProcessState::Running;
}

}  // namespace platform::process
