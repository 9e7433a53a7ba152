// Inside the DOS room: the one way a name is given to a file where no file of that name may be.
#pragma once
#include <sys/types.h>

#include <string>

namespace platform::dos {

// renameat2 without replacing; a file system (of `device`) that does not know the flag (EINVAL) is
// answered by a plain rename, where only the caller's look-up keeps `to` safe, and is not asked for
// the flag again. EEXIST when `to` is there.
int RenameWithoutReplacing(dev_t device, int fromFolder, const std::string& from, int toFolder,
                           const std::string& to);

}  // namespace platform::dos
