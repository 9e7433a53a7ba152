/*
 * Walks a DOS path down the host's directories to the folder that holds its last component, then
 * looks that component up. ResolveLocation picks the drive's root and steps through SubFolder,
 * which prefers folders kept from earlier calls; ResolveEntryAt then asks the process's one
 * listing cache about the last name. The Note functions report this layer's own changes to that
 * cache, and a removal or move also drops the kept folder. Each walk records its progress in
 * `lastReached`, from which AfreshIfFolderGone decides whether a failure deserves a second run.
 */
#include "platform/dos/resolve.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host.h"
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
  // The letter is computed from the drive number: 3 gives 'D', hence BLG_DRIVE_D.
  const char variable[] = {'B', 'L', 'G', '_', 'D', 'R', 'I', 'V', 'E', '_', static_cast<char>('A' + drive), '\0'};
  const char* mapped = std::getenv(variable);
  if (mapped == nullptr || mapped[0] != '/') return kInvalidDrive;
  // "/srv/shared/" becomes "/srv/shared", and "/" becomes empty, so HostPathOf can add '/' before
  // each component without doubling it.
  root = mapped;
  while (!root.empty() && root.back() == '/') root.pop_back();
  return kOk;
}

// Empty components are dropped: "/srv//data/" gives "srv" and "data", and "/" gives none.
std::vector<std::string> SplitHostPath(const char* path) {
  std::vector<std::string> components;
  std::string component;
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '/') {
      if (!component.empty()) components.push_back(std::move(component));
      // A moved-from string has unspecified contents, so it is emptied before the next component
      // is gathered.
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
  // An empty root with nothing below it is the host's "/"; the root "." stays "." and gives
  // "./SUB" with one component.
  return path.empty() ? "/" : path;
}

bool IsDot(std::string_view component) { return component == "." || component == ".."; }

// The folder the last resolution reached or stopped in, for AfreshIfFolderGone.
const HostFolder* lastReached = nullptr;

ListingCache& Listings() {
  static ListingCache cache;
  return cache;
}

// The folder a DOS name names in `parent`, found case-blind: kept from before, or looked up and opened.
Status SubFolder(const HostFolder& parent, const std::string& dosName, const HostFolder*& folder,
                 std::string& hostName) {
  if ((folder = KeptFolderIn(parent, dosName)) != nullptr) {
    // The caller rebuilds paths from host spellings, so the spelling is taken from the end of the
    // kept folder's path, not from `dosName`.
    hostName = folder->path.substr(folder->path.rfind('/') + 1);
    return kOk;
  }
  // Opened by the name DOS makes, which is the spelling DOS sees where it is there: one look-up.
  hostName = UpperName(dosName);
  Status status = FolderIn(parent, hostName, folder);
  if (status == kFileNotFound || status == kPathNotFound) {
    struct stat info {};
    status = LookUpName(parent, dosName, hostName, info);
    // A file standing where a directory is needed counts as a missing path; other errors of the
    // look-up pass through unchanged.
    if (status == kFileNotFound || (status == kOk && !S_ISDIR(info.st_mode))) return kPathNotFound;
    if (status == kOk) status = FolderIn(parent, hostName, folder);
  }
  if (status != kOk) return status;
  // Filed under the name as the caller spelled it, so the same spelling is answered by
  // KeptFolderIn next time, whatever the host's case.
  KeepFolderName(parent, dosName, *folder);
  return kOk;
}

}  // namespace

Status LookUpName(const HostFolder& folder, std::string_view dosName, std::string& hostName, struct stat& info,
                  bool lastComponent) {
  return Listings().LookUp(folder, dosName, hostName, info, lastComponent);
}

Status LookUpOtherSpelling(const HostFolder& folder, std::string_view dosName, std::string& hostName,
                           struct stat& info) {
  return Listings().LookUp(folder, dosName, hostName, info, false, true);
}

Status SpellingToTry(const HostFolder& folder, std::string_view dosName, std::string& hostName) {
  return Listings().SpellingToTry(folder, dosName, hostName);
}

Status BeforeMaking(const HostFolder& folder) { return Listings().BeforeMaking(folder); }

Status MadeBesideTwin(const HostFolder& folder, const std::string& hostName, bool& twin) {
  return Listings().MadeBesideTwin(folder, hostName, twin);
}

void NoteMade(const HostFolder& folder, const std::string& hostName) { Listings().NoteMade(folder, hostName); }

void NoteRemoved(const HostFolder& folder, const std::string& hostName) {
  Listings().NoteRemoved(folder, hostName);
  ForgetFolder(folder, hostName);
}

// Only the old name's kept folder is dropped; the listing cache is told of both ends.
void NoteMoved(const HostFolder& from, const std::string& fromName, const HostFolder& to, const std::string& toName) {
  Listings().NoteMoved(from, fromName, to, toName);
  ForgetFolder(from, fromName);
}

void ResetDisk() {
  Listings().Clear();
  ForgetFolders();
}

// `service` may run twice, so it must set its outputs anew on each run. The second result is
// final, even if it is again a failure.
Status AfreshIfFolderGone(const std::function<Status()>& service) {
  // Cleared first, so that a service failing before it reaches a folder is not judged by one an
  // earlier call left here.
  lastReached = nullptr;
  const Status status = service();
  if (status != kFileNotFound && status != kPathNotFound && status != kNoMoreFiles) return status;
  if (lastReached == nullptr || !FolderGone(*lastReached)) return status;
  ResetDisk();
  return service();
}

Status ResolveLocation(std::string_view dosPath, HostLocation& location) {
  DosPath parsed;
  if (const Status status = ParseDosPath(dosPath, parsed); status != kOk) return status;
  std::string root;
  if (const Status status = DriveRoot(parsed.drive, root); status != kOk) return status;
  // A relative name on C: stays relative to the current directory on the host, which spares the
  // host walking the whole path each time, until a '..' needs the directories above it.
  std::vector<std::string> below;
  if (!parsed.absolute && parsed.drive == kDriveC) root.assign(1, '.');
  location = HostLocation{};
  location.drive = parsed.drive;
  std::vector<std::string>& components = parsed.components;
  // A final '.' or '..' stays among the components to be walked, so "SUB\.." ends with `last`
  // empty and `folder` as the result, while "SUB\FILE.TXT" leaves only SUB to walk.
  if (!components.empty() && !IsDot(components.back())) {
    location.last = std::move(components.back());
    location.mustBeDirectory = parsed.trailingSeparator;
    components.pop_back();
  }
  const HostFolder* folder = nullptr;
  if (const Status status = RootFolder(HostPathOf(root, below), folder); status != kOk) return status;
  lastReached = folder;
  std::vector<const HostFolder*> walked;  // the folders of `below`, each in the one before
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // "." has no components to take away, so the first '..' swaps it for the absolute path: in
      // /srv/work, `below` becomes "srv", "work", and removing one leaves /srv.
      if (below.empty() && root == ".") {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current) == nullptr) return kPathNotFound;
        root.clear();
        below = SplitHostPath(current);
        // `walked` must stay as long as `below`, since both are popped together; nullptr marks a
        // directory that has not been opened by this walk.
        walked.assign(below.size(), nullptr);
      }
      // Nothing is left to remove: the walk already stands at the drive's root.
      if (below.empty()) return kPathNotFound;
      below.pop_back();
      walked.pop_back();
      folder = walked.empty() || walked.back() == nullptr ? nullptr : walked.back();
      if (folder == nullptr) {
        // The directory above was not opened on the way down, so it is opened by its full path.
        if (const Status status = RootFolder(HostPathOf(root, below), folder); status != kOk) return status;
      }
      continue;
    }
    if (HasWildcards(component)) return kPathNotFound;
    std::string hostName;
    // The parent reference is bound to the folder object before the call, so SubFolder may
    // overwrite the pointer `folder` meanwhile. On failure `lastReached` still names the parent,
    // the folder in which the search stopped.
    if (const Status status = SubFolder(*folder, component, folder, hostName); status != kOk) return status;
    lastReached = folder;
    below.push_back(std::move(hostName));
    walked.push_back(folder);
  }
  location.folder = folder;
  return kOk;
}

// Only the part before the first dot counts: "nul.tar.gz" is compared as "nul". Without a dot,
// `find` gives npos and the whole name is taken.
bool NamesNullDevice(std::string_view name) { return SameName(name.substr(0, name.find('.')), "NUL"); }

bool NamesOneFile(const HostLocation& location) {
  return !location.last.empty() && !location.mustBeDirectory && !HasWildcards(location.last) &&
         !NamesNullDevice(location.last);
}

Status ResolveEntry(std::string_view dosPath, HostEntry& entry, bool removing) {
  HostLocation location;
  if (const Status status = ResolveLocation(dosPath, location); status != kOk) return status;
  return ResolveEntryAt(location, entry, removing);
}

Status ResolveEntryAt(const HostLocation& location, HostEntry& entry, bool removing) {
  entry = HostEntry{};
  entry.drive = location.drive;
  entry.folder = location.folder;
  if (location.last.empty()) {  // the directory itself
    entry.path = location.folder->path;
    if (LookAtFolder(*location.folder, entry.info) != 0) return DosErrorFromHost(errno, false);
    entry.exists = true;
    return kOk;
  }
  if (HasWildcards(location.last)) return kFileNotFound;
  if (NamesNullDevice(location.last)) {
    entry.nullDevice = true;
    entry.exists = true;
    entry.name = UpperName(location.last);
    entry.path = "/dev/null";
    // The entry is marked as existing, so `info` has to be filled from the host's null device.
    return host::LookAt(host::kHere, entry.path.c_str(), entry.info) == 0 ? Status{kOk} : LastHostError(false);
  }
  const Status status = LookUpName(*location.folder, location.last, entry.name, entry.info, removing);
  if (status == kFileNotFound) {
    // A missing last name is normally no error, since the caller may be about to make it, but
    // "NEW\" asks for a directory that must be there already.
    if (location.mustBeDirectory) return kPathNotFound;
    // The look-up gave no host spelling, so the entry gets the upper-case one under which it would
    // be made.
    entry.name = UpperName(location.last);
  } else if (status != kOk) {
    return status;
  } else {
    if (location.mustBeDirectory && !S_ISDIR(entry.info.st_mode)) return kPathNotFound;
    entry.exists = true;
  }
  entry.path = JoinHostPath(location.folder->path, entry.name);
  return kOk;
}

}  // namespace platform::dos
