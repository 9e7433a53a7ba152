// Inside the DOS room: the attributes DOS gives a host entry.
#pragma once
#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::dos {

// The DOS attributes of an existing entry: 10h directory, 20h archive on files, 01h a regular file
// without owner write permission, 02h a name starting with '.', and hidden or system as the
// user.DOSATTRIB extended attribute of file servers gives them. Entries that are neither files nor
// directories count as system entries.
Byte DosAttributes(const std::string& hostPath, std::string_view hostName, const struct stat& info);

}  // namespace platform::dos
