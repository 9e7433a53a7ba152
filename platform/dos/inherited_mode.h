// Inside the DOS room: what the layer makes takes its permission bits from the folder it is made
// in, as a file server that passes a folder's permissions on does, so that whoever sets up the
// product directory decides once who may use it, whatever each user's umask.
#pragma once
#include <sys/types.h>

namespace platform::dos {

// The bits of an entry made in a folder of mode `folderMode`: a folder takes the folder's own, setgid
// included; a file the same without execute and without the set-id and sticky bits.
mode_t InheritedMode(mode_t folderMode, bool directory);

// Gives the file just made, open as `made`, the bits InheritedMode gives in a folder of mode
// `folderMode`. A create's own mode is cut by the umask, so the bits are set after it. A file system
// that refuses the change keeps the file as it made it: the create stands.
void InheritModeOfFile(int made, mode_t folderMode);
// The same for the folder `name` just made in the folder `at`, of mode `folderMode`.
void InheritModeOfFolder(int at, const char* name, mode_t folderMode);

}  // namespace platform::dos
