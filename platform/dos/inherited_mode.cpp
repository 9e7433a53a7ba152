#include "platform/dos/inherited_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/host.h"

namespace platform::dos {
namespace {

// The bits given where the entry, as made, does not have them already (the usual umask and a folder
// of 755 or 775 agree): a file server need not be asked to change what is right. A refused change
// leaves the entry as made: the create stands.
void Give(int made, mode_t wanted) {
  struct stat info {};
  if (host::LookAtOpened(made, info) == 0 && (info.st_mode & 07777) == wanted) return;
  static_cast<void>(host::ChangeMode(made, wanted));
}

}  // namespace

mode_t InheritedMode(mode_t folderMode, bool directory) { return folderMode & (directory ? 07777 : 0666); }

void InheritModeOfFile(int made, mode_t folderMode) { Give(made, InheritedMode(folderMode, false)); }

void InheritModeOfFolder(int at, const char* name, mode_t folderMode) {
  // Opened without following a link: a link put in its place meanwhile is not changed, nor its target.
  const int made = host::OpenAt(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return;
  Give(made, InheritedMode(folderMode, true));
  host::Close(made);
}

}  // namespace platform::dos
