#include "platform/dos/attributes.h"

#include <sys/xattr.h>

#include <cstdlib>

#include "platform/dos/dos.h"

namespace platform::dos {

Byte DosAttributes(const std::string& hostPath, std::string_view hostName, const struct stat& info) {
  Byte attributes = 0;
  if (S_ISDIR(info.st_mode)) {
    attributes |= kDirectory;
  } else if (S_ISREG(info.st_mode)) {
    attributes |= kArchive;
    if ((info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
  } else {
    attributes |= kSystem;
  }
  if (!hostName.empty() && hostName.front() == '.') attributes |= kHidden;
  // File servers keep the DOS attributes as a text "0x..." (or a record that starts with it).
  char kept[64];
  const ssize_t length = getxattr(hostPath.c_str(), "user.DOSATTRIB", kept, sizeof kept - 1);
  if (length > 2 && kept[0] == '0' && (kept[1] == 'x' || kept[1] == 'X')) {
    kept[length] = '\0';
    const unsigned long bits = std::strtoul(kept + 2, nullptr, 16);
    attributes |= static_cast<Byte>(bits & (kHidden | kSystem));
  }
  return attributes;
}

}  // namespace platform::dos
