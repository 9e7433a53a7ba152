// The DOS attributes a file server keeps in user.DOSATTRIB: the text form and Samba's binary record,
// read, and their read-only bit changed, by the bytes; then on real files, where the file system has
// user extended attributes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/attributes.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

using platform::Byte;
using platform::Word;

using namespace platform::dos;

namespace {

// Samba's binary record: the attribute text and its NUL, padding to 2, the version twice, padding
// to 4, then the version's fields as 32-bit little-endian words.
std::string Record(const std::string& text, std::uint16_t version, const std::vector<std::uint32_t>& words) {
  std::string bytes = text;
  bytes.push_back('\0');
  bytes.resize((bytes.size() + 1) / 2 * 2, '\0');
  for (int twice = 0; twice < 2; ++twice)
    bytes += {static_cast<char>(version & 0xFF), static_cast<char>(version >> 8)};
  bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
  for (std::uint32_t word : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(word >> (8 * i)));
  return bytes;
}

// As Samba 4.17 wrote it for a file set read-only through a share: version 5, valid flags for the
// attributes and the create time, attributes 21h, the create time.
const std::string kSamba417ReadOnly(
    "\x00\x00\x05\x00\x05\x00\x00\x00\x11\x00\x00\x00\x21\x00\x00\x00"
    "\x35\xaf\x2c\xff\x37\x93\xdd\x01",
    24);

struct Case {
  const char* what;
  std::string value;
  std::optional<Byte> bits;
};

}  // namespace

TEST(KeptAttributes, EveryFormSambaWritesAndWhatIsNeither) {
  const Case cases[] = {
      {"text", "0x24", 0x24},
      {"text with its NUL", std::string("0x21\0", 5), 0x21},
      {"text in capitals", "0X2", 0x02},
      {"version 5 as written by Samba 4.17", kSamba417ReadOnly, 0x21},
      {"version 5 with hidden and system", Record("", 5, {0x11, 0x26, 0, 0}), 0x26},
      {"version 4", Record("", 4, {0x51, 0x22, 0, 0, 0, 0}), 0x22},
      {"version 3 after its text", Record("0x23", 3, {0x01, 0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0x23},
      {"version 2: flags, then the attributes", Record("0x2", 2, {0, 0x02, 0, 0, 0}), 0x02},
      {"version 1: the attributes first", Record("0x4", 1, {0x04, 0, 0, 0}), 0x04},
      // The word is not marked valid: the text says it.
      {"version 5 without its valid flag", Record("0x22", 5, {0x10, 0x21, 0, 0}), 0x22},
      {"version 5 cut short", Record("", 5, {0x11}), std::nullopt},
      {"versions that disagree", std::string("\0\0\x05\0\x04\0\0\0\x11\0\0\0\x21\0\0\0", 16), std::nullopt},
      {"an unknown version", Record("", 6, {0x11, 0x21, 0, 0}), std::nullopt},
      {"empty", "", std::nullopt},
      {"no digits", "0x", std::nullopt},
      {"not hex", "0x2g", std::nullopt},
      {"a blank among the digits", "0x 20", std::nullopt},
      {"other text", "hidden", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeptAttributes(c.value), c.bits) << c.what;
}

TEST(KeptAttributes, ReadOnlyChangedAndEverythingElseKept) {
  std::string cleared = kSamba417ReadOnly;
  cleared[12] = '\x20';
  EXPECT_EQ(WithKeptReadOnly(kSamba417ReadOnly, false), cleared);
  EXPECT_EQ(WithKeptReadOnly(cleared, true), kSamba417ReadOnly);
  EXPECT_EQ(WithKeptReadOnly(kSamba417ReadOnly, true), kSamba417ReadOnly);
  // The text and the word of an older record change together.
  EXPECT_EQ(WithKeptReadOnly(Record("0x22", 3, {0x01, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0}), true),
            Record("0x23", 3, {0x01, 0x23, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(WithKeptReadOnly(std::string("0x2F\0", 5), false), std::string("0x2E\0", 5));
  EXPECT_EQ(WithKeptReadOnly("0x20", true), "0x21");
  EXPECT_EQ(WithKeptReadOnly("hidden", true), std::nullopt);
}

class KeptOnFiles : public InTempDir {
 protected:
  bool Keep(const char* name, const std::string& value) {
    return setxattr(Host(name).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) == 0;
  }
  std::string Kept(const char* name) {
    char bytes[256];
    const ssize_t length = getxattr(Host(name).c_str(), "user.DOSATTRIB", bytes, sizeof bytes);
    return length < 0 ? std::string() : std::string(bytes, static_cast<std::size_t>(length));
  }
};

// A file a DOS client made read-only and hidden through Samba keeps its write permission on the
// server's disk: the programs running there see it as DOS does, and ATTRIB -R clears it.
TEST_F(KeptOnFiles, ReadOnlyAndHiddenFromTheServersRecord) {
  MakeFile("SHARED.DAT", "x");
  std::string hiddenReadOnly = kSamba417ReadOnly;
  hiddenReadOnly[12] = '\x23';
  if (!Keep("SHARED.DAT", hiddenReadOnly)) GTEST_SKIP() << "no user extended attributes here";
  Word attributes = 0;
  ASSERT_EQ(GetAttributes("SHARED.DAT", attributes), kOk);
  EXPECT_EQ(attributes, kArchive | kReadOnly | kHidden);
  EXPECT_EQ(Delete("SHARED.DAT"), kAccessDenied);
  Handle handle = 0;
  EXPECT_EQ(Open("SHARED.DAT", kAccessReadWrite | kDenyNone, handle), kAccessDenied);

  ASSERT_EQ(SetAttributes("SHARED.DAT", kArchive | kHidden), kOk);
  std::string cleared = hiddenReadOnly;
  cleared[12] = '\x22';
  EXPECT_EQ(Kept("SHARED.DAT"), cleared);
  ASSERT_EQ(GetAttributes("SHARED.DAT", attributes), kOk);
  EXPECT_EQ(attributes, kArchive | kHidden);
  EXPECT_EQ(Delete("SHARED.DAT"), kOk);
}

TEST_F(KeptOnFiles, SettingReadOnlyWritesItWhereTheServerKeepsIt) {
  MakeFile("PLAIN.DAT", "x");
  MakeFile("UNKEPT.DAT", "x");
  if (!Keep("PLAIN.DAT", std::string("0x20\0", 5))) GTEST_SKIP() << "no user extended attributes here";
  ASSERT_EQ(SetAttributes("PLAIN.DAT", kArchive | kReadOnly), kOk);
  EXPECT_EQ(Kept("PLAIN.DAT"), std::string("0x21\0", 5));
  // Where nothing is kept, the mode alone says it.
  ASSERT_EQ(SetAttributes("UNKEPT.DAT", kArchive | kReadOnly), kOk);
  EXPECT_EQ(Kept("UNKEPT.DAT"), "");
  struct stat info {};
  ASSERT_EQ(stat(Host("UNKEPT.DAT").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0222, 0u);
}
