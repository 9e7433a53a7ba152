/*
 * Keeps one process-wide table of opened directories, so that a path or a DOS name already reached
 * costs a map lookup instead of a host call. RootFolder and FolderIn look in the table by host
 * path first and open and remember the folder on a miss. KeepFolderName adds a second index by
 * parent and DOS name, which KeptFolderIn reads. Callers get plain pointers into the table:
 * ForgetFolder leaves them valid, ForgetFolders ends them all.
 */
#include "platform/dos/folders.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <utility>

#include "platform/dos/errors.h"
#include "platform/dos/host.h"
#include "platform/dos/host_path.h"
#include "platform/dos/names.h"

namespace platform::dos {
namespace {

// Kept by their host path; a deque, so that a folder handed out stays where it is.
struct Kept {
  std::deque<HostFolder> folders;
  std::map<std::string, const HostFolder*, std::less<>> byPath;
  // The parent's address is part of the key, so the same DOS name under two parents gives two
  // entries.
  std::map<std::pair<const HostFolder*, std::string>, const HostFolder*> byDosName;
};

Kept& Folders() {
  static Kept kept;
  return kept;
}

const HostFolder* Find(const std::string& path) {
  const auto found = Folders().byPath.find(path);
  return found == Folders().byPath.end() ? nullptr : found->second;
}

const HostFolder* Remember(HostFolder folder) {
  Kept& kept = Folders();
  kept.folders.push_back(std::move(folder));
  const HostFolder* remembered = &kept.folders.back();
  // emplace would leave an older entry of the same path in place, so callers come here only after
  // Find has missed.
  kept.byPath.emplace(remembered->path, remembered);
  return remembered;
}

// Opens the folder without following a link at its own name; a link is followed, and marked.
Status OpenFolder(int at, const std::string& name, const std::string& path, bool throughLink,
                  const HostFolder*& folder, bool followed = false) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  int descriptor = host::OpenAt(at, name.c_str(), kFlags | (followed ? 0 : O_NOFOLLOW));
  // A link opened with O_NOFOLLOW is no directory.
  if (descriptor < 0 && !followed && (errno == ENOTDIR || errno == ELOOP)) {
    // A plain file also gives ENOTDIR above; it fails here again with the same error and ends as
    // path not found.
    descriptor = host::OpenAt(at, name.c_str(), kFlags);
    throughLink = true;
  }
  if (descriptor < 0) return errno == ENOTDIR ? Status{kPathNotFound} : LastHostError(false, kPathNotFound);
  struct stat info {};
  if (host::LookAtOpened(descriptor, info) != 0) {
    // Taken before the close, which may overwrite errno.
    const Status status = LastHostError(false, kPathNotFound);
    host::Close(descriptor);
    return status;
  }
  folder = Remember(HostFolder{descriptor, path, throughLink, info.st_mode});
  return kOk;
}

}  // namespace

Status RootFolder(const std::string& path, const HostFolder*& folder) {
  // A miss leaves `folder` null, and it stays null if the opening then fails.
  if ((folder = Find(path)) != nullptr) return kOk;
  if (path == ".") {
    struct stat info {};
    if (host::LookUp(host::kHere, ".", info) != 0) return LastHostError(false, kPathNotFound);
    folder = Remember(HostFolder{host::kHere, path, false, info.st_mode});
    return kOk;
  }
  // Followed from the start, so a root that is itself a link is not marked throughLink, nor are
  // the folders below it on that account.
  return OpenFolder(host::kHere, path, path, false, folder, true);
}

Status FolderIn(const HostFolder& parent, const std::string& hostName, const HostFolder*& folder) {
  const std::string path = JoinHostPath(parent.path, hostName);
  if ((folder = Find(path)) != nullptr) return kOk;
  return OpenFolder(parent.descriptor, hostName, path, parent.throughLink, folder);
}

const HostFolder* KeptFolderIn(const HostFolder& parent, std::string_view dosName) {
  const auto found = Folders().byDosName.find({&parent, UpperName(dosName)});
  return found == Folders().byDosName.end() ? nullptr : found->second;
}

void KeepFolderName(const HostFolder& parent, std::string_view dosName, const HostFolder& folder) {
  Folders().byDosName[{&parent, UpperName(dosName)}] = &folder;
}

int LookAtFolder(const HostFolder& folder, struct stat& info) {
  return folder.descriptor == host::kHere ? host::LookAt(host::kHere, ".", info)
                                          : host::LookAtOpen(folder.descriptor, info);
}

bool FolderGone(const HostFolder& folder) {
  if (folder.descriptor == host::kHere) return false;
  struct stat info {};
  // A removed directory still answers through an open handle, but with a link count of 0.
  return host::LookAtOpen(folder.descriptor, info) != 0 || info.st_nlink == 0;
}

void ForgetFolder(const HostFolder& parent, const std::string& hostName) {
  // It and the folders below it: their paths no longer lead to them. Their handles stay open until
  // the disk is reset, since a caller may still hold one.
  const std::string path = JoinHostPath(parent.path, hostName);
  Kept& kept = Folders();
  std::erase_if(kept.byPath, [&](const auto& entry) {
    const std::string& below = entry.first;
    // The slash keeps siblings apart: forgetting "./SYS" drops "./SYS/A" but not "./SYSTEM".
    return below == path || (below.starts_with(path) && below[path.size()] == '/');
  });
  // Runs after byPath has been thinned: a DOS name goes when no path leads to its folder any more.
  std::erase_if(kept.byDosName, [&](const auto& entry) {
    return std::none_of(kept.byPath.begin(), kept.byPath.end(),
                        [&](const auto& byPath) { return byPath.second == entry.second; });
  });
}

void ForgetFolders() {
  Kept& kept = Folders();
  for (const HostFolder& folder : kept.folders) {
    if (folder.descriptor != host::kHere) host::Close(folder.descriptor);
  }
  kept.byDosName.clear();
  kept.byPath.clear();
  kept.folders.clear();
}

}  // namespace platform::dos
