#include "platform/terminal/program_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>

namespace platform::program_image {
namespace {

// The whole file into the copy; false when the file changed length on the way (another workstation
// replaced it: the copy is made again from the file as it is then).
bool Copy(int from, int to) {
  if (ftruncate(to, 0) != 0 || lseek(to, 0, SEEK_SET) != 0 || lseek(from, 0, SEEK_SET) != 0) return false;
  static char block[1 << 20];
  off_t copied = 0;
  while (true) {
    const ssize_t got = read(from, block, sizeof block);
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = write(to, block + written, static_cast<std::size_t>(got - written));
      if (put <= 0) return false;
      written += put;
    }
    copied += got;
  }
  struct stat info {};
  return fstat(from, &info) == 0 && info.st_size == copied;
}

}  // namespace

void Load(std::string& path, int& descriptor) {
  descriptor = -1;
  // What the file itself would refuse, the copy must refuse too: no run permission, a file system
  // that runs nothing.
  struct statvfs system {};
  if (access(path.c_str(), X_OK) != 0 || statvfs(path.c_str(), &system) != 0 ||
      (system.f_flag & ST_NOEXEC) != 0)
    return;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  char start[2] = {};
  if (read(file, start, sizeof start) != sizeof start || std::memcmp(start, "#!", 2) == 0) {
    close(file);
    return;
  }
  // The copy's name is the file's path, which /proc/self/exe then shows.
  const int copy = memfd_create(path.substr(0, 240).c_str(), MFD_CLOEXEC);
  if (copy < 0) {
    close(file);
    return;
  }
  bool whole = false;
  for (int attempt = 0; attempt < 3 && !whole; ++attempt) whole = Copy(file, copy);
  close(file);
  if (!whole) {
    close(copy);
    return;
  }
  descriptor = copy;
  path = "/proc/self/fd/" + std::to_string(copy);
}

}  // namespace platform::program_image
