/*
 * Turns a DOS path into a host path by walking its components down from a drive's host directory
 * and matching each name without regard to case. ResolveEntry has ResolveLocation find the
 * directory, then looks up the last name itself; both go through LookUpName. The look-ups share
 * keptListings, a small store of big directories' names that saves reading them again. Code that
 * creates or removes a name reports it afterwards through NoteMade or NoteRemoved, so that the
 * store does not go on denying a name that exists.
 */
#include "platform/dos_resolve.h"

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
#include <vector>

#include "platform/dos.h"
#include "platform/dos_errors.h"
#include "platform/dos_names.h"

namespace platform::dos {
namespace {

// The host directory a drive's root stands for, without a trailing '/' ("" for the host's root).
Status DriveRoot(Byte drive, std::string& root) {
  if (drive == kDriveC) {
    root.clear();
    return kOk;
  }
  // The letter is counted from A, so drive 3 reads BLG_DRIVE_D. An unset variable or a value that
  // is not an absolute path makes the drive invalid.
  const char variable[] = {'B', 'L', 'G', '_', 'D', 'R', 'I', 'V', 'E', '_', static_cast<char>('A' + drive), '\0'};
  const char* mapped = std::getenv(variable);
  if (mapped == nullptr || mapped[0] != '/') return kInvalidDrive;
  // Trailing slashes go because HostPathOf puts one before each component: "/srv/d/" becomes
  // "/srv/d", and "/" becomes "", the host's root.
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
      // A moved-from string has no guaranteed content, so it is emptied before the next component
      // is gathered.
      component.clear();
    } else {
      component += *c;
    }
  }
  if (!component.empty()) components.push_back(std::move(component));
  return components;
}

// An empty root with nothing below it gives "/", while "/srv/d" with {"A", "b"} gives
// "/srv/d/A/b".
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

// The listing of a big directory, kept between look-ups: each visible name under its upper-case
// form. A kept spelling is always checked with stat before it is used; that a name is missing is
// believed only while the directory's modification time is the one the listing was taken at (or
// that this process's own change left).
struct Listing {
  std::string directory;
  dev_t device = 0;
  ino_t inode = 0;
  struct timespec modified {};
  bool current = false;  // checked against the directory by the last look-up
  std::unordered_map<std::string, std::string> visible;
};
constexpr std::size_t kKeptEntries = 200;  // smaller directories are read afresh every time
constexpr std::size_t kKeptListings = 4;
std::deque<Listing> keptListings;  // most recently read first

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Matches the exact path text. The pointer holds only until keptListings is changed, so LookUpName
// must not use it once it has begun replacing a listing.
Listing* KeptListing(const std::string& directory) {
  for (Listing& listing : keptListings) {
    if (listing.directory == directory) return &listing;
  }
  return nullptr;
}

Status ReadListing(const std::string& directory, Listing& listing) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return DosErrorFromHost(errno, false);
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells the
  // two apart.
  errno = 0;
  while (const dirent* found = readdir(dir.get())) {
    if (!VisibleHostName(found->d_name)) continue;
    auto [place, added] = listing.visible.try_emplace(UpperName(found->d_name), found->d_name);
    // Of names that differ only in case the smallest in byte order is kept, whatever order readdir
    // gives: "Readme" wins over "readme".
    if (!added && place->second.compare(found->d_name) > 0) place->second = found->d_name;
  }
  return errno == 0 ? Status{kOk} : DosErrorFromHost(errno, false);
}

}  // namespace

// Tries the cheapest way first: the upper-case spelling, then a kept spelling, then a reading of
// the whole directory. hostName is set only when kOk is returned.
Status LookUpName(const std::string& directory, std::string_view dosName, std::string& hostName,
                  struct stat& info) {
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
  // A spelling kept from an earlier reading is good when it is still there.
  Listing* kept = KeptListing(directory);
  if (kept != nullptr) {
    const auto found = kept->visible.find(upper);
    if (found != kept->visible.end() && stat(JoinHostPath(directory, found->second).c_str(), &info) == 0) {
      hostName = found->second;
      return kOk;
    }
  }
  struct stat directoryInfo {};
  if (stat(directory.c_str(), &directoryInfo) != 0) return DosErrorFromHost(errno, false);
  // Device and inode show whether the path still names the same directory, and the time whether
  // its entries changed. A name that is listed but failed its stat above also leads to a new
  // reading.
  if (kept != nullptr && kept->device == directoryInfo.st_dev && kept->inode == directoryInfo.st_ino &&
      SameTime(kept->modified, directoryInfo.st_mtim) && !kept->visible.contains(upper)) {
    // Lets a NoteMade that follows take over the directory's new time instead of distrusting the
    // listing.
    kept->current = true;
    return kFileNotFound;
  }
  Listing listing;
  listing.directory = directory;
  listing.device = directoryInfo.st_dev;
  listing.inode = directoryInfo.st_ino;
  listing.modified = directoryInfo.st_mtim;  // taken before the reading: a change meanwhile shows
  listing.current = true;
  // A failed reading returns before the store is touched, so a partial listing is never kept.
  if (const Status status = ReadListing(directory, listing); status != kOk) return status;
  const auto found = listing.visible.find(upper);
  Status status = kFileNotFound;
  if (found != listing.visible.end()) {
    // The name may have gone since the reading, or be a link to nothing; ENOENT then counts as not
    // found.
    if (stat(JoinHostPath(directory, found->second).c_str(), &info) == 0) {
      hostName = found->second;
      status = kOk;
    } else if (errno != ENOENT) {
      status = DosErrorFromHost(errno, false);
    }
  }
  // The old listing goes even if the new one turns out too small to keep. From here on, kept may
  // dangle.
  std::erase_if(keptListings, [&](const Listing& l) { return l.directory == directory; });
  if (listing.visible.size() >= kKeptEntries) {
    // The back holds the listing read longest ago. A hit does not move a listing forward, so the
    // order follows readings, not use.
    if (keptListings.size() == kKeptListings) keptListings.pop_back();
    keptListings.push_front(std::move(listing));
  }
  return status;
}

// Call it after the name exists, since creating it is what changes the directory's time that is
// read here.
void NoteMade(const std::string& directory, const std::string& hostName) {
  Listing* kept = KeptListing(directory);
  if (kept == nullptr) return;
  auto [place, added] = kept->visible.try_emplace(UpperName(hostName), hostName);
  if (!added && place->second > hostName) place->second = hostName;
  // The listing stays believed only when it was checked by the look-up just before this change.
  struct stat directoryInfo {};
  if (kept->current && stat(directory.c_str(), &directoryInfo) == 0) {
    kept->modified = directoryInfo.st_mtim;
  } else {
    // A zero time will not match an ordinary directory's, so the next name missing from the
    // listing causes a new reading.
    kept->modified = {};
  }
  // One check vouches for one change: a second NoteMade without a look-up between them resets the
  // time.
  kept->current = false;
}

// With "Readme" and "readme" on the host the listing holds only "Readme"; once that is removed, it
// would wrongly deny the other.
void NoteRemoved(const std::string& directory, const std::string& hostName) {
  Listing* kept = KeptListing(directory);
  if (kept == nullptr) return;
  // A case twin may come to light now: a missing name is not believed until the next reading.
  kept->visible.erase(UpperName(hostName));
  kept->current = false;
  kept->modified = {};
}

// Finds the directory that holds the last component, which is itself not looked up and may not
// exist. With "docs" in the host's root, "C:\DOCS\A.TXT" gives directory "/docs" and last "A.TXT".
Status ResolveLocation(std::string_view dosPath, HostLocation& location) {
  DosPath parsed;
  if (const Status status = ParseDosPath(dosPath, parsed); status != kOk) return status;
  std::string root;
  if (const Status status = DriveRoot(parsed.drive, root); status != kOk) return status;
  std::vector<std::string> below;
  // Only drive C starts a relative path at the process's working directory; on other drives it
  // starts at the drive's root.
  if (!parsed.absolute && parsed.drive == kDriveC) {
    char current[PATH_MAX];
    if (getcwd(current, sizeof current) == nullptr) return kPathNotFound;
    below = SplitHostPath(current);
  }
  location = HostLocation{};
  location.drive = parsed.drive;
  std::vector<std::string>& components = parsed.components;
  // A final "." or ".." is walked like the rest, which leaves last empty: the path then means the
  // directory itself.
  if (!components.empty() && !IsDot(components.back())) {
    location.last = std::move(components.back());
    location.mustBeDirectory = parsed.trailingSeparator;
    components.pop_back();
  }
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // ".." drops the last component without asking the host, and cannot climb above the drive's
      // root.
      if (below.empty()) return kPathNotFound;
      below.pop_back();
      continue;
    }
    if (HasWildcards(component)) return kPathNotFound;
    std::string hostName;
    struct stat info {};
    const Status status = LookUpName(HostPathOf(root, below), component, hostName, info);
    // A missing name or a plain file in the middle of a path is a path error, not a missing file.
    if (status == kFileNotFound || (status == kOk && !S_ISDIR(info.st_mode))) return kPathNotFound;
    if (status != kOk) return status;
    below.push_back(std::move(hostName));
  }
  location.directory = HostPathOf(root, below);
  return kOk;
}

// A missing last name still returns kOk, with exists false and the path where it could be created.
Status ResolveEntry(std::string_view dosPath, HostEntry& entry) {
  HostLocation location;
  if (const Status status = ResolveLocation(dosPath, location); status != kOk) return status;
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
  // Only the part before the first dot counts, so "nul.txt" is the null device too, in any
  // directory that resolves.
  if (SameName(std::string_view(location.last).substr(0, location.last.find('.')), "NUL")) {
    entry.nullDevice = true;
    entry.exists = true;
    entry.name = UpperName(location.last);
    entry.path = "/dev/null";
    return stat(entry.path.c_str(), &entry.info) == 0 ? Status{kOk} : LastHostError(false);
  }
  const Status status = LookUpName(location.directory, location.last, entry.name, entry.info);
  if (status == kFileNotFound) {
    if (location.mustBeDirectory) return kPathNotFound;
    // No host spelling exists to copy, so a new name is in upper case.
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
  // One byte is held back for the terminator. A missing attribute or one too long for the buffer
  // gives -1, which the length test below rejects.
  const ssize_t length = getxattr(hostPath.c_str(), "user.DOSATTRIB", kept, sizeof kept - 1);
  if (length > 2 && kept[0] == '0' && (kept[1] == 'x' || kept[1] == 'X')) {
    kept[length] = '\0';
    const unsigned long bits = std::strtoul(kept + 2, nullptr, 16);
    // Only hidden and system are taken from the text, and they are added: it cannot clear a bit
    // set above.
    attributes |= static_cast<Byte>(bits & (kHidden | kSystem));
  }
  return attributes;
}

}  // namespace platform::dos
