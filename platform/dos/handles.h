// The layer's table of open files, for the services that open and close them in more than one place.
#pragma once
#include <vector>

#include "platform/dos/dos.h"

namespace platform::dos {

// Makes an open host descriptor a DOS handle; a descriptor that no handle can name is closed and
// gives 4 (too many open files).
Status RegisterHandle(int descriptor, Byte drive, bool reading, bool writing, Handle& handle);
// Files only read from closed together, in as few calls as the host allows; handles not open are
// passed over.
void CloseReadHandles(std::vector<Handle> handles);

}  // namespace platform::dos
