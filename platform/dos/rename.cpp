/*
 * Asks for a rename that refuses to replace, and remembers in a process-wide set the devices that
 * answered EINVAL.
 */
#include "platform/dos/rename.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <set>

#include "platform/dos/host.h"

namespace platform::dos {

int RenameWithoutReplacing(dev_t device, int fromFolder, const std::string& from, int toFolder,
                           const std::string& to) {
  static std::set<dev_t> withoutFlag;
  if (!withoutFlag.contains(device)) {
    if (host::RenameAt(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // `errno` is left as the call set it, so the caller can tell EEXIST from other failures.
    if (errno != EINVAL) return -1;
    withoutFlag.insert(device);
  }
  return host::RenameAt(fromFolder, from.c_str(), toFolder, to.c_str());
}

}  // namespace platform::dos
