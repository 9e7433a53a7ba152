// The file and directory services by name and by handle. A handle is the host descriptor of the
// open file. The layer refuses, as DOS does and whoever the process runs as, to open a directory
// as a file and to write to or delete a read-only file. Sharing modes are taken and not enforced:
// this system opens everything deny-none.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "platform/dos/attributes.h"
#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/handles.h"
#include "platform/dos/host_path.h"
#include "platform/dos/inherited_mode.h"
#include "platform/dos/names.h"
#include "platform/dos/resolve.h"
#include "platform/dos/unlink.h"

namespace platform::dos {
namespace {

struct OpenFile {
  bool open = false;
  Byte drive = 0;
  bool reading = false;
  bool writing = false;
};
std::vector<OpenFile> openFiles;  // by handle

OpenFile* FileOf(Handle handle) {
  if (handle >= openFiles.size() || !openFiles[handle].open) return nullptr;
  return &openFiles[handle];
}

// Why an existing entry may not be opened as a file (for writing, when `writing`), or kOk.
Status RefuseAsFile(const struct stat& info, bool writing, bool readOnly) {
  if (!S_ISREG(info.st_mode)) return kAccessDenied;
  if (writing && readOnly) return kAccessDenied;
  return kOk;
}

// Resolves a path for a service that writes: no write ever goes through a symbolic link, so a path
// that leads through a linked directory is refused (and a link as the entry itself is refused where
// it is opened, or acted on as the link).
Status ResolveForWriting(std::string_view path, HostEntry& entry, bool removing = false) {
  if (const Status status = ResolveEntry(path, entry, removing); status != kOk) return status;
  return entry.throughLink ? kAccessDenied : kOk;
}

// Opens an existing entry; for writing it is checked again through the descriptor, so that a
// read-only file swapped in after the look-up is refused all the same, and a link is not followed.
Status OpenExisting(const HostEntry& entry, int flags, bool writing, int& descriptor) {
  if (entry.nullDevice) {
    descriptor = open(entry.path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    return descriptor < 0 ? LastHostError(writing) : Status{kOk};
  }
  const bool readOnly = writing && ReadOnlyFile(entry.path, entry.info);
  if (const Status refused = RefuseAsFile(entry.info, writing, readOnly); refused != kOk) return refused;
  descriptor = open(entry.path.c_str(), flags | O_CLOEXEC | O_NOCTTY | (writing ? O_NOFOLLOW : 0));
  if (descriptor < 0) return errno == ELOOP && writing ? Status{kAccessDenied} : DosErrorFromHost(errno, writing);
  if (!writing) return kOk;  // a directory swapped in for reading fails on the first read
  struct stat info {};
  Status status = fstat(descriptor, &info) == 0
                      ? RefuseAsFile(info, writing, ReadOnlyDescriptor(descriptor, info))
                      : DosErrorFromHost(errno, writing);
  if (status != kOk) {
    close(descriptor);
    descriptor = -1;
  }
  return status;
}

Status CreateFile(const char* path, Word attributes, bool exclusive, Handle& handle) {
  if ((attributes & (kVolumeLabel | kDirectory)) != 0) return kAccessDenied;
  const Byte drive = DriveOfPath(path);
  return WithCriticalErrors(drive, true, [&]() -> Status {
    // A name that appears or goes between the look-up and the create is looked up once more.
    for (int attempt = 0; attempt < 3; ++attempt) {
      HostEntry entry;
      if (const Status status = ResolveForWriting(path, entry); status != kOk) return status;
      int descriptor = -1;
      if (entry.exists) {
        if (exclusive) return kFileExists;
        const Status status = OpenExisting(entry, O_RDWR, true, descriptor);
        if (status == kFileNotFound) continue;
        if (status != kOk) return status;
        if (!entry.nullDevice && ftruncate(descriptor, 0) != 0) {
          const Status failed = DosErrorFromHost(errno, true);
          close(descriptor);
          return failed;
        }
      } else {
        descriptor = open(entry.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (descriptor < 0) {
          if (errno == EEXIST && !exclusive) continue;
          // SFTP has no "exists" answer: sshfs reports another workstation's file made a moment ago
          // as "not permitted".
          const int error = errno;
          struct stat now {};
          if (exclusive && error != EEXIST && lstat(entry.path.c_str(), &now) == 0) return kFileExists;
          if (exclusive && error == EPERM) continue;  // and one gone again by the time it is looked for
          errno = error;
          return LastHostError(true, kPathNotFound);
        }
        InheritModeOfFile(descriptor, AT_FDCWD, entry.directory.c_str());
        struct stat info {};
        if ((attributes & kReadOnly) != 0 && fstat(descriptor, &info) == 0) {
          fchmod(descriptor, info.st_mode & 07555);  // the new handle stays writable, as in DOS
        }
        NoteMade(entry.directory, entry.name);
      }
      return RegisterHandle(descriptor, drive, true, true, handle);
    }
    return kAccessDenied;
  });
}

mode_t WriteBitsAllowed() {
  const mode_t mask = umask(0);
  umask(mask);
  return (0222 & ~mask) | S_IWUSR;
}

// Moves `from` to `to`; an existing `to` is an error unless `replace`.
Status MoveEntry(const char* from, const char* to, bool replace) {
  const Byte drive = DriveOfPath(from);
  if (DriveOfPath(to) != drive) return kNotSameDevice;
  return WithCriticalErrors(drive, true, [&]() -> Status {
    HostLocation fromLocation;
    HostLocation toLocation;
    HostEntry source;
    HostEntry target;
    if (const Status status = ResolveLocation(from, fromLocation); status != kOk) return status;
    if (const Status status = ResolveEntryAt(fromLocation, source, true); status != kOk) return status;
    if (!source.exists) return kFileNotFound;
    if (source.nullDevice || source.name.empty()) return kAccessDenied;
    // A new name in the same directory, as when a finished file takes its final name, is not walked to twice.
    if (const Status status = ResolveLocation(to, toLocation, &fromLocation); status != kOk) return status;
    if (const Status status = ResolveEntryAt(toLocation, target, true); status != kOk) return status;
    if (source.throughLink || target.throughLink) return kAccessDenied;
    if (target.nullDevice || target.name.empty()) return kAccessDenied;
    if (target.exists) {
      if (!replace || target.path == source.path) return kAccessDenied;
      if (const Status refused = RefuseAsFile(target.info, true, ReadOnlyFile(target.path, target.info));
          refused != kOk) {
        return refused;
      }
      if (rename(source.path.c_str(), target.path.c_str()) != 0) return LastHostError(true);
    } else if (renameat2(AT_FDCWD, source.path.c_str(), AT_FDCWD, target.path.c_str(), RENAME_NOREPLACE) != 0) {
      // EINVAL: a file system without the flag, where only the look-up above keeps `to` safe
      if (errno != EINVAL || rename(source.path.c_str(), target.path.c_str()) != 0) {
        return errno == EEXIST ? Status{kAccessDenied} : LastHostError(true);
      }
    }
    NoteMoved(source.directory, source.name, target.directory, target.name);
    return kOk;
  });
}

}  // namespace

Status RegisterHandle(int descriptor, Byte drive, bool reading, bool writing, Handle& handle) {
  if (descriptor > 0xFFFF) {
    close(descriptor);
    return kTooManyOpenFiles;
  }
  if (static_cast<std::size_t>(descriptor) >= openFiles.size()) openFiles.resize(descriptor + 1);
  openFiles[descriptor] = OpenFile{true, drive, reading, writing};
  handle = static_cast<Handle>(descriptor);
  return kOk;
}

Status Open(const char* path, Byte mode, Handle& handle) {
  const Byte access = mode & 0x07;
  const Byte sharing = (mode >> 4) & 0x07;
  if (access > kAccessReadWrite || sharing > 4) return kInvalidAccess;
  const bool writing = access != kAccessRead;
  const int flags = access == kAccessRead ? O_RDONLY : access == kAccessWrite ? O_WRONLY : O_RDWR;
  const Byte drive = DriveOfPath(path);
  return WithCriticalErrors(drive, writing, [&]() -> Status {
    HostEntry entry;
    if (const Status status = writing ? ResolveForWriting(path, entry) : ResolveEntry(path, entry); status != kOk) {
      return status;
    }
    if (!entry.exists) return kFileNotFound;
    int descriptor = -1;
    if (const Status status = OpenExisting(entry, flags, writing, descriptor); status != kOk) return status;
    return RegisterHandle(descriptor, drive, access != kAccessWrite, writing, handle);
  });
}

Status Create(const char* path, Word attributes, Handle& handle) { return CreateFile(path, attributes, false, handle); }

Status CreateNew(const char* path, Word attributes, Handle& handle) {
  return CreateFile(path, attributes, true, handle);
}

Status Close(Handle handle) {
  OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  const bool writing = file->writing;
  file->open = false;
  return close(handle) == 0 ? Status{kOk} : LastHostError(writing);
}

void CloseReadHandles(std::vector<Handle> handles) {
  std::erase_if(handles, [](Handle handle) { return FileOf(handle) == nullptr; });
  std::sort(handles.begin(), handles.end());
  handles.erase(std::unique(handles.begin(), handles.end()), handles.end());
  // A run of consecutive handles goes in one call; a host without it closes them one by one.
  for (std::size_t first = 0; first < handles.size();) {
    std::size_t last = first;
    while (last + 1 < handles.size() && handles[last + 1] == handles[last] + 1) ++last;
    for (std::size_t i = first; i <= last; ++i) openFiles[handles[i]].open = false;
    if (close_range(handles[first], handles[last], 0) != 0) {
      for (std::size_t i = first; i <= last; ++i) close(handles[i]);
    }
    first = last + 1;
  }
}

Status Read(Handle handle, void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  const OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  if (!file->reading) return kAccessDenied;
  return WithCriticalErrors(file->drive, false, [&]() -> Status {
    while (done < count) {
      const ssize_t got = read(handle, static_cast<char*>(buffer) + done, count - done);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        return DosErrorFromHost(errno, false);
      }
      done += static_cast<std::size_t>(got);
    }
    return kOk;
  });
}

Status Write(Handle handle, const void* buffer, std::size_t count, std::size_t& done) {
  done = 0;
  const OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  if (!file->writing) return kAccessDenied;
  return WithCriticalErrors(file->drive, true, [&]() -> Status {
    while (done < count) {
      const ssize_t put = write(handle, static_cast<const char*>(buffer) + done, count - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        return DosErrorFromHost(errno, true);
      }
      done += static_cast<std::size_t>(put);
    }
    return kOk;
  });
}

Status Seek(Handle handle, DWord offset, Byte origin, DWord& position) {
  if (FileOf(handle) == nullptr) return kInvalidHandle;
  if (origin > 2) return kInvalidFunction;
  // From the start the offset is unsigned; from here and from the end DOS takes it as signed.
  const off_t distance = origin == 0 ? static_cast<off_t>(offset) : static_cast<off_t>(static_cast<std::int32_t>(offset));
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  const off_t reached = lseek(handle, distance, whence);
  if (reached < 0) return DosErrorFromHost(errno, false);
  position = static_cast<DWord>(reached);
  return kOk;
}

Status Commit(Handle handle) {
  const OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  return WithCriticalErrors(file->drive, true, [&]() -> Status {
    if (fsync(handle) == 0 || errno == EINVAL) return kOk;  // EINVAL: a device that keeps nothing
    return DosErrorFromHost(errno, true);
  });
}

Status Delete(const char* path) {
  return WithCriticalErrors(DriveOfPath(path), true, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveForWriting(path, entry, true); status != kOk) return status;
    if (!entry.exists) return kFileNotFound;
    if (entry.nullDevice || S_ISDIR(entry.info.st_mode) || ReadOnlyFile(entry.path, entry.info)) {
      return kAccessDenied;
    }
    if (UnlinkOnceClosed(AT_FDCWD, entry.path.c_str()) != 0) return DosErrorFromHost(errno, true);
    NoteRemoved(entry.directory, entry.name);
    return kOk;
  });
}

Status Rename(const char* from, const char* to) { return MoveEntry(from, to, false); }

Status Replace(const char* from, const char* to) { return MoveEntry(from, to, true); }

Status MakeDirectory(const char* path) {
  return WithCriticalErrors(DriveOfPath(path), true, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveForWriting(path, entry); status != kOk) return status;
    if (entry.exists) return kAccessDenied;
    if (mkdir(entry.path.c_str(), 0777) != 0) {
      return errno == EEXIST ? Status{kAccessDenied} : LastHostError(true, kPathNotFound);
    }
    InheritModeOfFolder(AT_FDCWD, entry.path.c_str(), entry.directory.c_str());
    NoteMade(entry.directory, entry.name);
    return kOk;
  });
}

Status GetAttributes(const char* path, Word& attributes) {
  return WithCriticalErrors(DriveOfPath(path), false, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveEntry(path, entry); status != kOk) return status;
    if (!entry.exists || entry.nullDevice) return kFileNotFound;
    std::string name = entry.name;
    if (name.empty()) {  // a directory named by '.', '..' or a root: its own last name, if the path has one
      name = entry.path.substr(entry.path.rfind('/') + 1);
      if (name == "." || name == "..") name.clear();
    }
    attributes = DosAttributes(entry.path, name, entry.info);
    return kOk;
  });
}

Status SetAttributes(const char* path, Word attributes) {
  if ((attributes & (kVolumeLabel | kDirectory)) != 0) return kAccessDenied;
  return WithCriticalErrors(DriveOfPath(path), true, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveForWriting(path, entry); status != kOk) return status;
    if (!entry.exists) return kFileNotFound;
    if (entry.nullDevice) return kAccessDenied;
    if (!S_ISREG(entry.info.st_mode)) return kOk;  // read-only means nothing for a directory
    const bool readOnly = (attributes & kReadOnly) != 0;
    const mode_t mode = entry.info.st_mode & 07777;
    const mode_t wanted = readOnly ? (mode & ~0222) : (mode | WriteBitsAllowed());
    // Acts on the entry itself: a link (which has no read-only state of its own) is refused, never
    // its target changed.
    if (wanted != mode && fchmodat(AT_FDCWD, entry.path.c_str(), wanted, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == EOPNOTSUPP ? Status{kAccessDenied} : DosErrorFromHost(errno, true);
    }
    // A file server's own record of the bit says the same.
    return SetKeptReadOnly(entry.path, readOnly);
  });
}

std::string HostPath(const char* path) {
  HostEntry entry;
  if (ResolveEntry(path, entry) != kOk) return {};
  if (entry.path.front() == '/') return entry.path;
  char current[PATH_MAX];
  if (getcwd(current, sizeof current) == nullptr) return {};
  return entry.path == "." ? current : JoinHostPath(current, std::string_view(entry.path).substr(2));
}

std::string HostPathIn(const std::string& hostDirectory, const std::string& dosName) {
  DosPath parsed;
  if (ParseDosPath(dosName, parsed) != kOk) return "";
  std::string path = hostDirectory;
  for (const std::string& component : parsed.components) {
    std::string hostName = component;
    struct stat info {};
    if (component != "." && component != "..") LookUpName(path, component, hostName, info);
    // A name not there keeps its spelling: the probe of the whole path then finds nothing.
    path = JoinHostPath(path, hostName);
  }
  return path;
}

}  // namespace platform::dos
