/*
 * Runs directory searches against real files in a temporary folder. FindFirst starts a search and
 * fills a record, FindNext moves the same record on until it returns kNoMoreFiles, and FoundName
 * gives the full name where the record's own field is too short. The tests fix which entries are
 * reported, under what name and attributes, and what happens when files change or several searches
 * run at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

using platform::DWord;
using platform::Status;
using platform::Word;

using namespace platform::dos;

// The layout of the DOS find record: 21 reserved bytes, then attribute, time, date, size and name.
// A field added or widened before the name would break it.
static_assert(offsetof(SearchRecord, attribute) == 21);
static_assert(offsetof(SearchRecord, time) == 22);
static_assert(offsetof(SearchRecord, date) == 24);
static_assert(offsetof(SearchRecord, size) == 26);
static_assert(offsetof(SearchRecord, name) == 30);

class DosSearch : public InTempDir {
 protected:
  // Every name a search reports, with its attribute byte.
  std::set<std::pair<std::string, int>> All(const char* pattern, Word mask) {
    // A set, so neither order nor a name reported twice with the same attributes shows here. Any
    // status but kOk ends the loop, so a failed FindFirst also gives an empty set.
    std::set<std::pair<std::string, int>> found;
    SearchRecord record{};
    for (Status s = FindFirst(pattern, mask, record); s == kOk; s = FindNext(record)) {
      found.emplace(FoundName(record), record.attribute);
    }
    return found;
  }
};

TEST_F(DosSearch, AttributeRulesOnRealEntries) {
  MakeFile("plain.txt", "12345");
  MakeFile("locked.txt");
  // A file without write permission counts as read-only, and the leading dot of the next one makes
  // it hidden.
  chmod(Host("locked.txt").c_str(), 0444);
  MakeFile(".hidden");
  MakeDir("Folder");
  MakeFile("system.sys");
  // The attribute is text: 0x24 is archive (0x20) plus system (0x04), and 4 is its length without
  // the closing null. The call fails where the file system takes no user attributes.
  const bool haveXattr = setxattr(Host("system.sys").c_str(), "user.DOSATTRIB", "0x24", 4, 0) == 0;
  using Found = std::set<std::pair<std::string, int>>;
  const Found ordinary = {{"PLAIN.TXT", kArchive}, {"LOCKED.TXT", kArchive | kReadOnly}};
  Found withHidden = ordinary;
  withHidden.emplace(".HIDDEN", kArchive | kHidden);
  Found withDirectory = ordinary;
  withDirectory.emplace("FOLDER", kDirectory);
  Found everything = withHidden;
  everything.emplace("FOLDER", kDirectory);
  everything.emplace("SYSTEM.SYS", kArchive | kSystem);
  if (!haveXattr) {
    std::cerr << "no user extended attributes here: system.sys is an ordinary file\n";
    for (Found* f : {const_cast<Found*>(&ordinary), &withHidden, &withDirectory}) f->emplace("SYSTEM.SYS", kArchive);
    everything.erase({"SYSTEM.SYS", kArchive | kSystem});
    everything.emplace("SYSTEM.SYS", kArchive);
  }
  EXPECT_EQ(All("*.*", 0), ordinary);
  EXPECT_EQ(All("*.*", kArchive), ordinary);  // FileExists' mask
  EXPECT_EQ(All("*.*", kHidden), withHidden);
  EXPECT_EQ(All("*.*", kDirectory), withDirectory);
  EXPECT_EQ(All("*.*", 0xFFFF), everything);
  EXPECT_EQ(All("*.*", 0x3F), everything);
  EXPECT_EQ(All("*.*", kVolumeLabel), Found{});
  // A pattern without wildcards finds the directory itself, not what is in it.
  EXPECT_EQ(All("folder", kDirectory), (Found{{"FOLDER", kDirectory}}));
  EXPECT_EQ(All("folder", 0), Found{});
}

TEST_F(DosSearch, RecordCarriesSizeDateAndUpperCaseName) {
  MakeFile("client.int", std::string(1000, 'x'));
  SearchRecord record{};
  ASSERT_EQ(FindFirst("*.int", 0xFFFF, record), kOk);
  EXPECT_STREQ(record.name, "CLIENT.INT");
  // The size lies at offset 26, no multiple of four; the braces hand the check a copy instead of a
  // reference into the record.
  EXPECT_EQ(DWord{record.size}, 1000u);
  EXPECT_EQ(record.attribute, kArchive);
  // The top seven bits of a DOS date count the years from 1980, so 2020 is 40.
  EXPECT_GE(Word{record.date} >> 9, 2020 - 1980);
  EXPECT_EQ(FindNext(record), kNoMoreFiles);
  // A finished search stays finished, however often it is asked.
  EXPECT_EQ(FindNext(record), kNoMoreFiles);
  // No match in an existing folder is kNoMoreFiles, while a missing folder and an unmapped drive
  // have errors of their own.
  EXPECT_EQ(FindFirst("*.XYZ", 0, record), kNoMoreFiles);
  EXPECT_EQ(FindFirst("NOWHERE\\*.*", 0, record), kPathNotFound);
  EXPECT_EQ(FindFirst("Q:*.*", 0, record), kInvalidDrive);
}

TEST_F(DosSearch, CaseTwinsAndUnnameableEntriesAreNotReported) {
  // The sizes 1, 2 and 3 tell which twin the record describes.
  MakeFile("Twin.txt", "a");
  MakeFile("TWIN.TXT", "bb");
  MakeFile("twin.txt", "ccc");
  MakeFile("a\\b.txt");
  MakeFile("tab\t.txt");
  MakeFile("star*.txt");
  SearchRecord record{};
  ASSERT_EQ(FindFirst("*.TXT", 0xFFFF, record), kOk);
  EXPECT_STREQ(record.name, "TWIN.TXT");
  EXPECT_EQ(DWord{record.size}, 2u);  // the upper-case twin's
  EXPECT_EQ(FindNext(record), kNoMoreFiles);
}

TEST_F(DosSearch, TwoRecordsCarryTwoSearches) {
  for (const char* name : {"a.one", "b.one", "c.one", "x.two", "y.two"}) MakeFile(name);
  SearchRecord one{};
  SearchRecord two{};
  ASSERT_EQ(FindFirst("*.ONE", 0, one), kOk);
  ASSERT_EQ(FindFirst("*.TWO", 0, two), kOk);
  // The two searches are moved on in turn; a position shared between them would skip or mix names
  // in this string.
  std::string seen = std::string(one.name) + " " + two.name;
  ASSERT_EQ(FindNext(one), kOk);
  seen += std::string(" ") + one.name;
  ASSERT_EQ(FindNext(two), kOk);
  seen += std::string(" ") + two.name;
  EXPECT_EQ(FindNext(two), kNoMoreFiles);
  ASSERT_EQ(FindNext(one), kOk);
  seen += std::string(" ") + one.name;
  EXPECT_EQ(FindNext(one), kNoMoreFiles);
  EXPECT_EQ(seen, "A.ONE X.TWO B.ONE Y.TWO C.ONE");

  // A zeroed record that no FindFirst has filled must end at once and not pick up another search.
  SearchRecord garbage{};
  EXPECT_EQ(FindNext(garbage), kNoMoreFiles);
}

TEST_F(DosSearch, EntriesAreTakenWhenTheSearchStarts) {
  for (const char* name : {"a.bak", "b.bak", "c.bak"}) MakeFile(name);
  SearchRecord record{};
  ASSERT_EQ(FindFirst("*.BAK", 0, record), kOk);
  EXPECT_STREQ(record.name, "A.BAK");
  // Deleting the entry just reported must not make the search skip the next one.
  ASSERT_EQ(Delete("A.BAK"), kOk);
  ASSERT_EQ(Delete("C.BAK"), kOk);  // deleted before the search reaches it: still reported
  MakeFile("d.bak");                // made during the search: not reported
  ASSERT_EQ(FindNext(record), kOk);
  EXPECT_STREQ(record.name, "B.BAK");
  ASSERT_EQ(FindNext(record), kOk);
  EXPECT_STREQ(record.name, "C.BAK");
  EXPECT_EQ(FindNext(record), kNoMoreFiles);
}

TEST_F(DosSearch, NamesLongerThanTheRecordComeThroughFoundName) {
  MakeFile("my.intake.int");
  MakeFile("short.int");
  SearchRecord record{};
  ASSERT_EQ(FindFirst("*.INT", 0, record), kOk);
  // The field holds 12 characters and a closing null. MY.INTAKE.INT has 13, so 11 are kept and a
  // star marks the cut.
  EXPECT_STREQ(record.name, "MY.INTAKE.I*");  // a wildcard: names no other file
  EXPECT_EQ(FoundName(record), "MY.INTAKE.INT");
  Handle handle = 0;
  ASSERT_EQ(Open(FoundName(record).c_str(), kAccessRead | kDenyNone, handle), kOk);
  EXPECT_EQ(Close(handle), kOk);
  // Opening the cut name fails instead of reaching some other file, so callers must open by
  // FoundName.
  EXPECT_EQ(Open(record.name, kAccessRead, handle), kFileNotFound);
  ASSERT_EQ(FindNext(record), kOk);
  EXPECT_STREQ(record.name, "SHORT.INT");
  EXPECT_EQ(FoundName(record), "SHORT.INT");
}

TEST_F(DosSearch, ABigDirectoryIsSearchedOnce) {
  for (int i = 0; i < 2000; ++i) MakeFile("client" + std::to_string(i) + ".int");
  SearchRecord record{};
  int found = 0;
  for (Status s = FindFirst("*.INT", 0xFFFF, record); s == kOk; s = FindNext(record)) {
    // Each file is deleted as it is found. A name reported twice would fail here, and a skipped
    // one would leave the count below 2000.
    ASSERT_EQ(Delete(FoundName(record).c_str()), kOk) << FoundName(record);
    ++found;
  }
  EXPECT_EQ(found, 2000);
}

TEST_F(DosSearch, AnEntryThatCannotBeLookedAtIsPassedOver) {
  namespace fs = std::filesystem;
  MakeFile("A.INT");
  // The link targets are relative to the folder the links are in. Each of the three fails in its
  // own way when followed: a loop, a file used as a folder, a missing target.
  fs::create_symlink("LOOP.INT", Host("LOOP.INT"));     // a link to itself
  fs::create_symlink("A.INT/x", Host("C.INT"));         // a link through a file
  fs::create_symlink("NOWHERE.INT", Host("D.INT"));     // a link to nothing
  // Sorts after the broken links, so finding it shows that they do not end the search.
  MakeFile("E.INT");
  EXPECT_EQ(All("*.INT", 0xFFFF), (std::set<std::pair<std::string, int>>{{"A.INT", kArchive}, {"E.INT", kArchive}}));
}
