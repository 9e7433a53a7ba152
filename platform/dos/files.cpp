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
#include "platform/dos/host.h"
#include "platform/dos/host_path.h"
#include "platform/dos/inherited_mode.h"
#include "platform/dos/names.h"
#include "platform/dos/rename.h"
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
  return entry.folder->throughLink ? kAccessDenied : kOk;
}

// The folder descriptor and name of an entry: the folder itself for one named by '.', '..' or a root.
int FolderOf(const HostEntry& entry) { return entry.nullDevice ? host::kHere : entry.folder->descriptor; }
const char* NameOf(const HostEntry& entry) {
  return entry.nullDevice ? entry.path.c_str() : entry.name.empty() ? "." : entry.name.c_str();
}

// A descriptor just opened kept where it is of a regular file that may be opened so (for writing,
// not read-only), looked at through the descriptor; otherwise closed.
Status KeepIfFile(int& descriptor, bool writing) {
  struct stat info {};
  const Status status = host::LookAtOpened(descriptor, info) == 0
                            ? RefuseAsFile(info, writing, writing && ReadOnlyDescriptor(descriptor, info))
                            : DosErrorFromHost(errno, writing);
  if (status != kOk) {
    host::Close(descriptor);
    descriptor = -1;
  }
  return status;
}

// Opens an existing entry; for writing it is checked through the descriptor, so that a read-only
// file swapped in after the look-up is refused all the same, and a link is not followed.
Status OpenExisting(const HostEntry& entry, int flags, bool writing, int& descriptor) {
  if (entry.nullDevice) {
    descriptor = host::OpenAt(host::kHere, entry.path.c_str(), flags | O_CLOEXEC | O_NOCTTY);
    return descriptor < 0 ? LastHostError(writing) : Status{kOk};
  }
  if (const Status refused = RefuseAsFile(entry.info, writing, false); refused != kOk) return refused;
  descriptor = host::OpenAt(FolderOf(entry), NameOf(entry), flags | O_CLOEXEC | O_NOCTTY | (writing ? O_NOFOLLOW : 0));
  if (descriptor < 0) return errno == ELOOP && writing ? Status{kAccessDenied} : DosErrorFromHost(errno, writing);
  if (!writing) return kOk;  // a directory swapped in for reading fails on the first read
  return KeepIfFile(descriptor, writing);
}

// Opens an existing file: by the spelling DOS sees where it is there (the name DOS makes, or the
// other spelling a current listing holds), so that the look-up and the open are one; looked up
// case-blind only when that is not there. Without blocking, so that a pipe in a file's place is
// refused, not waited on.
Status OpenByName(const HostLocation& location, int flags, bool writing, int& descriptor) {
  HostEntry entry;
  if (NamesOneFile(location)) {
    std::string name;
    if (const Status status = SpellingToTry(*location.folder, location.last, name); status != kOk) return status;
    descriptor = host::OpenAt(location.folder->descriptor, name.c_str(),
                              flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (writing ? O_NOFOLLOW : 0));
    if (descriptor >= 0) return KeepIfFile(descriptor, writing);
    if (errno == ELOOP && writing) return kAccessDenied;
    if (errno != ENOENT) return errno == ENOTDIR ? Status{kPathNotFound} : DosErrorFromHost(errno, writing);
    if (name == UpperName(location.last)) {
      // The upper-case spelling is not there: only another can be.
      entry.folder = location.folder;
      if (const Status status = LookUpOtherSpelling(*location.folder, location.last, entry.name, entry.info);
          status != kOk)
        return status;
      return OpenExisting(entry, flags, writing, descriptor);
    }
  }
  if (const Status status = ResolveEntryAt(location, entry); status != kOk) return status;
  if (!entry.exists) return kFileNotFound;
  return OpenExisting(entry, flags, writing, descriptor);
}

// Makes the new file, read-only where asked (the new handle stays writable, as in DOS).
Status MakeNew(const HostFolder& folder, const char* name, Word attributes, int& descriptor) {
  descriptor = host::OpenAt(folder.descriptor, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (descriptor < 0) return LastHostError(true, kPathNotFound);
  // Its bits from the folder, whatever the umask, and read-only where asked.
  InheritModeOfFile(descriptor, folder.mode);
  if ((attributes & kReadOnly) != 0)
    static_cast<void>(host::ChangeMode(descriptor, InheritedMode(folder.mode, false) & 07555));
  return kOk;
}

// Create-new: the create itself tells whether the name is there, and only a file made tells whether
// a twin in another case stood beside it, which makes the name DOS's already.
Status CreateExclusive(const char* path, Word attributes, int& descriptor, const HostFolder*& folder) {
  HostLocation location;
  if (const Status status = ResolveLocation(path, location); status != kOk) return status;
  if (location.folder->throughLink) return kAccessDenied;
  folder = location.folder;
  const std::string name = UpperName(location.last);
  if (!NamesOneFile(location)) {
    HostEntry entry;
    if (const Status status = ResolveEntryAt(location, entry); status != kOk) return status;
    return entry.exists ? kFileExists : kAccessDenied;
  }
  if (const Status status = BeforeMaking(*folder); status != kOk) return status;
  for (int attempt = 1;; ++attempt) {
    const Status status = MakeNew(*folder, name.c_str(), attributes, descriptor);
    if (status == kOk) break;
    // SFTP has no "exists" answer: sshfs reports another workstation's file made a moment ago as
    // "not permitted", and one gone again by the time it is looked for as that too.
    const int error = errno;
    struct stat now {};
    if (error == EEXIST || host::LookAt(folder->descriptor, name.c_str(), now, AT_SYMLINK_NOFOLLOW) == 0)
      return kFileExists;
    if (error != EPERM || attempt == 3) return status;
  }
  bool twin = false;
  if (const Status status = MadeBesideTwin(*folder, name, twin); status != kOk || twin) {
    host::Close(descriptor);
    UnlinkOnceClosed(folder->descriptor, name.c_str());
    NoteRemoved(*folder, name);
    return status != kOk ? status : Status{kFileExists};
  }
  return kOk;
}

Status CreateFile(const char* path, Word attributes, bool exclusive, Handle& handle) {
  if ((attributes & (kVolumeLabel | kDirectory)) != 0) return kAccessDenied;
  const Byte drive = DriveOfPath(path);
  if (exclusive) {
    return ByPath(drive, true, [&]() -> Status {
      int descriptor = -1;
      const HostFolder* folder = nullptr;
      if (const Status status = CreateExclusive(path, attributes, descriptor, folder); status != kOk) return status;
      return RegisterHandle(descriptor, drive, true, true, handle);
    });
  }
  return ByPath(drive, true, [&]() -> Status {
    // A name that appears or goes between the look-up and the create is looked up once more.
    for (int attempt = 0; attempt < 3; ++attempt) {
      HostEntry entry;
      if (const Status status = ResolveForWriting(path, entry); status != kOk) return status;
      int descriptor = -1;
      if (entry.exists) {
        const Status status = OpenExisting(entry, O_RDWR, true, descriptor);
        if (status == kFileNotFound) continue;
        if (status != kOk) return status;
        if (!entry.nullDevice && host::Truncate(descriptor, 0) != 0) {
          const Status failed = DosErrorFromHost(errno, true);
          host::Close(descriptor);
          return failed;
        }
      } else {
        if (const Status status = MakeNew(*entry.folder, entry.name.c_str(), attributes, descriptor); status != kOk) {
          if (errno == EEXIST) continue;
          return status;
        }
        NoteMade(*entry.folder, entry.name);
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
  return ByPath(drive, true, [&]() -> Status {
    HostEntry source;
    HostEntry target;
    if (const Status status = ResolveEntry(from, source, true); status != kOk) return status;
    if (!source.exists) return kFileNotFound;
    if (source.nullDevice || source.name.empty()) return kAccessDenied;
    if (const Status status = ResolveEntry(to, target, true); status != kOk) return status;
    if (source.folder->throughLink || target.folder->throughLink) return kAccessDenied;
    if (target.nullDevice || target.name.empty()) return kAccessDenied;
    const int fromFolder = source.folder->descriptor;
    const int toFolder = target.folder->descriptor;
    if (target.exists) {
      if (!replace || target.path == source.path) return kAccessDenied;
      if (const Status refused =
              RefuseAsFile(target.info, true, ReadOnlyFile(toFolder, target.name, target.info));
          refused != kOk) {
        return refused;
      }
      if (host::RenameAt(fromFolder, source.name.c_str(), toFolder, target.name.c_str()) != 0)
        return LastHostError(true);
    } else if (RenameWithoutReplacing(source.info.st_dev, fromFolder, source.name, toFolder, target.name) != 0) {
      return errno == EEXIST ? Status{kAccessDenied} : LastHostError(true);
    }
    NoteMoved(*source.folder, source.name, *target.folder, target.name);
    return kOk;
  });
}

}  // namespace

Status RegisterHandle(int descriptor, Byte drive, bool reading, bool writing, Handle& handle) {
  if (descriptor > 0xFFFF) {
    host::Close(descriptor);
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
  return ByPath(drive, writing, [&]() -> Status {
    HostLocation location;
    if (const Status status = ResolveLocation(path, location); status != kOk) return status;
    if (writing && location.folder->throughLink) return kAccessDenied;
    int descriptor = -1;
    if (const Status status = OpenByName(location, flags, writing, descriptor); status != kOk) return status;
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
  return host::Close(handle) == 0 ? Status{kOk} : LastHostError(writing);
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
    host::CloseRun(handles[first], handles[last]);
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
      const std::size_t asked = count - done;
      const ssize_t got = host::Read(handle, static_cast<char*>(buffer) + done, asked);
      if (got < 0) {
        if (errno == EINTR) continue;
        return DosErrorFromHost(errno, false);
      }
      done += static_cast<std::size_t>(got);
      // Every handle is of a regular file (or NUL): less than asked is its end, which a file server
      // need not be asked for again.
      if (static_cast<std::size_t>(got) < asked) break;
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
      const ssize_t put = host::Write(handle, static_cast<const char*>(buffer) + done, count - done);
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
  const off_t reached = host::Seek(handle, distance, whence);
  if (reached < 0) return DosErrorFromHost(errno, false);
  position = static_cast<DWord>(reached);
  return kOk;
}

Status Commit(Handle handle) {
  const OpenFile* file = FileOf(handle);
  if (file == nullptr) return kInvalidHandle;
  return WithCriticalErrors(file->drive, true, [&]() -> Status {
    if (host::Sync(handle) == 0 || errno == EINVAL) return kOk;  // EINVAL: a device that keeps nothing
    return DosErrorFromHost(errno, true);
  });
}

Status Delete(const char* path) {
  return ByPath(DriveOfPath(path), true, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveForWriting(path, entry, true); status != kOk) return status;
    if (!entry.exists) return kFileNotFound;
    if (entry.nullDevice || entry.name.empty() || S_ISDIR(entry.info.st_mode) ||
        ReadOnlyFile(entry.folder->descriptor, entry.name, entry.info)) {
      return kAccessDenied;
    }
    if (UnlinkOnceClosed(entry.folder->descriptor, entry.name.c_str()) != 0) return DosErrorFromHost(errno, true);
    NoteRemoved(*entry.folder, entry.name);
    return kOk;
  });
}

Status Rename(const char* from, const char* to) { return MoveEntry(from, to, false); }

Status Replace(const char* from, const char* to) { return MoveEntry(from, to, true); }

Status MakeDirectory(const char* path) {
  return ByPath(DriveOfPath(path), true, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveForWriting(path, entry); status != kOk) return status;
    if (entry.exists || entry.nullDevice) return kAccessDenied;
    if (host::MakeFolderAt(entry.folder->descriptor, entry.name.c_str(), 0777) != 0) {
      return errno == EEXIST ? Status{kAccessDenied} : LastHostError(true, kPathNotFound);
    }
    InheritModeOfFolder(entry.folder->descriptor, entry.name.c_str(), entry.folder->mode);
    NoteMade(*entry.folder, entry.name);
    return kOk;
  });
}

Status GetAttributes(const char* path, Word& attributes) {
  return ByPath(DriveOfPath(path), false, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveEntry(path, entry); status != kOk) return status;
    if (!entry.exists || entry.nullDevice) return kFileNotFound;
    if (entry.name.empty()) {  // a directory named by '.', '..' or a root: hidden by its own last name
      std::string name = entry.path.substr(entry.path.rfind('/') + 1);
      if (name == "." || name == "..") name.clear();
      attributes = DosAttributes(entry.folder->descriptor, "", entry.info);
      if (!name.empty() && name.front() == '.') attributes |= kHidden;
    } else {
      attributes = DosAttributes(entry.folder->descriptor, entry.name, entry.info);
    }
    return kOk;
  });
}

Status SetAttributes(const char* path, Word attributes) {
  if ((attributes & (kVolumeLabel | kDirectory)) != 0) return kAccessDenied;
  return ByPath(DriveOfPath(path), true, [&]() -> Status {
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
    if (wanted != mode &&
        host::ChangeModeAt(FolderOf(entry), NameOf(entry), wanted, AT_SYMLINK_NOFOLLOW) != 0) {
      return errno == EOPNOTSUPP ? Status{kAccessDenied} : DosErrorFromHost(errno, true);
    }
    // A file server's own record of the bit says the same.
    return SetKeptReadOnly(FolderOf(entry), NameOf(entry), entry.info, readOnly);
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
  const HostFolder* folder = nullptr;
  if (RootFolder(hostDirectory, folder) != kOk) folder = nullptr;
  for (const std::string& component : parsed.components) {
    std::string hostName = component;
    struct stat info {};
    if (component == "." || component == "..") {
      path = JoinHostPath(path, hostName);
      if (RootFolder(path, folder) != kOk) folder = nullptr;
      continue;
    }
    const bool found = folder != nullptr && LookUpName(*folder, component, hostName, info) == kOk;
    // A name not there keeps its spelling: the probe of the whole path then finds nothing.
    if (!found || !S_ISDIR(info.st_mode) || FolderIn(*folder, hostName, folder) != kOk) folder = nullptr;
    path = JoinHostPath(path, hostName);
  }
  return path;
}

}  // namespace platform::dos
