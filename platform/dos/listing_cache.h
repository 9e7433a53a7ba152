// Inside the DOS room: the listings of host directories, kept between look-ups of DOS names. Each
// visible name stands under its upper-case form. A listing is believed while the directory's
// modification time is the one it was read at, or the one that this process's own last change left; a
// kept spelling is checked with stat before use.
#pragma once
#include <sys/stat.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/types.h"

namespace platform::dos {

class ListingCache {
 public:
  // As LookUpName (resolve.h).
  Status LookUp(const std::string& directory, std::string_view dosName, std::string& hostName, struct stat& info,
                bool lastComponent, const struct stat* directoryInfo);
  // The layer's own changes, so that a kept listing stays usable.
  void NoteMade(const std::string& directory, const std::string& hostName);
  void NoteRemoved(const std::string& directory, const std::string& hostName);
  void NoteMoved(const std::string& fromDirectory, const std::string& fromName, const std::string& toDirectory,
                 const std::string& toName);

  // One directory's listing.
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

 private:
  static constexpr std::size_t kKept = 4;
  Listing* Kept(const std::string& directory);
  std::deque<Listing> kept_;  // most recently read first
};

}  // namespace platform::dos
