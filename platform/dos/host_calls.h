// The host file calls the DOS room has made so far in this process, by kind. Each is one request
// to a file server where the product directory lives on one (a look-up of a name there is one per
// folder on the way), so these are what a change to the services costs or saves on a share.
#pragma once
#include <array>
#include <cstddef>

namespace platform::dos {

enum class HostCall : std::size_t {
  kOpen,       // a file or folder opened (a name looked up and opened)
  kClose,      // a handle closed, alone or in a run closed by one call
  kRead,
  kWrite,
  kSeek,
  kSync,       // a file, a folder or a whole file system put on disk
  kLookAt,     // a name looked at (stat), or an open handle
  kList,       // a folder listed
  kMake,       // a folder made
  kRemove,     // a name unlinked
  kRename,
  kChangeMode,
  kAttribute,  // an extended attribute asked or set
  kLease,      // a lease on an open file taken or given back
  kCount
};

using HostCallCounts = std::array<std::size_t, static_cast<std::size_t>(HostCall::kCount)>;

// The counts since the process started.
const HostCallCounts& HostCallsMade();

}  // namespace platform::dos
