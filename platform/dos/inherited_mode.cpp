#include "platform/dos/inherited_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/host.h"

namespace platform::dos {
mode_t InheritedMode(mode_t folderMode, bool directory) { return folderMode & (directory ? 07777 : 0666); }

void InheritModeOfFile(int made, mode_t folderMode) {
  static_cast<void>(host::ChangeMode(made, InheritedMode(folderMode, false)));  // refused: as above
}

void InheritModeOfFolder(int at, const char* name, mode_t folderMode) {
  // Opened without following a link: a link put in its place meanwhile is not changed, nor its target.
  const int made = host::OpenAt(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return;
  static_cast<void>(host::ChangeMode(made, InheritedMode(folderMode, true)));  // refused: as above
  host::Close(made);
}

}  // namespace platform::dos
