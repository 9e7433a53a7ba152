#include "platform/dos_resolve.h"

#include <dirent.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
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

Status LookUpName(const std::string& directory, std::string_view dosName, std::string& hostName,
                  struct stat& info) {
  const std::string upper = UpperName(dosName);
  if (stat(JoinHostPath(directory, upper).c_str(), &info) == 0) {
    hostName = upper;
    return kOk;
  }
  if (errno == ENOTDIR) return kPathNotFound;
  if (errno != ENOENT) return DosErrorFromHost(errno, false);
  const std::string lower = [&] {
    std::string folded = upper;
    for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return folded;
  }();
  if (lower == upper) return kFileNotFound;  // no letters: no other spelling exists

  std::unique_ptr<DIR, DirCloser> dir(opendir(directory.c_str()));
  if (!dir) return DosErrorFromHost(errno, false);
  std::string best;
  errno = 0;
  while (const dirent* found = readdir(dir.get())) {
    if (SameName(found->d_name, dosName) && VisibleHostName(found->d_name) &&
        (best.empty() || std::strcmp(found->d_name, best.c_str()) < 0)) {
      best = found->d_name;
    }
  }
  if (errno != 0) return DosErrorFromHost(errno, false);
  if (best.empty()) return kFileNotFound;
  if (stat(JoinHostPath(directory, best).c_str(), &info) != 0) {
    return LastHostError(false);
  }
  hostName = best;
  return kOk;
}

Status ResolveLocation(std::string_view dosPath, HostLocation& location) {
  DosPath parsed;
  if (const Status status = ParseDosPath(dosPath, parsed); status != kOk) return status;
  std::string root;
  if (const Status status = DriveRoot(parsed.drive, root); status != kOk) return status;
  std::vector<std::string> below;
  if (!parsed.absolute && parsed.drive == kDriveC) {
    char current[PATH_MAX];
    if (getcwd(current, sizeof current) == nullptr) return kPathNotFound;
    below = SplitHostPath(current);
  }
  location = HostLocation{};
  location.drive = parsed.drive;
  std::vector<std::string>& components = parsed.components;
  if (!components.empty() && !IsDot(components.back())) {
    location.last = std::move(components.back());
    location.mustBeDirectory = parsed.trailingSeparator;
    components.pop_back();
  }
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (below.empty()) return kPathNotFound;
      below.pop_back();
      continue;
    }
    if (HasWildcards(component)) return kPathNotFound;
    std::string hostName;
    struct stat info {};
    const Status status = LookUpName(HostPathOf(root, below), component, hostName, info);
    if (status == kFileNotFound || (status == kOk && !S_ISDIR(info.st_mode))) return kPathNotFound;
    if (status != kOk) return status;
    below.push_back(std::move(hostName));
  }
  location.directory = HostPathOf(root, below);
  return kOk;
}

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
