/*
 * Keeps one byte of flags in a memory file that several processes can share, with a local copy
 * that answers when there is no file or a read fails.
 */
#include "platform/terminal/chain_flags.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform::terminal {

Byte ChainFlags::Get() {
  if (shared_ >= 0) {
    Byte shared = 0;
    if (pread(shared_, &shared, 1, 0) == 1) flags_ = shared;
  }
  return flags_;
}

void ChainFlags::Set(Byte flags) {
  flags_ = flags;
  if (shared_ >= 0) {
    [[maybe_unused]] const ssize_t ignored = pwrite(shared_, &flags_, 1, 0);
  }
}

void ChainFlags::Join(int descriptor) {
  fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  shared_ = descriptor;
  Get();
}

int ChainFlags::Share() {
  if (shared_ < 0) {
    shared_ = memfd_create("blg-chain", MFD_CLOEXEC);
    // A new memory file is empty, so flags set earlier are written into it.
    Set(flags_);
  }
  return shared_;
}

}  // namespace platform::terminal
