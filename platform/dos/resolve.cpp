#include "platform/dos/resolve.h"

#include <dirent.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/names.h"

namespace platform::dos {
namespace {

// The host directory a drive's root stands for, without a trailing '/' ("" for the host's root).
Status DriveRoot(Byte drive, std::string& root) {
  if (drive == kDriveC) {
    root.clear();
    return kOk;
  }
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

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::string JoinHostPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

namespace {

// The listing of a directory, kept between look-ups: each visible name under its upper-case
// form. It is believed while the directory's modification time is the one it was read at, or the
// one that this process's own last change left; a kept spelling is checked with stat before use.
struct Listing {
  std::string directory;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified {};
  bool current = false;  // checked against the directory by the look-up just before
  std::size_t unusedChanges = 0;  // own changes carried since it last answered a look-up
  std::unordered_map<std::string, std::string> visible;
  std::unordered_set<std::string> twinned;  // names with more than one spelling on the host
};
constexpr std::size_t kKeptListings = 4;
std::deque<Listing> keptListings;  // most recently read first

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

Listing* KeptListing(const std::string& directory) {
  for (Listing& listing : keptListings) {
    if (listing.directory == directory) return &listing;
  }
  return nullptr;
}

// Carrying a listing over an own change costs two stats of its directory; reading it again costs
// about a stat for every few names. One that has only been carried for as long is let go, as when a
// program empties a big directory it never looks for a missing name in again.
bool WorthKeeping(const Listing& listing) { return listing.unusedChanges <= 8 + listing.visible.size() / 8; }

void Keep(Listing& listing, const char* hostName) {
  auto [place, added] = listing.visible.try_emplace(UpperName(hostName), hostName);
  if (added) return;
  listing.twinned.insert(place->first);
  if (place->second.compare(hostName) > 0) place->second = hostName;
}

Status ReadListing(const std::string& directory, Listing& listing) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return DosErrorFromHost(errno, false);
  errno = 0;
  while (const dirent* found = readdir(dir.get())) {
    if (VisibleHostName(found->d_name)) Keep(listing, found->d_name);
  }
  return errno == 0 ? Status{kOk} : DosErrorFromHost(errno, false);
}

// After the layer's own change in a kept directory: the listing stays believed only when the
// look-up just before found it current, and then takes the directory's new modification time (so
// the two changes of a rename within one directory both keep it).
void TakeOwnChange(Listing& listing, bool believable) {
  struct stat directoryInfo {};
  ++listing.unusedChanges;
  if (believable && listing.current && stat(listing.directory.c_str(), &directoryInfo) == 0) {
    listing.modified = directoryInfo.st_mtim;
  } else {
    listing.modified = {};
    listing.current = false;
  }
}

}  // namespace

Status LookUpName(const std::string& directory, std::string_view dosName, std::string& hostName,
                  struct stat& info, bool lastComponent, const struct stat* knownDirectoryInfo) {
  struct stat directoryInfo {};
  // stat of the directory once, from the caller when it has just asked
  auto statDirectory = [&]() {
    if (knownDirectoryInfo == nullptr) return stat(directory.c_str(), &directoryInfo) == 0;
    directoryInfo = *knownDirectoryInfo;
    knownDirectoryInfo = nullptr;
    return true;
  };
  Listing* kept = KeptListing(directory);
  if (kept != nullptr && !WorthKeeping(*kept)) {
    std::erase_if(keptListings, [&](const Listing& l) { return &l == kept; });
    kept = nullptr;
  }
  if (kept != nullptr && !lastComponent) kept->current = false;  // no removal follows unchecked
  if (kept != nullptr && lastComponent) {
    if (!statDirectory()) return DosErrorFromHost(errno, false);
    if (kept->device != directoryInfo.st_dev || kept->inode != directoryInfo.st_ino) {
      std::erase_if(keptListings, [&](const Listing& l) { return &l == kept; });
      kept = nullptr;
    } else {
      kept->current = SameTime(kept->modified, directoryInfo.st_mtim);
    }
  }
  const std::string upper = UpperName(dosName);
  if (stat(JoinHostPath(directory, upper).c_str(), &info) == 0) {
    hostName = upper;
    return kOk;
  }
  if (errno == ENOTDIR) return kPathNotFound;
  if (errno != ENOENT) return DosErrorFromHost(errno, false);
  if (std::none_of(upper.begin(), upper.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return kFileNotFound;  // no letters: no other spelling exists
  }
  if (kept != nullptr && !lastComponent) {
    if (!statDirectory()) return DosErrorFromHost(errno, false);
    kept->current = kept->device == directoryInfo.st_dev && kept->inode == directoryInfo.st_ino &&
                    SameTime(kept->modified, directoryInfo.st_mtim);
  }
  if (kept != nullptr && kept->current) {
    kept->unusedChanges = 0;
    const auto found = kept->visible.find(upper);
    if (found == kept->visible.end()) return kFileNotFound;
    if (stat(JoinHostPath(directory, found->second).c_str(), &info) == 0) {
      hostName = found->second;
      return kOk;
    }
  }
  if (kept == nullptr && !statDirectory()) return DosErrorFromHost(errno, false);

  Listing listing;
  listing.directory = directory;
  listing.device = directoryInfo.st_dev;
  listing.inode = directoryInfo.st_ino;
  listing.modified = directoryInfo.st_mtim;  // taken before the reading: a change meanwhile shows
  listing.current = true;
  if (const Status status = ReadListing(directory, listing); status != kOk) return status;
  const auto found = listing.visible.find(upper);
  Status status = kFileNotFound;
  if (found != listing.visible.end()) {
    if (stat(JoinHostPath(directory, found->second).c_str(), &info) == 0) {
      hostName = found->second;
      status = kOk;
    } else if (errno != ENOENT) {
      status = DosErrorFromHost(errno, false);
    }
  }
  std::erase_if(keptListings, [&](const Listing& l) { return l.directory == directory; });
  if (keptListings.size() == kKeptListings) keptListings.pop_back();
  keptListings.push_front(std::move(listing));
  return status;
}

void NoteMade(const std::string& directory, const std::string& hostName) {
  Listing* kept = KeptListing(directory);
  if (kept == nullptr) return;
  Keep(*kept, hostName.c_str());
  TakeOwnChange(*kept, true);
}

void NoteRemoved(const std::string& directory, const std::string& hostName) {
  Listing* kept = KeptListing(directory);
  if (kept == nullptr) return;
  const std::string upper = UpperName(hostName);
  kept->visible.erase(upper);
  // A case twin of the name comes to light now: the directory must be read again to see which.
  TakeOwnChange(*kept, !kept->twinned.contains(upper));
}

void NoteMoved(const std::string& fromDirectory, const std::string& fromName, const std::string& toDirectory,
               const std::string& toName) {
  if (fromDirectory != toDirectory) {
    NoteRemoved(fromDirectory, fromName);
    NoteMade(toDirectory, toName);
    return;
  }
  // Both changes in one directory: its new modification time is asked once.
  Listing* kept = KeptListing(fromDirectory);
  if (kept == nullptr) return;
  const std::string upper = UpperName(fromName);
  kept->visible.erase(upper);
  Keep(*kept, toName.c_str());
  TakeOwnChange(*kept, !kept->twinned.contains(upper));
}

Status ResolveLocation(std::string_view dosPath, HostLocation& location, const HostLocation* beside) {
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
  if (!components.empty() && !IsDot(components.back())) {
    location.last = std::move(components.back());
    location.mustBeDirectory = parsed.trailingSeparator;
    components.pop_back();
  }
  location.absolute = parsed.absolute;
  if (beside != nullptr && beside->drive == parsed.drive && beside->absolute == parsed.absolute &&
      beside->spelledDirectory == components) {
    location.directory = beside->directory;
    location.directoryKnown = beside->directoryKnown;
    location.directoryInfo = beside->directoryInfo;
    location.spelledDirectory = std::move(components);
    return kOk;
  }
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (below.empty() && root == ".") {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current) == nullptr) return kPathNotFound;
        root.clear();
        below = SplitHostPath(current);
      }
      if (below.empty()) return kPathNotFound;
      below.pop_back();
      location.directoryKnown = false;
      continue;
    }
    if (HasWildcards(component)) return kPathNotFound;
    std::string hostName;
    const Status status = LookUpName(HostPathOf(root, below), component, hostName, location.directoryInfo, false);
    if (status == kFileNotFound || (status == kOk && !S_ISDIR(location.directoryInfo.st_mode))) return kPathNotFound;
    if (status != kOk) return status;
    below.push_back(std::move(hostName));
    location.directoryKnown = true;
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
  if (location.last.empty()) {  // the directory itself
    entry.path = location.directory;
    if (stat(entry.path.c_str(), &entry.info) != 0) return DosErrorFromHost(errno, false);
    entry.exists = true;
    return kOk;
  }
  if (HasWildcards(location.last)) return kFileNotFound;
  if (SameName(std::string_view(location.last).substr(0, location.last.find('.')), "NUL")) {
    entry.nullDevice = true;
    entry.exists = true;
    entry.name = UpperName(location.last);
    entry.path = "/dev/null";
    return stat(entry.path.c_str(), &entry.info) == 0 ? Status{kOk} : LastHostError(false);
  }
  const Status status = LookUpName(location.directory, location.last, entry.name, entry.info, removing,
                                   location.directoryKnown ? &location.directoryInfo : nullptr);
  if (status == kFileNotFound) {
    if (location.mustBeDirectory) return kPathNotFound;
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

Byte DosAttributes(const std::string& hostPath, std::string_view hostName, const struct stat& info) {
  Byte attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= kDirectory;
  } else if (S_ISREG(info.st_mode)) {
    attributes |= kArchive;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
  } else {
    attributes |= kSystem;
  }
  if (!hostName.empty() && hostName.front() == '.') attributes |= kHidden;
  // File servers keep the DOS attributes as a text "0x..." (or a record that starts with it).
  char kept[64];
  const ssize_t length = getxattr(hostPath.c_str(), "user.DOSATTRIB", kept, sizeof kept - 1);
  if (length > 2 && kept[0] == '0' && (kept[1] == 'x' || kept[1] == 'X')) {
    kept[length] = '\0';
    const unsigned long bits = std::strtoul(kept + 2, nullptr, 16);
    attributes |= static_cast<Byte>(bits & (kHidden | kSystem));
  }
  return attributes;
}

}  // namespace platform::dos
