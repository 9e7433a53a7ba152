#include "platform/dos/attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <set>

#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host.h"

namespace platform::dos {
namespace {

constexpr const char* kKeptName = "user.DOSATTRIB";
// Longer than any form Samba writes (its largest, version 2, holds a name at the end).
constexpr std::size_t kLongestKept = 256;

// Samba's binary record, in the little-endian form its interface definitions give it: the
// attribute text and its NUL, padding to 2, the version, the same number again for the union of
// the versions' fields, padding to 4, then the fields. The attribute word is the first field of
// version 1 and the second of versions 2 to 5; versions 3 to 5 mark it valid by bit 0 of their
// first field.
struct BinaryRecord {
  std::size_t textLength = 0;   // the attribute text, without its NUL
  std::size_t fieldsAt = 0;     // where the version's fields start
  std::size_t attributeAt = 0;  // where the attribute word is
};

std::size_t Aligned(std::size_t offset, std::size_t to) { return (offset + to - 1) / to * to; }

unsigned Little(std::string_view value, std::size_t at, std::size_t bytes) {
  unsigned number = 0;
  for (std::size_t i = bytes; i-- > 0;) number = number << 8 | static_cast<unsigned char>(value[at + i]);
  return number;
}

std::optional<BinaryRecord> ReadBinary(std::string_view value) {
  BinaryRecord record;
  record.textLength = value.find('\0');
  if (record.textLength == std::string_view::npos) return std::nullopt;
  const std::size_t versionAt = Aligned(record.textLength + 1, 2);
  if (value.size() < versionAt + 4) return std::nullopt;
  const unsigned version = Little(value, versionAt, 2);
  if (Little(value, versionAt + 2, 2) != version || version < 1 || version > 5) return std::nullopt;
  record.fieldsAt = Aligned(versionAt + 4, 4);
  record.attributeAt = record.fieldsAt + (version == 1 ? 0 : 4);
  if (value.size() < record.attributeAt + 4) return std::nullopt;
  if (version >= 3 && (Little(value, record.fieldsAt, 4) & 1) == 0) return std::nullopt;
  return record;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number of a text "0x" and hex digits (up to a NUL, if any).
std::optional<unsigned long> ReadText(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return std::nullopt;
  }
  unsigned long bits = 0;
  for (char c : text.substr(2)) {
    if (HexDigit(c) < 0) return std::nullopt;
    bits = bits << 4 | static_cast<unsigned long>(HexDigit(c));
  }
  return bits;
}

// File systems that answered that they keep no extended attributes, by device: not asked again.
std::set<dev_t>& WithoutAttributes() {
  static std::set<dev_t> devices;
  return devices;
}

std::optional<std::string> Kept(ssize_t length, const char* bytes, dev_t device) {
  if (length < 0) {
    if (errno == ENOTSUP) WithoutAttributes().insert(device);
    return std::nullopt;
  }
  return std::string(bytes, static_cast<std::size_t>(length));
}

bool AttributesKept(const struct stat& info) { return !WithoutAttributes().contains(info.st_dev); }

std::optional<std::string> KeptOf(int folder, const std::string& name, const struct stat& info) {
  if (!AttributesKept(info)) return std::nullopt;
  char bytes[kLongestKept];
  return Kept(host::GetAttributeAt(folder, name.c_str(), kKeptName, bytes, sizeof bytes, true), bytes, info.st_dev);
}

bool KeptReadOnly(const std::optional<std::string>& value) {
  if (!value) return false;
  const std::optional<Byte> bits = KeptAttributes(*value);
  return bits && (*bits & kReadOnly) != 0;
}

bool WithoutWritePermission(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

}  // namespace

std::optional<Byte> KeptAttributes(std::string_view value) {
  if (const std::optional<BinaryRecord> record = ReadBinary(value))
    return static_cast<Byte>(Little(value, record->attributeAt, 4));
  if (const std::optional<unsigned long> bits = ReadText(value)) return static_cast<Byte>(*bits);
  return std::nullopt;
}

std::optional<std::string> WithKeptReadOnly(std::string_view value, bool readOnly) {
  const std::optional<BinaryRecord> record = ReadBinary(value);
  const std::size_t textLength = record ? record->textLength : value.substr(0, value.find('\0')).size();
  const std::optional<unsigned long> text = ReadText(value.substr(0, textLength));
  if (!record && !text) return std::nullopt;
  std::string changed(value);
  if (record) {
    unsigned attribute = Little(value, record->attributeAt, 4);
    attribute = readOnly ? attribute | kReadOnly : attribute & ~unsigned{kReadOnly};
    for (std::size_t i = 0; i < 4; ++i)
      changed[record->attributeAt + i] = static_cast<char>(attribute >> (8 * i));
  }
  // The read-only bit is bit 0 of the text's last digit: setting or clearing it keeps the length.
  if (text) {
    char& digit = changed[textLength - 1];
    const unsigned long number = (readOnly ? *text | 1 : *text & ~1UL) & 0xF;
    digit = (digit >= 'A' && digit <= 'F' ? "0123456789ABCDEF" : "0123456789abcdef")[number];
  }
  return changed;
}

bool ReadOnlyFile(int folder, const std::string& name, const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return false;
  return WithoutWritePermission(info) || KeptReadOnly(KeptOf(folder, name, info));
}

bool ReadOnlyDescriptor(int descriptor, const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return false;
  if (WithoutWritePermission(info)) return true;
  if (!AttributesKept(info)) return false;
  char bytes[kLongestKept];
  return KeptReadOnly(Kept(host::GetAttributeOpen(descriptor, kKeptName, bytes, sizeof bytes), bytes, info.st_dev));
}

Status SetKeptReadOnly(int folder, const std::string& name, const struct stat& info, bool readOnly) {
  if (!AttributesKept(info)) return kOk;
  // The entry's own record, never a link's target's.
  char bytes[kLongestKept];
  const std::optional<std::string> value =
      Kept(host::GetAttributeAt(folder, name.c_str(), kKeptName, bytes, sizeof bytes, false), bytes, info.st_dev);
  if (!value) return kOk;  // nothing kept (or no extended attributes here): the mode says it all
  const std::optional<std::string> changed = WithKeptReadOnly(*value, readOnly);
  if (!changed || *changed == *value) return kOk;
  if (host::SetAttributeAt(folder, name.c_str(), kKeptName, changed->data(), changed->size(), XATTR_REPLACE) == 0)
    return kOk;
  return errno == ENODATA ? Status{kOk} : DosErrorFromHost(errno, true);
}

Byte DosAttributes(int folder, std::string_view hostName, const struct stat& info) {
  Byte attributes = 0;
  const std::optional<std::string> value = KeptOf(folder, std::string(hostName.empty() ? "." : hostName), info);
  if (S_ISDIR(info.st_mode)) {
    attributes |= kDirectory;
  } else if (S_ISREG(info.st_mode)) {
    attributes |= kArchive;
    if (WithoutWritePermission(info) || KeptReadOnly(value)) attributes |= kReadOnly;
  } else {
    attributes |= kSystem;
  }
  if (!hostName.empty() && hostName.front() == '.') attributes |= kHidden;
  if (value) {
    if (const std::optional<Byte> bits = KeptAttributes(*value))
      attributes |= static_cast<Byte>(*bits & (kHidden | kSystem));
  }
  return attributes;
}

}  // namespace platform::dos
