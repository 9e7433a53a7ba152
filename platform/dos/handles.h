// The layer's table of open files, for the services that open them in more than one place.
#pragma once
#include "platform/dos/dos.h"

namespace platform::dos {

// Makes an open host descriptor a DOS handle; a descriptor that no handle can name is closed and
// gives 4 (too many open files).
Status RegisterHandle(int descriptor, Byte drive, bool reading, bool writing, Handle& handle);

}  // namespace platform::dos
