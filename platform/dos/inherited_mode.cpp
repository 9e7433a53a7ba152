#include "platform/dos/inherited_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dos {
namespace {

void GiveInheritedMode(int made, int at, const char* folderPath, bool directory) {
  struct stat folder {};
  if (fstatat(at, folderPath, &folder, AT_EMPTY_PATH) != 0) return;
  // Refused (a file system with permissions of its own, or none): the entry stays as made.
  static_cast<void>(fchmod(made, InheritedMode(folder.st_mode, directory)));
}

}  // namespace

mode_t InheritedMode(mode_t folderMode, bool directory) { return folderMode & (directory ? 07777 : 0666); }

void InheritModeOfFile(int made, mode_t folderMode) {
  static_cast<void>(fchmod(made, InheritedMode(folderMode, false)));  // refused: as above
}

void InheritModeOfFile(int made, int at, const char* folderPath) {
  GiveInheritedMode(made, at, folderPath, false);
}

void InheritModeOfFolder(int at, const char* name, const char* folderPath) {
  // Opened without following a link: a link put in its place meanwhile is not changed, nor its target.
  const int made = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (made < 0) return;
  GiveInheritedMode(made, at, folderPath, true);
  close(made);
}

}  // namespace platform::dos
