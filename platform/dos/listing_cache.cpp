#include "platform/dos/listing_cache.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/dos/errors.h"
#include "platform/dos/host_path.h"
#include "platform/dos/names.h"

namespace platform::dos {

namespace {

using Listing = ListingCache::Listing;

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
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

ListingCache::Listing* ListingCache::Kept(const std::string& directory) {
  for (Listing& listing : kept_) {
    if (listing.directory == directory) return &listing;
  }
  return nullptr;
}

Status ListingCache::LookUp(const std::string& directory, std::string_view dosName, std::string& hostName,
                            struct stat& info, bool lastComponent, const struct stat* knownDirectoryInfo) {
  struct stat directoryInfo {};
  // stat of the directory once, from the caller when it has just asked
  auto statDirectory = [&]() {
    if (knownDirectoryInfo == nullptr) return stat(directory.c_str(), &directoryInfo) == 0;
    directoryInfo = *knownDirectoryInfo;
    knownDirectoryInfo = nullptr;
    return true;
  };
  Listing* kept = Kept(directory);
  if (kept != nullptr && !WorthKeeping(*kept)) {
    std::erase_if(kept_, [&](const Listing& l) { return &l == kept; });
    kept = nullptr;
  }
  if (kept != nullptr && !lastComponent) kept->current = false;  // no removal follows unchecked
  if (kept != nullptr && lastComponent) {
    if (!statDirectory()) return DosErrorFromHost(errno, false);
    if (kept->device != directoryInfo.st_dev || kept->inode != directoryInfo.st_ino) {
      std::erase_if(kept_, [&](const Listing& l) { return &l == kept; });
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
  std::erase_if(kept_, [&](const Listing& l) { return l.directory == directory; });
  if (kept_.size() == kKept) kept_.pop_back();
  kept_.push_front(std::move(listing));
  return status;
}

void ListingCache::NoteMade(const std::string& directory, const std::string& hostName) {
  Listing* kept = Kept(directory);
  if (kept == nullptr) return;
  Keep(*kept, hostName.c_str());
  TakeOwnChange(*kept, true);
}

void ListingCache::NoteRemoved(const std::string& directory, const std::string& hostName) {
  Listing* kept = Kept(directory);
  if (kept == nullptr) return;
  const std::string upper = UpperName(hostName);
  kept->visible.erase(upper);
  // A case twin of the name comes to light now: the directory must be read again to see which.
  TakeOwnChange(*kept, !kept->twinned.contains(upper));
}

void ListingCache::NoteMoved(const std::string& fromDirectory, const std::string& fromName,
                             const std::string& toDirectory, const std::string& toName) {
  if (fromDirectory != toDirectory) {
    NoteRemoved(fromDirectory, fromName);
    NoteMade(toDirectory, toName);
    return;
  }
  // Both changes in one directory: its new modification time is asked once.
  Listing* kept = Kept(fromDirectory);
  if (kept == nullptr) return;
  const std::string upper = UpperName(fromName);
  kept->visible.erase(upper);
  Keep(*kept, toName.c_str());
  TakeOwnChange(*kept, !kept->twinned.contains(upper));
}

}  // namespace platform::dos
