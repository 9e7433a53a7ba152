// What the layer makes takes its bits from the folder it is made in, whatever the umask: by path and
// in a folder kept open, files and folders, plain and exclusive creates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/folder.h"
#include "tests/support/temp_dir.h"

using namespace platform::dos;

namespace {

// Keeps the set-id and sticky bits along with the permissions and drops the file type. lstat looks
// at a link itself, not its target. A missing path fails the check and yields 0, since info starts
// out zeroed.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The umask belongs to the whole process, so the old one must come back even when a failed ASSERT
// leaves the test early; the destructor sees to that.
class UmaskSet {
 public:
  explicit UmaskSet(mode_t mask) : previous_(umask(mask)) {}
  ~UmaskSet() { umask(previous_); }
  UmaskSet(const UmaskSet&) = delete;
  UmaskSet& operator=(const UmaskSet&) = delete;

 private:
  mode_t previous_;
};

class InheritedMode : public InTempDir {};

TEST_F(InheritedMode, WhatIsMadeTakesTheFolderBitsWhateverTheUmask) {
  struct Case {
    mode_t folder;
    mode_t mask;
    mode_t file;
  };
  // A folder made inside takes all the bits, a file only the read and write ones: 02775 & 0666 is
  // 0664, and 0750 & 0666 is 0640 even under umask 077, which would otherwise leave 0600.
  const Case cases[] = {
      {02775, 022, 0664}, {02775, 077, 0664}, {02770, 0, 0660}, {0750, 077, 0640}, {01777, 022, 0666},
  };
  for (const Case& c : cases) {
    char what[40];
    std::snprintf(what, sizeof what, "folder %04o umask %03o", c.folder, c.mask);
    MakeDir("SITE");
    // chmod takes no notice of the umask, so the folder has exactly these bits.
    ASSERT_EQ(chmod("SITE", c.folder), 0);
    {
      const UmaskSet mask(c.mask);
      Handle h = 0;
      ASSERT_EQ(Create("SITE\\USERID.FIL", 0, h), kOk) << what;
      Close(h);
      ASSERT_EQ(CreateNew("SITE\\USERLOCK.LOK", 0, h), kOk) << what;
      Close(h);
      ASSERT_EQ(MakeDirectory("SITE\\SYS"), kOk) << what;
      Folder site;
      ASSERT_EQ(site.Open("SITE"), kOk) << what;
      ASSERT_EQ(site.MakeDirectory("DATA"), kOk) << what;
      ASSERT_EQ(site.CreateNew("X.$$$", h), kOk) << what;
      Close(h);
    }
    for (const char* file : {"SITE/USERID.FIL", "SITE/USERLOCK.LOK", "SITE/X.$$$"}) {
      EXPECT_EQ(ModeOf(file), c.file) << what << ": " << file;
    }
    for (const char* folder : {"SITE/SYS", "SITE/DATA"}) {
      EXPECT_EQ(ModeOf(folder), c.folder) << what << ": " << folder;
    }
    std::filesystem::remove_all("SITE");
  }
}

TEST_F(InheritedMode, AFileMadeReadOnlyStaysSoWithTheFolderReadBits) {
  MakeDir("SITE");
  ASSERT_EQ(chmod("SITE", 02775), 0);
  const UmaskSet mask(077);
  Handle h = 0;
  ASSERT_EQ(Create("SITE\\KEEP.FIL", kReadOnly, h), kOk);
  Close(h);
  // The folder's 0664 less the write bits is 0444; umask 077 would have left 0400.
  EXPECT_EQ(ModeOf("SITE/KEEP.FIL"), 0444u);
}

}  // namespace
