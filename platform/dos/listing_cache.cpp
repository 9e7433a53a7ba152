#include "platform/dos/listing_cache.h"

#include <algorithm>
#include <cerrno>

#include "platform/dos/errors.h"
#include "platform/dos/host.h"
#include "platform/dos/names.h"

namespace platform::dos {

namespace {

using Listing = ListingCache::Listing;

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Carrying a listing over an own change costs a look at its folder; reading it again costs about a
// stat for every few names. One that has only been carried for as long is let go, as when a program
// empties a big folder it never looks for a missing name in again.
bool WorthKeeping(const Listing& listing) { return listing.unusedChanges <= 8 + listing.visible.size() / 8; }

void Keep(Listing& listing, const char* hostName) {
  if (!KeepSpellingDosSees(listing.visible, hostName)) listing.twinned.insert(UpperName(hostName));
}

Status ReadListing(const HostFolder& folder, Listing& listing) {
  const int read = host::List(folder.descriptor, [&](const char* name, unsigned char) {
    if (VisibleHostName(name)) Keep(listing, name);
  });
  return read == 0 ? Status{kOk} : DosErrorFromHost(errno, false);
}

// After the layer's own change in a kept folder: the listing stays believed only when the look-up
// just before found it current, and then takes the folder's new modification time (so the two
// changes of a rename within one folder both keep it).
void TakeOwnChange(Listing& listing, bool believable) {
  struct stat folderInfo {};
  ++listing.unusedChanges;
  if (believable && listing.current && LookAtFolder(*listing.folder, folderInfo) == 0) {
    listing.modified = folderInfo.st_mtim;
  } else {
    listing.modified = {};
    listing.current = false;
  }
}

}  // namespace

ListingCache::Listing* ListingCache::Kept(const HostFolder& folder) {
  for (Listing& listing : kept_) {
    if (listing.folder == &folder) return &listing;
  }
  return nullptr;
}

void ListingCache::Drop(const Listing* listing) {
  std::erase_if(kept_, [&](const Listing& l) { return &l == listing; });
}

Status ListingCache::Check(const HostFolder& folder, Listing*& kept, struct stat& folderInfo) {
  if (LookAtFolder(folder, folderInfo) != 0) return DosErrorFromHost(errno, false);
  if (kept->device != folderInfo.st_dev || kept->inode != folderInfo.st_ino) {
    Drop(kept);
    kept = nullptr;
  } else {
    kept->current = SameTime(kept->modified, folderInfo.st_mtim);
  }
  return kOk;
}

Status ListingCache::Read(const HostFolder& folder, const struct stat& folderInfo, Listing*& listing) {
  Listing fresh;
  fresh.folder = &folder;
  fresh.device = folderInfo.st_dev;
  fresh.inode = folderInfo.st_ino;
  fresh.modified = folderInfo.st_mtim;  // taken before the reading: a change meanwhile shows
  fresh.current = true;
  if (const Status status = ReadListing(folder, fresh); status != kOk) return status;
  std::erase_if(kept_, [&](const Listing& l) { return l.folder == &folder; });
  if (kept_.size() == kKept) kept_.pop_back();
  kept_.push_front(std::move(fresh));
  listing = &kept_.front();
  return kOk;
}

Status ListingCache::Current(const HostFolder& folder, Listing*& listing) {
  listing = Kept(folder);
  struct stat folderInfo {};
  if (listing != nullptr) {
    if (const Status status = Check(folder, listing, folderInfo); status != kOk) return status;
    if (listing != nullptr && listing->current) return kOk;
  } else if (LookAtFolder(folder, folderInfo) != 0) {
    return DosErrorFromHost(errno, false);
  }
  return Read(folder, folderInfo, listing);
}

Status ListingCache::OtherSpelling(const HostFolder& folder, Listing*& kept, const std::string& upper,
                                   bool& folderSeen, std::string& spelling) {
  spelling.clear();
  if (kept == nullptr) return kOk;
  const auto found = kept->visible.find(upper);
  if (found == kept->visible.end() || found->second == upper) return kOk;
  std::string other = found->second;
  if (!folderSeen) {
    struct stat folderInfo {};
    if (const Status status = Check(folder, kept, folderInfo); status != kOk) return status;
    folderSeen = true;
  }
  if (kept != nullptr && kept->current) {
    kept->unusedChanges = 0;
    spelling = std::move(other);
  }
  return kOk;
}

Status ListingCache::SpellingToTry(const HostFolder& folder, std::string_view dosName, std::string& hostName) {
  hostName = UpperName(dosName);
  Listing* kept = Kept(folder);
  bool folderSeen = false;
  std::string other;
  if (const Status status = OtherSpelling(folder, kept, hostName, folderSeen, other); status != kOk) return status;
  if (!other.empty()) hostName = std::move(other);
  return kOk;
}

Status ListingCache::LookUp(const HostFolder& folder, std::string_view dosName, std::string& hostName,
                            struct stat& info, bool lastComponent, bool upperMissing) {
  Listing* kept = Kept(folder);
  if (kept != nullptr && !WorthKeeping(*kept)) {
    Drop(kept);
    kept = nullptr;
  }
  struct stat folderInfo {};
  bool folderSeen = false;
  if (kept != nullptr && !lastComponent) kept->current = false;  // no removal follows unchecked
  if (kept != nullptr && lastComponent) {
    if (const Status status = Check(folder, kept, folderInfo); status != kOk) return status;
    folderSeen = true;
  }
  // The upper-case spelling, where it is there, is the one DOS sees: it comes first in byte order.
  // Where a current listing holds the name under another spelling, that one is looked at instead.
  const std::string upper = UpperName(dosName);
  if (!upperMissing) {
    std::string first;
    if (const Status status = OtherSpelling(folder, kept, upper, folderSeen, first); status != kOk) return status;
    if (first.empty()) first = upper;
    if (host::LookUp(folder.descriptor, first.c_str(), info) == 0) {
      hostName = first;
      return kOk;
    }
    if (errno == ENOTDIR) return kPathNotFound;
    if (errno != ENOENT) return DosErrorFromHost(errno, false);
  }
  if (std::none_of(upper.begin(), upper.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return kFileNotFound;  // no letters: no other spelling exists
  }
  if (kept != nullptr && !folderSeen) {
    if (const Status status = Check(folder, kept, folderInfo); status != kOk) return status;
    folderSeen = true;
  }
  if (kept != nullptr && kept->current) {
    kept->unusedChanges = 0;
    const auto found = kept->visible.find(upper);
    if (found == kept->visible.end()) return kFileNotFound;
    if (host::LookUp(folder.descriptor, found->second.c_str(), info) == 0) {
      hostName = found->second;
      return kOk;
    }
  }
  if (!folderSeen && LookAtFolder(folder, folderInfo) != 0) return DosErrorFromHost(errno, false);
  Listing* listing = nullptr;
  if (const Status status = Read(folder, folderInfo, listing); status != kOk) return status;
  const auto found = listing->visible.find(upper);
  if (found == listing->visible.end()) return kFileNotFound;
  if (host::LookUp(folder.descriptor, found->second.c_str(), info) == 0) {
    hostName = found->second;
    return kOk;
  }
  return errno == ENOENT ? Status{kFileNotFound} : DosErrorFromHost(errno, false);
}

Status ListingCache::BeforeMaking(const HostFolder& folder) {
  Listing* kept = Kept(folder);
  if (kept == nullptr) return kOk;
  struct stat folderInfo {};
  return Check(folder, kept, folderInfo);
}

Status ListingCache::MadeBesideTwin(const HostFolder& folder, const std::string& hostName, bool& twin) {
  const std::string upper = UpperName(hostName);
  Listing* kept = Kept(folder);
  if (kept != nullptr && kept->current) {
    twin = kept->visible.contains(upper);
    Keep(*kept, hostName.c_str());
    TakeOwnChange(*kept, true);
    return kOk;
  }
  struct stat folderInfo {};
  if (LookAtFolder(folder, folderInfo) != 0) return DosErrorFromHost(errno, false);
  Listing* listing = nullptr;
  if (const Status status = Read(folder, folderInfo, listing); status != kOk) return status;
  twin = listing->twinned.contains(upper);
  return kOk;
}

void ListingCache::NoteMade(const HostFolder& folder, const std::string& hostName) {
  Listing* kept = Kept(folder);
  if (kept == nullptr) return;
  Keep(*kept, hostName.c_str());
  TakeOwnChange(*kept, true);
}

void ListingCache::NoteRemoved(const HostFolder& folder, const std::string& hostName) {
  Listing* kept = Kept(folder);
  if (kept == nullptr) return;
  const std::string upper = UpperName(hostName);
  kept->visible.erase(upper);
  // A case twin of the name comes to light now: the folder must be read again to see which.
  TakeOwnChange(*kept, !kept->twinned.contains(upper));
}

void ListingCache::NoteMoved(const HostFolder& from, const std::string& fromName, const HostFolder& to,
                             const std::string& toName) {
  if (&from != &to) {
    NoteRemoved(from, fromName);
    NoteMade(to, toName);
    return;
  }
  // Both changes in one folder: its new modification time is asked once.
  Listing* kept = Kept(from);
  if (kept == nullptr) return;
  const std::string upper = UpperName(fromName);
  kept->visible.erase(upper);
  Keep(*kept, toName.c_str());
  TakeOwnChange(*kept, !kept->twinned.contains(upper));
}

}  // namespace platform::dos
