// The register lock .\SYS\UserLock.Lok. Its existence is the lock, for every workstation and for
// the main program alike. What this program writes into it names the run that holds it, so that a
// run tells its own lock from another's (on a share whose create-new is not exclusive, two runs may
// both have made it), takes over the lock of a run of this machine that has died, and says who holds
// the lock when its wait gives up.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/process/process.h"

namespace signon {

inline constexpr const char* kRegisterLockPath = ".\\SYS\\UserLock.Lok";
// The name the messages give the lock file.
inline constexpr const char* kRegisterLockShown = "SYS\\USERLOCK.LOK";

// True from the moment this run took the register lock until it lets it go again.
extern bool RegisterLockHeld;

// What a lock file written by this program says of its holder.
struct LockHolder {
  platform::process::ProcessIdentity process;
  std::string since;  // local time of the taking, "YYYY-MM-DD HH:MM:SS"
  std::string take;   // tells one taking of the lock from every other
};
// One line of text, the fields by name.
std::string HolderText(const LockHolder& holder);
// The holder a lock file names; empty for an empty file (a lock of another sign-on program) or
// one of another form.
std::optional<LockHolder> ReadHolderText(std::string_view text);

// Tries to create the lock file, with pauses of random length between the attempts (the first ones
// short), for about eleven seconds in all. A lock whose holder is a run of this machine that has
// ended is taken over, by one run only when several find it at once. The reason why the lock cannot
// be had is shown on row 23: at once when the product directory cannot be reached, after about five
// seconds when it is held; when the wait gives up, who holds it and which file to delete. A lock that
// cannot be made for another reason than that it exists (no permission, a read-only share) ends the
// wait at once with the reason.
bool TakeRegisterLock();
// Deletes the lock file if it is still the one this run made; another run's lock stays. True when
// this run held the lock until now.
bool ReleaseRegisterLock();
// True while this run holds the lock and the file still holds what this run wrote into it.
bool RegisterLockStillOurs();

}  // namespace signon
