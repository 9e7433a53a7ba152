/*
 * Turns a DOS path into a host path in two steps: the directory part is walked one component at a
 * time, then the last name is looked up in the directory found. Names are looked up through one
 * process-wide listing cache, which finds the host's spelling where the case differs. The Note
 * functions tell that cache of the layer's own changes and belong after the change on the host,
 * since the directory's new modification time is read then. A location from the first step can
 * serve as `beside` for another path in the same directory, which spares the walk.
 */
#include "platform/dos/resolve.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host_path.h"
#include "platform/dos/listing_cache.h"
#include "platform/dos/names.h"

namespace platform::dos {
namespace {

// The host directory a drive's root stands for, without a trailing '/' ("" for the host's root).
Status DriveRoot(Byte drive, std::string& root) {
  if (drive == kDriveC) {
    root.clear();
    return kOk;
  }
  // Drive 3 gives 'A' + 3 = 'D' and so BLG_DRIVE_D; a value that is unset, empty or not an
  // absolute path means there is no such drive.
  const char variable[] = {'B', 'L', 'G', '_', 'D', 'R', 'I', 'V', 'E', '_', static_cast<char>('A' + drive), '\0'};
  const char* mapped = std::getenv(variable);
  if (mapped == nullptr || mapped[0] != '/') return kInvalidDrive;
  root = mapped;
  while (!root.empty() && root.back() == '/') root.pop_back();
  return kOk;
}

std::vector<std::string> SplitHostPath(const char* path) {
  std::vector<std::string> components;
  std::string component;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/') {
      if (!component.empty()) components.push_back(std::move(component));
      component.clear();
    } else {
      component += *c;
    }
  }
  if (!component.empty()) components.push_back(std::move(component));
  return components;
}

std::string HostPathOf(const std::string& root, const std::vector<std::string>& below) {
  std::string path = root;
  for (const std::string& component : below) path += '/' + component;
  return path.empty() ? "/" : path;
}

bool IsDot(std::string_view component) { return component == "." || component == ".."; }

ListingCache& Listings() {
  static ListingCache cache;
  return cache;
}

}  // namespace

Status LookUpName(const std::string& directory, std::string_view dosName, std::string& hostName,
                  struct stat& info, bool lastComponent, const struct stat* directoryInfo) {
  return Listings().LookUp(directory, dosName, hostName, info, lastComponent, directoryInfo);
}

void NoteMade(const std::string& directory, const std::string& hostName) {
  Listings().NoteMade(directory, hostName);
}

void NoteRemoved(const std::string& directory, const std::string& hostName) {
  Listings().NoteRemoved(directory, hostName);
}

void NoteMoved(const std::string& fromDirectory, const std::string& fromName, const std::string& toDirectory,
               const std::string& toName) {
  Listings().NoteMoved(fromDirectory, fromName, toDirectory, toName);
}

Status ResolveLocation(std::string_view dosPath, HostLocation& location, const HostLocation* beside) {
  DosPath parsed;
  if (const Status status = ParseDosPath(dosPath, parsed); status != kOk) return status;
  std::string root;
  if (const Status status = DriveRoot(parsed.drive, root); status != kOk) return status;
  // A relative name on C: stays relative to the current directory on the host, which spares the
  // host walking the whole path each time, until a '..' needs the directories above it.
  std::vector<std::string> below;
  // Other drives have no current directory here: "D:A" starts at D's root just as "D:\A" does.
  if (!parsed.absolute && parsed.drive == kDriveC) root.assign(1, '.');
  // Cleared before `beside` is read, so `beside` must not point to this same object.
  location = HostLocation{};
  location.drive = parsed.drive;
  std::vector<std::string>& components = parsed.components;
  // A final '.' or '..' stays in the walk and leaves `last` empty, which ResolveEntryAt takes as
  // the directory itself.
  if (!components.empty() && !IsDot(components.back())) {
    location.last = std::move(components.back());
    location.mustBeDirectory = parsed.trailingSeparator;
    components.pop_back();
  }
  location.absolute = parsed.absolute;
  // Spellings are compared exactly, so a difference in case only costs a fresh walk. On a match
  // the host is not asked again: what `beside` holds must still be true.
  if (beside != nullptr && beside->drive == parsed.drive && beside->absolute == parsed.absolute &&
      beside->spelledDirectory == components) {
    location.directory = beside->directory;
    location.directoryKnown = beside->directoryKnown;
    location.directoryInfo = beside->directoryInfo;
    location.spelledDirectory = std::move(components);
    location.throughLink = beside->throughLink;
    return kOk;
  }
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // Nothing is left to drop from ".", so the walk goes over to the absolute path: in /home/u,
      // "..\X" starts from home, u and drops u.
      if (below.empty() && root == ".") {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current) == nullptr) return kPathNotFound;
        root.clear();
        below = SplitHostPath(current);
      }
      if (below.empty()) return kPathNotFound;
      below.pop_back();
      // directoryInfo still describes the directory just left and must not pass for this one's.
      location.directoryKnown = false;
      continue;
    }
    if (HasWildcards(component)) return kPathNotFound;
    std::string hostName;
    const Status status = LookUpName(HostPathOf(root, below), component, hostName, location.directoryInfo, false);
    // A directory missing on the way is 3 (path not found); file not found is kept for the last
    // name.
    if (status == kFileNotFound || (status == kOk && !S_ISDIR(location.directoryInfo.st_mode))) return kPathNotFound;
    if (status != kOk) return status;
    below.push_back(std::move(hostName));
    location.directoryKnown = true;
    struct stat own {};
    // The look-up's stat follows links, so it takes lstat to see one. Once set, the mark stays
    // even if a later '..' leaves the link again.
    if (!location.throughLink && lstat(HostPathOf(root, below).c_str(), &own) == 0 && S_ISLNK(own.st_mode)) {
      location.throughLink = true;
    }
  }
  location.directory = HostPathOf(root, below);
  location.spelledDirectory = std::move(components);
  return kOk;
}

Status ResolveEntry(std::string_view dosPath, HostEntry& entry, bool removing) {
  HostLocation location;
  if (const Status status = ResolveLocation(dosPath, location); status != kOk) return status;
  return ResolveEntryAt(location, entry, removing);
}

Status ResolveEntryAt(const HostLocation& location, HostEntry& entry, bool removing) {
  entry = HostEntry{};
  entry.drive = location.drive;
  entry.directory = location.directory;
  entry.throughLink = location.throughLink;
  if (location.last.empty()) {  // the directory itself
    entry.path = location.directory;
    if (stat(entry.path.c_str(), &entry.info) != 0) return DosErrorFromHost(errno, false);
    entry.exists = true;
    return kOk;
  }
  if (HasWildcards(location.last)) return kFileNotFound;
  // The device answers in whatever directory the path names and with any extension: "nul.txt" is
  // cut to "nul".
  if (SameName(std::string_view(location.last).substr(0, location.last.find('.')), "NUL")) {
    entry.nullDevice = true;
    entry.exists = true;
    entry.name = UpperName(location.last);
    entry.path = "/dev/null";
    return stat(entry.path.c_str(), &entry.info) == 0 ? Status{kOk} : LastHostError(false);
  }
  // `removing` stands as lastComponent: the cache then checks its listing against the directory
  // even when the upper-case name is found at once, without which NoteRemoved could not keep the
  // listing.
  const Status status = LookUpName(location.directory, location.last, entry.name, entry.info, removing,
                                   location.directoryKnown ? &location.directoryInfo : nullptr);
  if (status == kFileNotFound) {
    if (location.mustBeDirectory) return kPathNotFound;
    // Not an error: the answer is kOk with `exists` false, and the path is the one a new entry of
    // that name would get.
    entry.name = UpperName(location.last);
  } else if (status != kOk) {
    return status;
  } else {
    if (location.mustBeDirectory && !S_ISDIR(entry.info.st_mode)) return kPathNotFound;
    entry.exists = true;
  }
  entry.path = JoinHostPath(location.directory, entry.name);
  return kOk;
}

}  // namespace platform::dos
