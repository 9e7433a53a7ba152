// Inside the DOS room: the listings of host folders, kept between look-ups of DOS names. Each
// visible name stands under its upper-case form. A listing is believed while the folder's
// modification time is the one it was read at, or the one that this process's own last change left; a
// kept spelling is checked with stat before use.
#pragma once
#include <sys/stat.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/dos/folders.h"
#include "platform/types.h"

namespace platform::dos {

class ListingCache {
 public:
  // As LookUpName (and LookUpOtherSpelling: `upperMissing`), SpellingToTry, BeforeMaking and MadeBesideTwin (resolve.h).
  Status LookUp(const HostFolder& folder, std::string_view dosName, std::string& hostName, struct stat& info,
                bool lastComponent, bool upperMissing = false);
  Status SpellingToTry(const HostFolder& folder, std::string_view dosName, std::string& hostName);
  Status BeforeMaking(const HostFolder& folder);
  Status MadeBesideTwin(const HostFolder& folder, const std::string& hostName, bool& twin);
  // The layer's own changes, so that a kept listing stays usable.
  void NoteMade(const HostFolder& folder, const std::string& hostName);
  void NoteRemoved(const HostFolder& folder, const std::string& hostName);
  void NoteMoved(const HostFolder& from, const std::string& fromName, const HostFolder& to,
                 const std::string& toName);
  // Every listing let go, as the folders they are of.
  void Clear() { kept_.clear(); }

  // One folder's listing.
  struct Listing {
    const HostFolder* folder = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {};
    bool current = false;  // checked against the folder by the look-up just before
    std::size_t unusedChanges = 0;  // own changes carried since it last answered a look-up
    std::unordered_map<std::string, std::string> visible;
    std::unordered_set<std::string> twinned;  // names with more than one spelling on the host
  };

 private:
  static constexpr std::size_t kKept = 4;
  Listing* Kept(const HostFolder& folder);
  void Drop(const Listing* listing);
  // Marks the kept listing current or not by the folder as it is now (what it was is `folderInfo`);
  // one of another folder now at that place is dropped.
  Status Check(const HostFolder& folder, Listing*& kept, struct stat& folderInfo);
  Status Read(const HostFolder& folder, const struct stat& folderInfo, Listing*& listing);
  // The other spelling than `upper` that the kept listing holds for the name, where the folder (looked
  // at unless `folderSeen`) shows the listing current; else empty.
  Status OtherSpelling(const HostFolder& folder, Listing*& kept, const std::string& upper, bool& folderSeen,
                       std::string& spelling);
  // The kept listing where it is current, else one read now.
  Status Current(const HostFolder& folder, Listing*& listing);
  std::deque<Listing> kept_;  // most recently read first
};

}  // namespace platform::dos
