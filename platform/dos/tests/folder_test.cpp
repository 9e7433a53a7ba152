/*
 * Exercises Folder, which lists a directory once and then finds, opens, creates, replaces and
 * deletes files through that listing. Entries staged before OpenSite are part of the listing;
 * those made on the host afterwards play the part of another program's changes, which the
 * operations must notice for themselves. The StillOpen helper keeps a file open together with the
 * stamp taken at that moment, which StillSame and CloseAndDelete later compare with what the name
 * leads to. Other tests pin down which links may be followed for reading and that none is followed
 * for writing.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/folder.h"
#include "tests/support/temp_dir.h"

using namespace platform::dos;
namespace fs = std::filesystem;

class FolderTest : public InTempDir {
 protected:
  // The folder "SITE" of the test directory, listed as it is now.
  void OpenSite() { ASSERT_EQ(site_.Open("SITE"), kOk); }
  // On a miss the test is marked as failed and goes on with a default entry rather than
  // dereferencing an empty optional.
  FolderEntry Entry(const char* name) {
    const auto entry = site_.Find(name);
    EXPECT_TRUE(entry.has_value()) << name;
    return entry.value_or(FolderEntry{});
  }
  // The entry opened for reading and closed again, with what it was then.
  FileStamp Opened(const char* name) {
    OpenedFile file = StillOpen(name, false);
    Close(file.handle);
    return file.stamp;
  }
  // The remove flag is only recorded here; CloseAndDelete acts on it later. The handle stays open,
  // so the caller has to close it.
  OpenedFile StillOpen(const char* name, bool remove) {
    OpenedFile file{Entry(name), {}, 0, remove};
    EXPECT_EQ(site_.OpenForReading(file.entry, file.handle, file.stamp), kOk) << name;
    return file;
  }
  // Only makes the folder. Listing it is left to each test, so that files can be staged first.
  void SetUp() override { MakeDir("SITE"); }

  Folder site_;
};

TEST_F(FolderTest, ListsEverySpellingOfANameAndFindsTheOneDosSees) {
  MakeFile("SITE/smith.int");
  MakeFile("SITE/SMITH.INT");
  MakeFile("SITE/jones.int");
  MakeDir("SITE/OLD.INT");
  MakeFile("SITE/notes.txt");
  OpenSite();
  std::vector<std::string> names;
  for (const FolderEntry& entry : site_.Matching("*.INT")) {
    names.push_back(entry.hostName + (entry.kind == EntryKind::kDirectory ? "/" : ""));
  }
  // The order ignores case, so jones comes before OLD and SMITH. Both spellings of one name are
  // listed, the upper-case one first, and notes.txt is left out by the pattern.
  EXPECT_EQ(names, (std::vector<std::string>{"jones.int", "OLD.INT/", "SMITH.INT", "smith.int"}));
  // A lookup in mixed case matches both twins, and the all-upper-case spelling is the one chosen.
  EXPECT_EQ(Entry("Smith.Int").hostName, "SMITH.INT");
  EXPECT_FALSE(site_.Find("MISSING.INT"));
}

TEST_F(FolderTest, OpensFilesAndLinksThatStayInsideOnly) {
  MakeFile("SITE/A.INT", "abc");
  MakeDir("SITE/SUB");
  MakeFile("SITE/SUB/real.dat", "inside");
  MakeFile("outside.dat", "secret");
  // A relative target is resolved from the folder that holds the link, so this one stays within
  // SITE.
  fs::create_symlink("SUB/real.dat", dir_ / "SITE/IN.INT");
  fs::create_symlink(dir_ / "outside.dat", dir_ / "SITE/OUT.INT");
  // Climbs out with a relative path, so refusing only absolute targets would not be enough.
  fs::create_symlink("../outside.dat", dir_ / "SITE/UP.INT");
  fs::create_symlink("nowhere", dir_ / "SITE/GONE.INT");
  // Opening a FIFO for reading normally blocks until a writer appears, so it has to be refused
  // without waiting.
  ASSERT_EQ(mkfifo((dir_ / "SITE/PIPE.INT").c_str(), 0600), 0);
  OpenSite();
  EXPECT_EQ(Opened("A.INT").size, 3u);
  EXPECT_TRUE(Opened("IN.INT").throughLink);
  Handle handle = 0;
  FileStamp stamp;
  for (const char* refused : {"OUT.INT", "UP.INT", "PIPE.INT", "SUB"}) {
    EXPECT_EQ(site_.OpenForReading(Entry(refused), handle, stamp), kAccessDenied) << refused;
  }
  // Only success is ruled out for a dangling link; the exact error is left open.
  EXPECT_NE(site_.OpenForReading(Entry("GONE.INT"), handle, stamp), kOk);
}

// As DOS opens with "deny write": refused while another program has the file open for writing, a
// link's target included, and opened again once it has closed it.
TEST_F(FolderTest, RefusesToOpenAFileThatIsOpenForWriting) {
  MakeFile("SITE/A.INT", "abc");
  fs::create_symlink("A.INT", dir_ / "SITE/IN.INT");
  OpenSite();
  // Opened straight from the host, so the DOS layer has no record of this writer and must find out
  // about it from the system.
  const int writer = open((dir_ / "SITE/A.INT").c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  Handle handle = 0;
  FileStamp stamp;
  for (const char* name : {"A.INT", "IN.INT"}) {
    EXPECT_EQ(site_.OpenForReading(Entry(name), handle, stamp), kSharingViolation) << name;
  }
  close(writer);
  EXPECT_EQ(Opened("A.INT").size, 3u);
}

// A file just made is stamped by the file system's clock: the time it gives, not this process's.
TEST_F(FolderTest, TellsWhatAnOpenFileIsNow) {
  OpenSite();
  Handle handle = 0;
  ASSERT_EQ(site_.CreateNew("NEW.$$$", handle), kOk);
  std::size_t done = 0;
  ASSERT_EQ(Write(handle, "abcd", 4, done), kOk);
  FileStamp stamp;
  // Asked through the still open handle after the write, so the size must already count the 4
  // bytes.
  ASSERT_EQ(site_.StampOf(handle, stamp), kOk);
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "SITE/NEW.$$$").c_str(), &info), 0);
  EXPECT_EQ(stamp.size, 4u);
  EXPECT_EQ(stamp.inode, info.st_ino);
  EXPECT_EQ(stamp.modifiedSeconds, info.st_mtim.tv_sec);
  EXPECT_EQ(stamp.modifiedNanoseconds, info.st_mtim.tv_nsec);
  EXPECT_EQ(site_.CloseNew(handle), kOk);
}

// After each change by another program the name no longer leads to the very file opened: nothing is
// deleted, and the file that is there now stays as it is.
TEST_F(FolderTest, DeletesOnlyTheVeryFileItOpened) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; they get the
    // path as an argument.
    void (*change)(const fs::path& file);
  };
  const Case cases[] = {
      {"replaced by a rename",
       [](const fs::path& file) {
         // The new contents have the same 7 bytes in length as the old, so the size gives nothing
         // away; the name simply leads to a different file.
         WriteHostFile(file.string() + ".new", "NAMEb\r\n");
         fs::rename(file.string() + ".new", file);
       }},
      {"grown", [](const fs::path& file) { WriteHostFile(file, "NAMEa\r\nSSN 1\r\n"); }},
      {"rewritten in place, same size",
       [](const fs::path& file) {
         // Same file and same size, so only the times can tell. The modification time is set
         // outright because a quick rewrite could fall within the same clock tick as the original.
         struct timespec times[2] = {{0, UTIME_OMIT}, {1234567, 0}};
         WriteHostFile(file, "NAMEb\r\n");
         utimensat(AT_FDCWD, file.c_str(), times, 0);
       }},
      {"deleted", [](const fs::path& file) { fs::remove(file); }},
  };
  for (const Case& c : cases) {
    // Each round puts the file back and lists the folder again, since the case before may have
    // replaced or removed it.
    MakeFile("SITE/A.INT", "NAMEa\r\n");
    OpenSite();
    std::vector<OpenedFile> files{StillOpen("A.INT", true)};
    // A check before the change, so that the refusal below can only be due to the change.
    EXPECT_EQ(site_.StillSame(files[0].entry, files[0].stamp), kOk) << c.what;
    c.change(dir_ / "SITE/A.INT");
    // Read after the change, to show that CloseAndDelete leaves the other program's result alone.
    const std::string now = ReadHostFile(dir_ / "SITE/A.INT");
    EXPECT_EQ(site_.StillSame(files[0].entry, files[0].stamp), kSharingViolation) << c.what;
    site_.CloseAndDelete(files);
    EXPECT_EQ(files[0].removed, kSharingViolation) << c.what;
    EXPECT_EQ(ReadHostFile(dir_ / "SITE/A.INT"), now) << c.what;
  }
}

// Every file is closed; of those to be removed, a read-only one stays and the others go.
TEST_F(FolderTest, ClosesEveryFileAndDeletesThoseToBeRemoved) {
  for (const char* name : {"B.INT", "C.INT", "D.INT"}) MakeFile(std::string("SITE/") + name, "NAMEa\r\n");
  OpenSite();
  std::vector<OpenedFile> files{StillOpen("B.INT", true), StillOpen("C.INT", false), StillOpen("D.INT", true)};
  // Made read-only after it was opened, so the attribute has to be looked at when deleting, not
  // just remembered from the open.
  fs::permissions(dir_ / "SITE/B.INT", fs::perms::owner_read);
  site_.CloseAndDelete(files);
  EXPECT_EQ(files[0].removed, kAccessDenied);
  EXPECT_TRUE(Exists("SITE/B.INT"));
  EXPECT_TRUE(Exists("SITE/C.INT"));
  EXPECT_EQ(files[2].removed, kOk);
  EXPECT_FALSE(Exists("SITE/D.INT"));
  // The deletion is carried over into the listing without opening the folder again.
  EXPECT_FALSE(site_.Find("D.INT"));
  // A second close must fail for all three, including B.INT, whose removal was refused, and C.INT,
  // which was to be kept.
  for (const OpenedFile& file : files) EXPECT_EQ(Close(file.handle), kInvalidHandle) << file.entry.name;
}

TEST_F(FolderTest, MakesNewFilesOnlyWhereNothingIsAndNeverThroughALink) {
  MakeFile("SITE/old.$$$", "kept");
  MakeFile("outside.dat", "secret");
  fs::create_symlink(dir_ / "outside.dat", dir_ / "SITE/C.$$$");
  OpenSite();
  Handle handle = 0;
  EXPECT_EQ(site_.CreateNew("OLD.$$$", handle), kFileExists);
  // The link counts as something being there, so its target is neither opened nor emptied.
  EXPECT_EQ(site_.CreateNew("c.$$$", handle), kFileExists);
  EXPECT_EQ(ReadHostFile(dir_ / "outside.dat"), "secret");
  // Made by another program after the listing: the create itself refuses.
  fs::create_symlink(dir_ / "outside.dat", dir_ / "SITE/LATE.$$$");
  // The listing does not know this name yet, so the refusal has to come from an exclusive create
  // on the host.
  EXPECT_EQ(site_.CreateNew("late.$$$", handle), kFileExists);
  EXPECT_EQ(ReadHostFile(dir_ / "outside.dat"), "secret");
  ASSERT_EQ(site_.CreateNew("new.$$$", handle), kOk);
  std::size_t done = 0;
  EXPECT_EQ(Write(handle, "x", 1, done), kOk);
  EXPECT_EQ(site_.CloseNew(handle), kOk);
  EXPECT_EQ(site_.CommitNew(), kOk);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/NEW.$$$"), "x");
  // The name given as new.$$$ was made in upper case and is found at once, so the listing has
  // taken it in.
  EXPECT_EQ(Entry("NEW.$$$").hostName, "NEW.$$$");
}

TEST_F(FolderTest, ReplacesTheSpellingThatIsThereOrMakesTheNameWithoutReplacing) {
  MakeFile("SITE/T1.$$$", "new one");
  MakeFile("SITE/T2.$$$", "new two");
  MakeFile("SITE/T3.$$$", "new three");
  MakeFile("SITE/T4.$$$", "new four");
  MakeFile("SITE/client.txp", "old one");
  MakeFile("SITE/OLD.DAT", "old four");
  fs::create_symlink("OLD.DAT", dir_ / "SITE/LINK.TXP");
  MakeFile("SITE/LOCKED.TXP", "locked");
  MakeDir("SITE/DIR.TXP");
  // Without owner write permission the file counts as read-only for DOS.
  fs::permissions(dir_ / "SITE/LOCKED.TXP", fs::perms::owner_read);
  OpenSite();
  // CanWrite answers in advance for a later Replace: a writable file or a free name is fine, a
  // read-only file or a directory is not.
  EXPECT_EQ(site_.CanWrite("CLIENT.TXP"), kOk);
  EXPECT_EQ(site_.CanWrite("NEW.TXP"), kOk);
  EXPECT_EQ(site_.CanWrite("LOCKED.TXP"), kAccessDenied);
  EXPECT_EQ(site_.CanWrite("DIR.TXP"), kAccessDenied);

  // The contents move in under the spelling already there, so client.txp stays and no CLIENT.TXP
  // appears beside it.
  EXPECT_EQ(site_.Replace("T1.$$$", "CLIENT.TXP"), kOk);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/client.txp"), "new one");
  EXPECT_FALSE(Exists("SITE/CLIENT.TXP"));
  EXPECT_EQ(site_.Replace("T2.$$$", "NEW.TXP"), kOk);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/NEW.TXP"), "new two");
  EXPECT_EQ(site_.Replace("T4.$$$", "link.txp"), kOk);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/OLD.DAT"), "old four") << "the link replaced, not written through";
  // The listing follows: the temporary names are gone, the names taken are files.
  EXPECT_FALSE(site_.Find("T1.$$$"));
  EXPECT_FALSE(site_.Find("T4.$$$"));
  EXPECT_EQ(Entry("CLIENT.TXP").hostName, "client.txp");
  EXPECT_EQ(Entry("NEW.TXP").hostName, "NEW.TXP");
  // The name was a link when listed; after the replace it is a plain file, and the listing has to
  // say so.
  EXPECT_EQ(Entry("LINK.TXP").kind, EntryKind::kFile);
  // T3.$$$ serves for all three refused replaces, so a refusal must leave the source where it is.
  EXPECT_EQ(site_.Replace("T3.$$$", "LOCKED.TXP"), kAccessDenied);
  EXPECT_EQ(site_.Replace("T3.$$$", "DIR.TXP"), kAccessDenied);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/LOCKED.TXP"), "locked");
  // Made by another program after the listing: looked at before it is replaced.
  MakeFile("SITE/LATE.TXP", "late");
  // The listing holds no LATE.TXP, so trusting it alone would overwrite this read-only file.
  fs::permissions(dir_ / "SITE/LATE.TXP", fs::perms::owner_read);
  EXPECT_EQ(site_.Replace("T3.$$$", "LATE.TXP"), kAccessDenied);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/LATE.TXP"), "late");
  EXPECT_EQ(site_.Commit(), kOk);
}

TEST_F(FolderTest, AFolderThatIsALinkIsReadButNotWrittenIn) {
  MakeFile("SITE/A.INT", "abc");
  fs::create_directory_symlink("SITE", dir_ / "LINKED");
  Folder linked;
  ASSERT_EQ(linked.Open("LINKED"), kOk);
  ASSERT_TRUE(linked.Find("A.INT"));
  Handle handle = 0;
  FileStamp stamp;
  // The link leads to a real folder and reading changes nothing, so the open is allowed.
  EXPECT_EQ(linked.OpenForReading(*linked.Find("A.INT"), handle, stamp), kOk);
  Close(handle);
  EXPECT_EQ(linked.CanWrite("A.TXP"), kAccessDenied);
  EXPECT_EQ(linked.CreateNew("A.$$$", handle), kAccessDenied);
  // The handle stored here is already closed; the next line opens the file again and fills in a
  // fresh handle and stamp.
  std::vector<OpenedFile> files{{*linked.Find("A.INT"), stamp, handle, true}};
  EXPECT_EQ(linked.OpenForReading(files[0].entry, files[0].handle, files[0].stamp), kOk);
  linked.CloseAndDelete(files);
  // The file itself could be deleted; the refusal comes from having reached its folder through a
  // link.
  EXPECT_EQ(files[0].removed, kAccessDenied);
  EXPECT_EQ(ReadHostFile(dir_ / "SITE/A.INT"), "abc");
  EXPECT_FALSE(Exists("SITE/A.$$$"));
}

TEST_F(FolderTest, MakesAndOpensFoldersInItsListingAndNeverWritesThroughALinkedOne) {
  MakeDir("SITE/data");
  MakeDir("elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "SITE/OUT");
  OpenSite();
  EXPECT_EQ(site_.MakeDirectory("DATA"), kAccessDenied);  // there in another case
  ASSERT_EQ(site_.MakeDirectory("new"), kOk);
  EXPECT_TRUE(fs::is_directory(dir_ / "SITE/NEW"));
  EXPECT_EQ(Entry("NEW").kind, EntryKind::kDirectory);

  Folder data;
  // OpenIn looks the name up in the parent's listing, so DATA leads to the host folder data, and
  // the new file lands there.
  ASSERT_EQ(data.OpenIn(site_, "DATA"), kOk);
  Handle handle = 0;
  ASSERT_EQ(data.CreateNew("a.$$$", handle), kOk);
  EXPECT_EQ(data.CloseNew(handle), kOk);
  EXPECT_TRUE(Exists("SITE/data/A.$$$"));
  Folder made;
  EXPECT_EQ(made.OpenIn(site_, "NEW"), kOk);
  // The name is not in the folder, and OpenIn does not make it.
  EXPECT_EQ(made.OpenIn(site_, "GONE"), kPathNotFound);
  // Made by another program after the listing: refused, and then found.
  MakeDir("SITE/LATE");
  EXPECT_EQ(site_.MakeDirectory("late"), kAccessDenied);
  // The refused MakeDirectory has brought the listing up to date, so the folder can now be opened
  // by name.
  EXPECT_EQ(made.OpenIn(site_, "LATE"), kOk);

  Folder out;
  // Opening a linked folder succeeds, as it may still be read; the refusal comes only when
  // something is to be made in it.
  ASSERT_EQ(out.OpenIn(site_, "OUT"), kOk);
  EXPECT_EQ(out.CreateNew("B.$$$", handle), kAccessDenied);
  EXPECT_EQ(out.MakeDirectory("SUB"), kAccessDenied);
  // Shows that the refused calls left nothing behind on the far side of the link.
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
}
