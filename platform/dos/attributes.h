// Inside the DOS room: the attributes DOS gives a host entry.
#pragma once
#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::dos {

// The DOS attribute bits a file server keeps for a file in its user.DOSATTRIB extended attribute,
// in either of the forms it is written in: the text "0x" and hex digits (older servers), or Samba's
// binary record (its attribute text, often empty, then a version and that version's fields, the
// attribute word among them). Empty when the value is neither.
std::optional<Byte> KeptAttributes(std::string_view value);
// The value with its read-only bit set or cleared and everything else kept; empty when the value
// is of neither form.
std::optional<std::string> WithKeptReadOnly(std::string_view value, bool readOnly);

// A regular file (`name` in the folder's descriptor, `info` its stat) that DOS counts as read-only:
// without owner write permission, or read-only as the file server keeps it. A file system that
// answered once that it keeps no extended attributes is not asked again.
bool ReadOnlyFile(int folder, const std::string& name, const struct stat& info);
// The same for an open descriptor.
bool ReadOnlyDescriptor(int descriptor, const struct stat& info);
// Sets the read-only bit the file server keeps for the entry itself (never a link's target), where
// it keeps one; fails only on a host error.
Status SetKeptReadOnly(int folder, const std::string& name, const struct stat& info, bool readOnly);

// The DOS attributes of an existing entry: 10h directory, 20h archive on files, 01h a read-only
// file (above), 02h a name starting with '.', and hidden or system as the file server keeps them.
// Entries that are neither files nor directories count as system entries. An empty name is the
// folder itself.
Byte DosAttributes(int folder, std::string_view hostName, const struct stat& info);

}  // namespace platform::dos
