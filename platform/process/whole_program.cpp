// A program started from a share goes on when the share goes: every page of its own file is read in
// at its start, so that none has to be fetched from the share later, where the fetch would end the
// program by a bus error.
#include <link.h>
#include <unistd.h>

#include <cstddef>

#include "platform/process/whole_program.h"

namespace platform::process {

namespace {

// The first object listed is the program itself.
__attribute__((no_sanitize("address"))) int ReadInProgram(dl_phdr_info* info, std::size_t, void*) {
  const auto page = static_cast<ElfW(Xword)>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const auto* bytes = reinterpret_cast<const volatile char*>(info->dlpi_addr + segment.p_vaddr);
    for (ElfW(Xword) at = 0; at < segment.p_filesz; at += page) static_cast<void>(bytes[at]);
  }
  return 1;
}

}  // namespace

void ReadInWholeProgram() { dl_iterate_phdr(ReadInProgram, nullptr); }

}  // namespace platform::process
