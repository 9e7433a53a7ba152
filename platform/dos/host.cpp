// The host file calls, counted. Nothing here decides anything: every rule of the services is above.
#include "platform/dos/host.h"

#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/host_calls.h"

namespace platform::dos {
namespace {

HostCallCounts counts{};

void Count(HostCall call, std::size_t times = 1) { counts[static_cast<std::size_t>(call)] += times; }

// An extended attribute call names its file by a path: a name in a folder other than the current
// one goes by the folder's descriptor, so that the folder is not looked up again.
std::string AttributePath(int folder, const char* name) {
  if (folder == host::kHere) return name;
  return "/proc/self/fd/" + std::to_string(folder) + "/" + name;
}

}  // namespace

const HostCallCounts& HostCallsMade() { return counts; }

namespace host {

int OpenAt(int folder, const char* name, int flags, mode_t mode) {
  Count(HostCall::kOpen);
  return openat(folder, name, flags, mode);
}

int Close(int descriptor) {
  Count(HostCall::kClose);
  return close(descriptor);
}

// One system call, but a release of each file for a server: counted once for each.
void CloseRun(int first, int last) {
  Count(HostCall::kClose, static_cast<std::size_t>(last - first + 1));
  if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0) return;
  for (int descriptor = first; descriptor <= last; ++descriptor) close(descriptor);
}

ssize_t Read(int descriptor, void* buffer, std::size_t count) {
  Count(HostCall::kRead);
  return read(descriptor, buffer, count);
}

ssize_t ReadAt(int descriptor, void* buffer, std::size_t count, off_t offset) {
  Count(HostCall::kRead);
  return pread(descriptor, buffer, count, offset);
}

ssize_t Write(int descriptor, const void* buffer, std::size_t count) {
  Count(HostCall::kWrite);
  return write(descriptor, buffer, count);
}

off_t Seek(int descriptor, off_t offset, int whence) {
  Count(HostCall::kSeek);
  return lseek(descriptor, offset, whence);
}

int Truncate(int descriptor, off_t length) {
  Count(HostCall::kWrite);
  return ftruncate(descriptor, length);
}

int Sync(int descriptor) {
  Count(HostCall::kSync);
  return fsync(descriptor);
}

int SyncFileSystem(int descriptor) {
  Count(HostCall::kSync);
  return syncfs(descriptor);
}

int FileSystemType(int descriptor, long& type) {
  Count(HostCall::kLookAt);
  struct statfs info {};
  if (fstatfs(descriptor, &info) != 0) return -1;
  type = static_cast<long>(info.f_type);
  return 0;
}

int Lease(int descriptor, int type, int signal) {
  Count(HostCall::kLease);
  if (fcntl(descriptor, F_SETSIG, signal) != 0) return -1;
  return fcntl(descriptor, F_SETLEASE, type);
}

int LookAt(int folder, const char* name, struct stat& info, int flags) {
  Count(HostCall::kLookAt);
  return fstatat(folder, name, &info, flags);
}

int LookAtOpen(int descriptor, struct stat& info) {
  Count(HostCall::kLookAt);
  return fstat(descriptor, &info);
}

namespace {

void FromStatx(const struct statx& found, struct stat& info) {
  info = {};
  info.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
  info.st_ino = found.stx_ino;
  info.st_mode = found.stx_mode;
  info.st_nlink = found.stx_nlink;
  info.st_uid = found.stx_uid;
  info.st_gid = found.stx_gid;
  info.st_size = static_cast<off_t>(found.stx_size);
  info.st_mtim.tv_sec = found.stx_mtime.tv_sec;
  info.st_mtim.tv_nsec = found.stx_mtime.tv_nsec;
}

// statx of a name (or, with AT_EMPTY_PATH, of an open file) as a stat; fstatat where the host has
// no statx. `flags` say whether the answer may be the one the look-up brought (AT_STATX_DONT_SYNC) or
// must be the file system's now (AT_STATX_FORCE_SYNC).
int LookWith(int folder, const char* name, int flags, unsigned mask, struct stat& info) {
  struct statx found {};
  if (statx(folder, name, flags, mask, &found) != 0) {
    return errno == ENOSYS ? fstatat(folder, name, &info, flags & (AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW)) : -1;
  }
  FromStatx(found, info);
  return 0;
}

}  // namespace

int LookUp(int folder, const char* name, struct stat& info) {
  Count(HostCall::kLookAt);
  return LookWith(folder, name, AT_STATX_DONT_SYNC, STATX_BASIC_STATS, info);
}

int LookAtOpened(int descriptor, struct stat& info) {
  Count(HostCall::kLookAt);
  return LookWith(descriptor, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_BASIC_STATS, info);
}

int LookAtFresh(int folder, const char* name, struct stat& info) {
  Count(HostCall::kLookAt);
  return LookWith(folder, name, AT_STATX_FORCE_SYNC, STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME, info);
}

int List(int folder, const std::function<void(const char* name, unsigned char type)>& each) {
  Count(HostCall::kList);
  const int descriptor = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  // The host's own reads of the listing, without a look at the folder besides.
  alignas(dirent64) char block[32768];
  long got = 0;
  while ((got = syscall(SYS_getdents64, descriptor, block, sizeof block)) > 0) {
    for (long at = 0; at < got;) {
      const auto* found = reinterpret_cast<const dirent64*>(block + at);
      each(found->d_name, found->d_type);
      at += found->d_reclen;
    }
  }
  const int error = errno;
  close(descriptor);
  errno = error;
  return got == 0 ? 0 : -1;
}

int MakeFolderAt(int folder, const char* name, mode_t mode) {
  Count(HostCall::kMake);
  return mkdirat(folder, name, mode);
}

int RemoveAt(int folder, const char* name) {
  Count(HostCall::kRemove);
  return unlinkat(folder, name, 0);
}

int RenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  Count(HostCall::kRename);
  return flags == 0 ? renameat(fromFolder, from, toFolder, to) : renameat2(fromFolder, from, toFolder, to, flags);
}

int ChangeModeAt(int folder, const char* name, mode_t mode, int flags) {
  Count(HostCall::kChangeMode);
  return fchmodat(folder, name, mode, flags);
}

int ChangeMode(int descriptor, mode_t mode) {
  Count(HostCall::kChangeMode);
  return fchmod(descriptor, mode);
}

ssize_t GetAttributeAt(int folder, const char* name, const char* attribute, void* value, std::size_t size,
                       bool follow) {
  Count(HostCall::kAttribute);
  const std::string path = AttributePath(folder, name);
  return follow ? getxattr(path.c_str(), attribute, value, size) : lgetxattr(path.c_str(), attribute, value, size);
}

ssize_t GetAttributeOpen(int descriptor, const char* attribute, void* value, std::size_t size) {
  Count(HostCall::kAttribute);
  return fgetxattr(descriptor, attribute, value, size);
}

int SetAttributeAt(int folder, const char* name, const char* attribute, const void* value, std::size_t size,
                   int flags) {
  Count(HostCall::kAttribute);
  return lsetxattr(AttributePath(folder, name).c_str(), attribute, value, size, flags);
}

}  // namespace host
}  // namespace platform::dos
