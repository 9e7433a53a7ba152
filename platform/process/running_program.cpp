// Whether a file is the running program's own: its first page as it lies in memory, where the
// loader mapped it unchanged (the ELF header, the program headers and the build's notes, the
// build-id among them), against the file's first page now.
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/process/process.h"

// The linker's name for the first byte of the image, where the ELF header is.
extern "C" const unsigned char __ehdr_start[];

namespace platform::process {
namespace {

constexpr std::size_t kCompared = 4096;

// How much of the image's start the loader mapped from the file's start.
std::size_t MappedFromStart() {
  ElfW(Ehdr) header;
  std::memcpy(&header, __ehdr_start, sizeof header);
  const auto* headers = reinterpret_cast<const ElfW(Phdr)*>(__ehdr_start + header.e_phoff);
  for (int i = 0; i < header.e_phnum; ++i) {
    if (headers[i].p_type == PT_LOAD && headers[i].p_offset == 0) return headers[i].p_filesz;
  }
  return 0;
}

}  // namespace

bool IsRunningProgram(const char* dosPath) {
  const std::string hostPath = dos::HostPath(dosPath);
  if (hostPath.empty()) return false;
  const int descriptor = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  unsigned char start[kCompared];
  const std::size_t wanted = std::min(kCompared, MappedFromStart());
  std::size_t done = 0;
  while (done < wanted) {
    const ssize_t got = read(descriptor, start + done, wanted - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  close(descriptor);
  return wanted > sizeof(ElfW(Ehdr)) && done == wanted && std::memcmp(start, __ehdr_start, wanted) == 0;
}

}  // namespace platform::process
