/*
 * Runs the searches, the pattern deletes and the exclusive create against real files in a
 * temporary directory. Each test makes its files under host names, calls the toolbox with DOS
 * names and patterns, and then checks the returned entry or status, or the names left on the host.
 * Several tests keep a decoy file that only a cut pattern or a lost directory prefix would hit.
 */
#include "toolbox/dos/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/temp_dir.h"

namespace toolbox {

namespace fs = std::filesystem;

// Each test runs in a fresh temporary directory, which DOS sees as the current directory.
class Files : public InTempDir {
 protected:
  // Only the write permissions go, so the file can still be found and read while DOS refuses to
  // delete it.
  void MakeReadOnly(const std::string& name) {
    fs::permissions(dir_ / name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // Returns host names, directories included. A set is used because directory_iterator promises no
  // order.
  std::set<std::string> Names(const fs::path& where) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / where)) names.insert(entry.path().filename());
    return names;
  }
};

TEST_F(Files, FileExistsSeesOrdinaryAndReadOnlyFilesOnly) {
  MakeFile("PLAIN.TXT", "x");
  MakeFile("LOCKED.TXT");
  MakeReadOnly("LOCKED.TXT");
  MakeFile(".hidden");
  fs::create_directory(dir_ / "SUBDIR");
  EXPECT_TRUE(FileExists("PLAIN.TXT"));
  EXPECT_TRUE(FileExists("plain.txt"));
  EXPECT_TRUE(FileExists("LOCKED.TXT"));
  EXPECT_TRUE(FileExists("*.TXT"));
  EXPECT_TRUE(FileExists("P?AIN.*"));
  EXPECT_FALSE(FileExists("SUBDIR"));
  // A host name with a leading dot counts as hidden, which the mask of FileExists does not admit.
  EXPECT_FALSE(FileExists(".HIDDEN"));
  EXPECT_FALSE(FileExists("MISSING.TXT"));
  EXPECT_FALSE(FileExists("*.DOC"));
}

// The directory bit widens the search rather than narrowing it: the same mask finds USERS and the
// ordinary file NOTES.TXT. One entry serves all the calls, since each call overwrites its three
// fields.
TEST_F(Files, FindFirstEntryWithTheDirectoryMaskFindsDirectoriesAndFiles) {
  fs::create_directory(dir_ / "Users");
  MakeFile("notes.txt", "12345");
  DirEntry entry;
  ASSERT_EQ(FindFirstEntry("USERS", platform::dos::kDirectory, entry), 0);
  EXPECT_EQ(entry.name.view(), "USERS");
  EXPECT_TRUE(entry.attribute & platform::dos::kDirectory);
  ASSERT_EQ(FindFirstEntry("NOTES.TXT", platform::dos::kDirectory, entry), 0);
  EXPECT_EQ(entry.name.view(), "NOTES.TXT");
  EXPECT_FALSE(entry.attribute & platform::dos::kDirectory);
  EXPECT_EQ(entry.size, 5u);
  MakeFile("Quarterly Summary.txt");
  ASSERT_EQ(FindFirstEntry("QUARTERLY*.TXT", 0, entry), 0);
  EXPECT_EQ(entry.name.view(), "QUARTERLY SUMMARY.TXT");  // whole, not cut to the record's 13 bytes
  // A missing file in an existing directory gives kNoMoreFiles; kPathNotFound is what an overlong
  // pattern gets.
  EXPECT_EQ(FindFirstEntry("NONE.TXT", platform::dos::kDirectory, entry), platform::dos::kNoMoreFiles);
}

TEST_F(Files, APatternOf80CharactersIsTakenWholeAndALongerOneFindsNothing) {
  const std::string a79(79, 'A');
  MakeFile(a79);
  // The file of 79 characters already exists, so a pattern of 80 cut by one would wrongly match
  // it.
  EXPECT_FALSE(FileExists(a79 + "B"));
  MakeFile(a79 + "B");
  DirEntry entry;
  ASSERT_EQ(FindFirstEntry(a79 + "B", 0, entry), 0);
  EXPECT_EQ(entry.name.view(), a79 + "B");
  EXPECT_TRUE(FileExists(a79 + "?"));
  // 79 + 2 makes 81 characters, one over kLongestSearchPattern. The '*' could match nothing and so
  // find the file, which means that only the length check explains the failure.
  EXPECT_EQ(FindFirstEntry(a79 + "B*", 0, entry), platform::dos::kPathNotFound);
  EXPECT_FALSE(FileExists(a79 + "B*"));
}

TEST_F(Files, SearchesOnTwoRecordsDoNotDisturbEachOther) {
  for (const char* name : {"A.DAT", "B.DAT", "C.DAT"}) MakeFile(name);
  SearchRecord one{};
  SearchRecord two{};
  std::set<std::string> first;
  std::set<std::string> second;
  ASSERT_EQ(SearchFirst("*.DAT", 0, one), 0);
  first.insert(one.name);
  // The second search starts while the first is still under way; position kept outside the records
  // would make one of them lose names.
  ASSERT_EQ(SearchFirst("*.DAT", 0, two), 0);
  second.insert(two.name);
  while (SearchNext(one) == 0) first.insert(one.name);
  while (SearchNext(two) == 0) second.insert(two.name);
  EXPECT_EQ(first, (std::set<std::string>{"A.DAT", "B.DAT", "C.DAT"}));
  EXPECT_EQ(second, first);
  // A finished search goes on reporting its end when it is asked again.
  EXPECT_EQ(SearchNext(one), platform::dos::kNoMoreFiles);
}

TEST_F(Files, DeleteMatchingPassesOverWhatDosRefuses) {
  for (const char* name : {"X.BAK", "Y.BAK", "RO.BAK", "KEEP.TXT", "Quarterly Summary.bak"}) MakeFile(name);
  MakeReadOnly("RO.BAK");
  fs::create_directory(dir_ / "DIR.BAK");
  // The pattern matches all but KEEP.TXT, the long lower-case name included. DeleteMatching
  // ignores the status of each delete, so a refusal does not stop the loop.
  DeleteMatching("*.BAK");
  EXPECT_EQ(Names("."), (std::set<std::string>{"RO.BAK", "KEEP.TXT", "DIR.BAK"}));
}

TEST_F(Files, DeleteMatchingPutsThePatternsDirectoryInFront) {
  fs::create_directory(dir_ / "SUB");
  for (const char* name : {"SUB/X.BAK", "SUB/Y.BAK", "SUB/Z.TXT", "X.BAK"}) MakeFile(name);
  // The search returns bare names such as X.BAK. Without the prefix "SUB\" the delete would hit
  // the X.BAK in the current directory instead, which is why that file must survive.
  DeleteMatching("SUB\\*.BAK");
  EXPECT_EQ(Names("SUB"), (std::set<std::string>{"Z.TXT"}));
  EXPECT_EQ(Names("."), (std::set<std::string>{"SUB", "X.BAK"}));
  // A '/' divides the pattern as a '\\' does: the files found are deleted where they were found.
  for (const char* name : {"SUB/X.BAK", "SUB/Y.BAK"}) MakeFile(name);
  DeleteMatching("SUB/*.BAK");
  EXPECT_EQ(Names("SUB"), (std::set<std::string>{"Z.TXT"}));
  EXPECT_EQ(Names("."), (std::set<std::string>{"SUB", "X.BAK"}));
  // The prefix ends after the ':', and a drive without a directory means its current directory, so
  // this time the outer X.BAK goes.
  DeleteMatching("C:*.BAK");
  EXPECT_EQ(Names("."), (std::set<std::string>{"SUB"}));
  // With no match, or no such directory, the first search fails and DeleteMatching returns before
  // its loop.
  DeleteMatching("*.NONE");
  DeleteMatching("NOWHERE\\*.*");
  EXPECT_EQ(Names("SUB"), (std::set<std::string>{"Z.TXT"}));
}

TEST_F(Files, DeleteMatchingOfAnOverlongPatternDeletesNothing) {
  MakeFile("A.BAK");
  // The lengths are 90 + 3 = 93 and 76 + 4 = 80. The second is the shortest that is refused, as
  // the buffer of 80 bytes must also hold the NUL.
  DeleteMatching(std::string(90, '\\').append("*.*"));
  DeleteMatching(std::string(76, '.') + "\\*.*");
  EXPECT_EQ(Names("."), (std::set<std::string>{"A.BAK"}));
}

TEST_F(Files, CreateExclusiveSucceedsOnceAndLeavesAnEmptyFile) {
  fs::create_directory(dir_ / "SYS");
  EXPECT_TRUE(CreateExclusive("SYS\\LOCK.LOK"));
  EXPECT_FALSE(CreateExclusive("SYS\\LOCK.LOK"));
  // Names are compared without regard to case, so another spelling meets the same lock.
  EXPECT_FALSE(CreateExclusive("sys\\lock.lok"));
  ASSERT_TRUE(fs::exists(dir_ / "SYS" / "LOCK.LOK"));
  EXPECT_EQ(fs::file_size(dir_ / "SYS" / "LOCK.LOK"), 0u);
  // A missing directory gives false as well, so false alone does not prove that another caller
  // holds the lock.
  EXPECT_FALSE(CreateExclusive("NOSUCH\\LOCK.LOK"));
  EXPECT_EQ(DeleteFile("SYS\\LOCK.LOK"), 0);
  // Deleting the file releases the lock, and the name can be created again.
  EXPECT_TRUE(CreateExclusive("SYS\\LOCK.LOK"));
  EXPECT_EQ(DeleteFile("SYS\\GONE.LOK"), platform::dos::kFileNotFound);
}

}  // namespace toolbox
