// The folder services on a descriptor of the directory: every name is taken relative to it.
#include "platform/dos/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/dos/critical.h"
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

// File systems on which one syncfs writes out everything they hold for the folder, data and names.
// Elsewhere (file servers, FUSE) it may reach only this machine's cache: each file is synced.
constexpr std::array<decltype(statfs::f_type), 6> kSyncedWhole = {
    EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC, BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC, TMPFS_MAGIC, RAMFS_MAGIC};

// File systems whose leases are the kernel's own, refused only while a program of this machine has
// the file open for writing. The NFS and SMB clients grant one only while the server lets them keep
// the file: a refusal there says nothing of writers.
constexpr std::array<decltype(statfs::f_type), 9> kLocalLeases = {
    EXT4_SUPER_MAGIC, XFS_SUPER_MAGIC,  BTRFS_SUPER_MAGIC, F2FS_SUPER_MAGIC, TMPFS_MAGIC,
    RAMFS_MAGIC,      FUSE_SUPER_MAGIC, MSDOS_SUPER_MAGIC, EXFAT_SUPER_MAGIC};

EntryKind KindOf(unsigned char type) {
  switch (type) {
    case DT_REG: return EntryKind::kFile;
    case DT_DIR: return EntryKind::kDirectory;
    case DT_LNK: return EntryKind::kLink;
    default: return EntryKind::kOther;
  }
}

EntryKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(info.st_mode)) return EntryKind::kDirectory;
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

bool ReadOnly(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0; }

bool Matches(const struct stat& info, const FileStamp& stamp) {
  return info.st_dev == stamp.device && info.st_ino == stamp.inode &&
         static_cast<std::uint64_t>(info.st_size) == stamp.size &&
         info.st_mtim.tv_sec == stamp.modifiedSeconds && info.st_mtim.tv_nsec == stamp.modifiedNanoseconds;
}

FileStamp StampFrom(const struct stat& info, bool throughLink) {
  return FileStamp{static_cast<std::uint64_t>(info.st_size),
                   static_cast<std::uint64_t>(info.st_dev),
                   static_cast<std::uint64_t>(info.st_ino),
                   info.st_mtim.tv_sec,
                   info.st_mtim.tv_nsec,
                   throughLink};
}

// Whether another program of this machine has the file open for writing: a read lease is refused
// then (EAGAIN). Taken and given back at once, so that no writer waits for it; its break, should a
// writer come in that moment, is signalled by SIGURG, which nothing here heeds. Where the file system
// keeps no leases, or the file is another user's, it is not known: false.
bool OpenForWriting(int descriptor) {
  if (host::Lease(descriptor, F_RDLCK, SIGURG) != 0) return errno == EAGAIN;
  host::Lease(descriptor, F_UNLCK, SIGURG);
  return false;
}

// What the entry's name leads to now: kOk while it is the very file of the stamp, else 32.
Status LookAgain(int folder, const FolderEntry& entry, const FileStamp& stamp, struct stat& info) {
  const int follow = stamp.throughLink ? 0 : AT_SYMLINK_NOFOLLOW;
  if (host::LookAt(folder, entry.hostName.c_str(), info, follow) != 0) {
    return errno == ENOENT ? Status{kSharingViolation} : DosErrorFromHost(errno, false);
  }
  return Matches(info, stamp) ? Status{kOk} : Status{kSharingViolation};
}

// Why a file at that place may not be replaced, or kOk; a name with nothing there is no hindrance.
Status RefuseToReplace(int folder, const std::string& hostName) {
  struct stat info {};
  if (host::LookAt(folder, hostName.c_str(), info) != 0) {
    return errno == ENOENT ? Status{kOk} : DosErrorFromHost(errno, true);
  }
  return !S_ISREG(info.st_mode) || ReadOnly(info) ? Status{kAccessDenied} : Status{kOk};
}

// The entry of a listing a DOS name names: of several spellings the first in byte order, the one
// DOS sees; end() when there is none.
template <class Entries>
auto SpellingOf(Entries& entries, std::string_view dosName) {
  const auto [first, last] = entries.equal_range(UpperName(dosName));
  auto seen = entries.end();
  for (auto at = first; at != last; ++at) {
    if (seen == entries.end() || at->second.hostName < seen->second.hostName) seen = at;
  }
  return seen;
}

}  // namespace

Folder::~Folder() {
  if (descriptor_ >= 0) host::Close(descriptor_);
}

Status Folder::Open(std::string_view dosPath) {
  drive_ = DriveOfPath(dosPath);
  return WithCriticalErrors(drive_, false, [&]() -> Status {
    HostEntry entry;
    if (const Status status = ResolveEntry(dosPath, entry); status != kOk) return status;
    if (!entry.exists || entry.nullDevice) return kPathNotFound;
    if (entry.name.empty()) return OpenAndList(entry.folder->descriptor, ".", entry.path, entry.folder->throughLink);
    return OpenAndList(entry.folder->descriptor, entry.name, entry.path, entry.folder->throughLink);
  });
}

Status Folder::OpenIn(const Folder& parent, std::string_view dosName) {
  drive_ = parent.drive_;
  return WithCriticalErrors(drive_, false, [&]() -> Status {
    const auto there = SpellingOf(parent.entries_, dosName);
    if (there == parent.entries_.end()) return kPathNotFound;
    const std::string& hostName = there->second.hostName;
    return OpenAndList(parent.descriptor_, hostName, parent.hostPath_ + "/" + hostName, parent.linked_);
  });
}

// Opens the directory `name` (relative to `at`) and reads its entries.
Status Folder::OpenAndList(int at, const std::string& name, const std::string& hostPath, bool throughLink) {
  if (descriptor_ >= 0) host::Close(descriptor_);
  entries_.clear();
  // A folder that is a link, or that a linked folder leads to, is read but never written in.
  // (Not followed, a link gives ELOOP or, asked for a directory, ENOTDIR.)
  descriptor_ = host::OpenAt(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  linked_ = throughLink;
  if (descriptor_ < 0 && (errno == ELOOP || errno == ENOTDIR)) {
    descriptor_ = host::OpenAt(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    linked_ = true;
  }
  if (descriptor_ < 0) {
    return errno == ENOTDIR ? Status{kPathNotFound} : LastHostError(false, kPathNotFound);
  }
  hostPath_ = hostPath;
  struct stat own {};
  if (host::LookAtOpened(descriptor_, own) != 0) return LastHostError(false, kPathNotFound);
  device_ = own.st_dev;
  mode_ = own.st_mode;  // what is made in it takes its bits: asked once, not for each file
  const int listed = host::List(descriptor_, [&](const char* found, unsigned char type) {
    if (!VisibleHostName(found)) return;
    EntryKind kind = KindOf(type);
    struct stat info {};
    // A file system that does not tell the type in the listing is asked entry by entry.
    if (type == DT_UNKNOWN && host::LookAt(descriptor_, found, info, AT_SYMLINK_NOFOLLOW) == 0) kind = KindOf(info);
    entries_.emplace(UpperName(found), Spelling{found, kind});
  });
  return listed == 0 ? Status{kOk} : DosErrorFromHost(errno, false);
}

void Folder::Forget(const std::string& hostName) {
  const auto [first, last] = entries_.equal_range(UpperName(hostName));
  for (auto at = first; at != last; ++at) {
    if (at->second.hostName == hostName) {
      entries_.erase(at);
      return;
    }
  }
}

std::vector<FolderEntry> Folder::Matching(std::string_view pattern) const {
  std::vector<FolderEntry> found;
  for (const auto& [name, spelling] : entries_) {
    if (MatchesPattern(pattern, spelling.hostName)) found.push_back({name, spelling.hostName, spelling.kind});
  }
  // Host names differ within a folder: the order is total.
  std::sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) {
    const int byName = a.name.compare(b.name);
    return byName != 0 ? byName < 0 : a.hostName < b.hostName;
  });
  return found;
}

std::optional<FolderEntry> Folder::Find(std::string_view dosName) const {
  const auto there = SpellingOf(entries_, dosName);
  if (there == entries_.end()) return std::nullopt;
  return FolderEntry{there->first, there->second.hostName, there->second.kind};
}

// The host path a link in the folder leads to, when that lies inside the folder.
Status Folder::ResolveLink(const std::string& hostName, std::string& target) {
  if (realPath_.empty()) {
    std::unique_ptr<char, decltype(&free)> resolved(realpath(hostPath_.c_str(), nullptr), &free);
    if (!resolved) return LastHostError(false);
    realPath_ = resolved.get();
    if (realPath_.back() != '/') realPath_ += '/';
  }
  std::unique_ptr<char, decltype(&free)> resolved(
      realpath(JoinHostPath(hostPath_, hostName).c_str(), nullptr), &free);
  if (!resolved) return LastHostError(false);
  target = resolved.get();
  return target.starts_with(realPath_) ? Status{kOk} : Status{kAccessDenied};
}

Status Folder::OpenForReading(const FolderEntry& entry, Handle& handle, FileStamp& stamp) {
  if (entry.kind != EntryKind::kFile && entry.kind != EntryKind::kLink) return kAccessDenied;
  return WithCriticalErrors(drive_, false, [&]() -> Status {
    // Never a link where a file was listed; a link only to what it leads to inside the folder, and
    // that itself no link. Without blocking: a pipe put in a file's place is refused, not waited on.
    constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int descriptor = -1;
    if (entry.kind == EntryKind::kLink) {
      std::string target;
      if (const Status status = ResolveLink(entry.hostName, target); status != kOk) return status;
      descriptor = host::OpenAt(host::kHere, target.c_str(), kFlags);
    } else {
      descriptor = host::OpenAt(descriptor_, entry.hostName.c_str(), kFlags);
    }
    if (descriptor < 0) return errno == ELOOP ? Status{kAccessDenied} : LastHostError(false);
    struct stat info {};
    const Status status = host::LookAtOpened(descriptor, info) != 0              ? LastHostError(false)
                          : !S_ISREG(info.st_mode)                         ? Status{kAccessDenied}
                          : LeasesAreLocal() && OpenForWriting(descriptor) ? Status{kSharingViolation}
                                                                           : Status{kOk};
    if (status != kOk) {
      host::Close(descriptor);
      return status;
    }
    stamp = StampFrom(info, entry.kind == EntryKind::kLink);
    return RegisterHandle(descriptor, drive_, true, false, handle);
  });
}

Status Folder::StampOf(Handle handle, FileStamp& stamp) const {
  return WithCriticalErrors(drive_, false, [&]() -> Status {
    struct stat info {};
    if (host::LookAtOpen(handle, info) != 0) return LastHostError(false);
    stamp = StampFrom(info, false);
    return kOk;
  });
}

Status Folder::StillSame(const FolderEntry& entry, const FileStamp& stamp) const {
  struct stat info {};
  return LookAgain(descriptor_, entry, stamp, info);
}

void Folder::CloseAndDelete(std::vector<OpenedFile>& files) {
  std::vector<Handle> handles;
  for (OpenedFile& file : files) {
    handles.push_back(file.handle);
    if (!file.remove) continue;
    struct stat info {};
    file.removed = linked_ ? Status{kAccessDenied} : LookAgain(descriptor_, file.entry, file.stamp, info);
    if (file.removed == kOk && ReadOnly(info)) file.removed = kAccessDenied;
  }
  CloseReadHandles(std::move(handles));
  for (OpenedFile& file : files) {
    if (!file.remove || file.removed != kOk) continue;
    file.removed = WithCriticalErrors(drive_, true, [&]() -> Status {
      if (UnlinkOnceClosed(descriptor_, file.entry.hostName.c_str()) != 0) return DosErrorFromHost(errno, true);
      Forget(file.entry.hostName);
      return kOk;
    });
  }
  DeleteHiddenCopies(files);
}

// A FUSE mount's library hides a file that it takes to be open, instead of deleting it, under the
// name .fuse_hidden<node><count>, and deletes that name when the file is released. A release that
// comes while the renaming is under way (libfuse before 3.15) leaves the hidden file for ever: a whole
// copy of what was deleted. The hidden copies of the files deleted here are found by the node number
// in their name, which is the inode number the mount gave the file, and by the file's size and time;
// a copy of what another workstation deleted has another node, size or time.
void Folder::DeleteHiddenCopies(const std::vector<OpenedFile>& files) {
  std::unordered_map<std::uint32_t, const FileStamp*> deleted;
  for (const OpenedFile& file : files) {
    if (file.remove && file.removed == kOk)
      deleted.emplace(static_cast<std::uint32_t>(file.stamp.inode), &file.stamp);
  }
  if (deleted.empty() || FileSystemType() != FUSE_SUPER_MAGIC) return;
  constexpr std::string_view kHidden = ".fuse_hidden";
  std::vector<std::string> hidden;
  host::List(descriptor_, [&](const char* found, unsigned char) {
    if (std::string_view(found).starts_with(kHidden)) hidden.emplace_back(found);
  });
  for (const std::string& name : hidden) {
    std::uint32_t node = 0;
    if (name.size() != kHidden.size() + 16 ||
        std::from_chars(name.data() + kHidden.size(), name.data() + kHidden.size() + 8, node, 16).ptr !=
            name.data() + kHidden.size() + 8) {
      continue;
    }
    const auto file = deleted.find(node);
    struct stat info {};
    if (file == deleted.end() || host::LookAt(descriptor_, name.c_str(), info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != file->second->size ||
        info.st_mtim.tv_sec != file->second->modifiedSeconds ||
        info.st_mtim.tv_nsec != file->second->modifiedNanoseconds) {
      continue;
    }
    UnlinkOnceClosed(descriptor_, name.c_str());
  }
}

Status Folder::Delete(const FolderEntry& entry) {
  if (linked_ || entry.kind == EntryKind::kDirectory) return kAccessDenied;
  return WithCriticalErrors(drive_, true, [&]() -> Status {
    struct stat info {};
    if (host::LookAt(descriptor_, entry.hostName.c_str(), info, AT_SYMLINK_NOFOLLOW) != 0)
      return LastHostError(false);
    if (S_ISDIR(info.st_mode) || ReadOnly(info)) return kAccessDenied;
    if (UnlinkOnceClosed(descriptor_, entry.hostName.c_str()) != 0) return DosErrorFromHost(errno, true);
    Forget(entry.hostName);
    return kOk;
  });
}

Status Folder::MakeDirectory(std::string_view dosName) {
  if (linked_) return kAccessDenied;
  const std::string hostName = UpperName(dosName);
  if (entries_.contains(hostName)) return kAccessDenied;
  return WithCriticalErrors(drive_, true, [&]() -> Status {
    if (host::MakeFolderAt(descriptor_, hostName.c_str(), 0777) != 0) {
      if (errno != EEXIST) return LastHostError(true, kPathNotFound);
      // Made meanwhile by another program: listed as it is, for the work that follows to find.
      struct stat info {};
      if (host::LookAt(descriptor_, hostName.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0) {
        entries_.emplace(hostName, Spelling{hostName, KindOf(info)});
      }
      return kAccessDenied;
    }
    InheritModeOfFolder(descriptor_, hostName.c_str(), mode_);
    entries_.emplace(hostName, Spelling{hostName, EntryKind::kDirectory});
    return kOk;
  });
}

Status Folder::CanWrite(std::string_view dosName) const {
  if (linked_) return kAccessDenied;
  const auto there = SpellingOf(entries_, dosName);
  if (there == entries_.end()) return kOk;
  if (there->second.kind == EntryKind::kDirectory) return kAccessDenied;
  return RefuseToReplace(descriptor_, there->second.hostName);
}

Status Folder::CreateNew(std::string_view dosName, Handle& handle) {
  if (linked_) return kAccessDenied;
  const std::string hostName = UpperName(dosName);
  if (entries_.contains(hostName)) return kFileExists;
  return WithCriticalErrors(drive_, true, [&]() -> Status {
    const int descriptor = host::OpenAt(descriptor_, hostName.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) return errno == EEXIST ? Status{kFileExists} : LastHostError(true, kPathNotFound);
    InheritModeOfFile(descriptor, mode_);
    entries_.emplace(hostName, Spelling{hostName, EntryKind::kFile});
    return RegisterHandle(descriptor, drive_, false, true, handle);
  });
}

Status Folder::Replace(std::string_view from, std::string_view to) {
  if (linked_) return kAccessDenied;
  const auto source = SpellingOf(entries_, from);
  if (source == entries_.end()) return kFileNotFound;
  const std::string& fromName = source->second.hostName;
  return WithCriticalErrors(drive_, true, [&]() -> Status {
    if (const auto target = SpellingOf(entries_, to); target != entries_.end()) {
      const std::string& toName = target->second.hostName;
      if (target->second.kind == EntryKind::kDirectory) return kAccessDenied;
      if (const Status refused = RefuseToReplace(descriptor_, toName); refused != kOk) return refused;
      if (host::RenameAt(descriptor_, fromName.c_str(), descriptor_, toName.c_str()) != 0)
        return LastHostError(true);
      target->second.kind = EntryKind::kFile;
      if (target != source) entries_.erase(source);
      return kOk;
    }
    const std::string toName = UpperName(to);
    // Where the file system has no rename that refuses to replace, only the listing keeps `to` safe.
    if (RenameWithoutReplacing(device_, descriptor_, fromName, descriptor_, toName) != 0) {
      // Made meanwhile by another program: looked at like one listed.
      if (errno != EEXIST) return LastHostError(true);
      if (const Status refused = RefuseToReplace(descriptor_, toName); refused != kOk) return refused;
      if (host::RenameAt(descriptor_, fromName.c_str(), descriptor_, toName.c_str()) != 0)
        return LastHostError(true);
    }
    // The entry goes over to its new name as it is, with nothing made anew.
    auto entry = entries_.extract(source);
    entry.key() = toName;
    entry.mapped() = Spelling{toName, EntryKind::kFile};
    entries_.insert(std::move(entry));
    return kOk;
  });
}

long Folder::FileSystemType() {
  if (!fileSystemType_) {
    long type = 0;
    fileSystemType_ = host::FileSystemType(descriptor_, type) == 0 ? type : 0;
  }
  return *fileSystemType_;
}

bool Folder::SyncsWhole() {
  return std::find(kSyncedWhole.begin(), kSyncedWhole.end(), FileSystemType()) != kSyncedWhole.end();
}

bool Folder::LeasesAreLocal() {
  return std::find(kLocalLeases.begin(), kLocalLeases.end(), FileSystemType()) != kLocalLeases.end();
}

Status Folder::CloseNew(Handle handle) {
  const Status synced = WithCriticalErrors(drive_, true, [&]() -> Status {
    if (SyncsWhole() || host::Sync(handle) == 0 || errno == EINVAL) return kOk;
    return DosErrorFromHost(errno, true);
  });
  const Status closed = Close(handle);
  return synced != kOk ? synced : closed;
}

Status Folder::CommitNew() {
  if (!SyncsWhole()) return kOk;
  return WithCriticalErrors(drive_, true, [&]() -> Status {
    return host::SyncFileSystem(descriptor_) == 0 ? Status{kOk} : DosErrorFromHost(errno, true);
  });
}

Status Folder::Commit() {
  return WithCriticalErrors(drive_, true, [&]() -> Status {
    if (host::Sync(descriptor_) == 0 || errno == EINVAL) return kOk;
    return DosErrorFromHost(errno, true);
  });
}

}  // namespace platform::dos
