#include "platform/process/program_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform::process::program_image {
namespace {

// The whole file into the copy, in large reads; false when the file changed length on the way
// (another workstation replaced it: the copy is made again from the file as it is then). `script`:
// the file starts with "#!" (or is too short to be a program), for the host to start by its path.
bool Copy(int from, int to, std::vector<char>& block, bool& script) {
  if (ftruncate(to, 0) != 0 || lseek(to, 0, SEEK_SET) != 0) return false;
  off_t copied = 0;
  while (true) {
    const ssize_t got = pread(from, block.data(), block.size(), copied);
    if (got < 0) return false;
    if (got == 0 && copied > 0) break;
    if (copied == 0 && (got < 2 || std::memcmp(block.data(), "#!", 2) == 0)) {
      script = true;
      return false;
    }
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = write(to, block.data() + written, static_cast<std::size_t>(got - written));
      if (put <= 0) return false;
      written += put;
    }
    copied += got;
  }
  struct stat info {};
  return fstat(from, &info) == 0 && info.st_size == copied;
}

// What the file itself would refuse, the copy must refuse too: no run permission, a file system that
// runs nothing. Asked of the open file, so that its name is not looked up again on a share.
bool Runnable(int file, const std::string& path) {
  if (faccessat(file, "", X_OK, AT_EMPTY_PATH) != 0 && (errno != EINVAL || access(path.c_str(), X_OK) != 0))
    return false;
  struct statvfs system {};
  return fstatvfs(file, &system) == 0 && (system.f_flag & ST_NOEXEC) == 0;
}

// The copies' place: a file system in memory, as memfd's is, in which a copy can carry its file's own
// name (a memory file's name always bears memfd's mark), each in a private folder of its own.
constexpr const char* kCopies = "/dev/shm";
constexpr std::string_view kCopyFolder = "/dev/shm/blg-";
constexpr std::string_view kMemoryFile = "/memfd:";

// An empty file for the copy, already unlinked: open for writing in `writer` and returned open for
// reading (both close-on-exec). Its path is the file's own, absolute, under a private folder in
// kCopies; every folder made for it is gone again before it is returned, so that nothing stays behind
// whatever becomes of the start. -1 when it cannot be made.
int NamedCopy(const std::string& path, int& writer) {
  struct statvfs system {};
  if (statvfs(kCopies, &system) != 0 || (system.f_flag & ST_NOEXEC) != 0) return -1;
  std::string root = std::string(kCopyFolder) + "XXXXXX";
  if (mkdtemp(root.data()) == nullptr) return -1;
  std::error_code error;
  const std::filesystem::path own = std::filesystem::absolute(path, error).lexically_normal();
  std::vector<std::string> made{root};
  std::string folder = root;
  bool ready = !error && own.has_filename();
  for (const std::filesystem::path& part : own.parent_path().relative_path()) {
    if (!ready) break;
    folder += "/" + part.string();
    ready = mkdir(folder.c_str(), 0700) == 0;
    if (ready) made.push_back(folder);
  }
  const std::string file = folder + "/" + own.filename().string();
  int reader = -1;
  writer = ready ? open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700) : -1;
  if (writer >= 0) {
    reader = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    unlink(file.c_str());
  }
  for (; !made.empty(); made.pop_back()) rmdir(made.back().c_str());
  if (reader < 0 && writer >= 0) close(writer);
  return reader;
}

}  // namespace

int Load(const std::string& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  if (!Runnable(file, path)) {
    close(file);
    return -1;
  }
  int writer = -1;
  int copy = NamedCopy(path, writer);
  // Without a place for a named copy, a memory file named after the path: the process is then known
  // by memfd's mark, but runs all the same.
  if (copy < 0) writer = copy = memfd_create(path.substr(0, 240).c_str(), MFD_CLOEXEC);
  if (copy < 0) {
    close(file);
    return -1;
  }
  std::vector<char> block(std::size_t{1} << 20);
  bool whole = false;
  bool script = false;
  for (int attempt = 0; attempt < 3 && !whole && !script; ++attempt) whole = Copy(file, writer, block, script);
  close(file);
  if (writer != copy) close(writer);
  if (!whole) {
    close(copy);
    return -1;
  }
  return copy;
}

std::string CopiedFrom(std::string exe) {
  constexpr std::string_view kDeleted = " (deleted)";
  if (!exe.ends_with(kDeleted)) return exe;
  exe.resize(exe.size() - kDeleted.size());
  if (exe.starts_with(kMemoryFile)) return exe.substr(kMemoryFile.size());
  if (exe.starts_with(kCopyFolder)) {
    const std::size_t own = exe.find('/', kCopyFolder.size());
    return own == std::string::npos ? "" : exe.substr(own);
  }
  return exe;
}

}  // namespace platform::process::program_image
