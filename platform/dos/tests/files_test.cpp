/*
 * Runs the DOS file, directory and memory services against a scratch directory and checks both the
 * DOS status and what is left on the host. MakeFile, MakeDir and std::filesystem stage entries
 * directly on the host in an exact spelling, as another program would, while WriteNew and ReadAll
 * go through the DOS services. Exists looks for the exact host spelling, which is how the tests
 * tell a reused name from a newly made upper-case one. The memory test needs no directory and uses
 * no fixture.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/handles.h"
#include "tests/support/temp_dir.h"

using platform::DWord;
using platform::Word;

using namespace platform::dos;

class DosFiles : public InTempDir {
 protected:
  // Does a single Read of up to 256 bytes, so test contents must be shorter than that. A failed
  // open yields a marker text, which makes the caller's comparison fail with a readable message.
  std::string ReadAll(const char* path) {
    Handle h = 0;
    if (Open(path, kAccessRead | kDenyNone, h) != kOk) return "<not opened>";
    char buffer[256];
    std::size_t done = 0;
    EXPECT_EQ(Read(h, buffer, sizeof buffer, done), kOk);
    EXPECT_EQ(Close(h), kOk);
    return std::string(buffer, done);
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void WriteNew(const char* path, const std::string& text) {
    Handle h = 0;
    ASSERT_EQ(Create(path, 0, h), kOk) << path;
    std::size_t done = 0;
    ASSERT_EQ(Write(h, text.data(), text.size(), done), kOk);
    EXPECT_EQ(done, text.size());
    ASSERT_EQ(Close(h), kOk);
  }
};

TEST_F(DosFiles, CreateMakesUpperCaseNamesAndKeepsExistingSpellings) {
  MakeFile("tfg.fil", "old contents");
  // The 12 old bytes must give way to these 3, so Create has to truncate as well as find the
  // existing lower-case entry.
  WriteNew("TFG.Fil", "T\r\n");
  EXPECT_TRUE(Exists("tfg.fil"));
  EXPECT_FALSE(Exists("TFG.FIL"));
  EXPECT_EQ(ReadAll("Tfg.Fil"), "T\r\n");
  WriteNew("new.txt", "x");
  EXPECT_TRUE(Exists("NEW.TXT"));
  ASSERT_EQ(MakeDirectory("data"), kOk);
  EXPECT_TRUE(Exists("DATA"));
  EXPECT_EQ(MakeDirectory("Data"), kAccessDenied);  // exists
  WriteNew("data\\client.txp", "y");
  EXPECT_TRUE(Exists("DATA/CLIENT.TXP"));
  // The parent folder is what is lacking, hence path not found rather than file not found.
  EXPECT_EQ(MakeDirectory("NONE\\SUB"), kPathNotFound);
}

// Root passes the host's permission checks, so when run as root these refusals have to come from
// the DOS layer looking at the attribute itself.
TEST_F(DosFiles, ReadOnlyFilesAreNeitherWrittenNorDeletedEvenByRoot) {
  MakeFile("taxorbit.exe", "program");
  ASSERT_EQ(SetAttributes("TAXORBIT.EXE", kReadOnly), kOk);
  Word attributes = 0;
  ASSERT_EQ(GetAttributes("TaxOrbit.exe", attributes), kOk);
  EXPECT_EQ(attributes, kReadOnly | kArchive);
  Handle h = 0;
  EXPECT_EQ(Delete("TAXORBIT.EXE"), kAccessDenied);
  EXPECT_EQ(Open("TAXORBIT.EXE", kAccessWrite, h), kAccessDenied);
  EXPECT_EQ(Open("TAXORBIT.EXE", kAccessReadWrite | kDenyNone, h), kAccessDenied);
  EXPECT_EQ(Create("TAXORBIT.EXE", 0, h), kAccessDenied);
  MakeFile("other");
  // The second name is the one overwritten, so its read-only attribute is what blocks the replace.
  EXPECT_EQ(Replace("OTHER", "TAXORBIT.EXE"), kAccessDenied);
  EXPECT_EQ(ReadAll("TAXORBIT.EXE"), "program");  // reading is allowed
  ASSERT_EQ(SetAttributes("TAXORBIT.EXE", 0), kOk);  // ATTRIB -R
  ASSERT_EQ(GetAttributes("TAXORBIT.EXE", attributes), kOk);
  EXPECT_EQ(attributes, kArchive);
  EXPECT_EQ(Delete("TAXORBIT.EXE"), kOk);
  EXPECT_FALSE(Exists("taxorbit.exe"));
  // The directory attribute cannot be put on a plain file.
  EXPECT_EQ(SetAttributes("OTHER", kDirectory), kAccessDenied);
}

TEST_F(DosFiles, CreateWithTheReadOnlyAttributeLeavesTheHandleWritable) {
  Handle h = 0;
  ASSERT_EQ(Create("LOCKED.DAT", kReadOnly, h), kOk);
  std::size_t done = 0;
  // The attribute binds later opens, not the handle that the create itself returned.
  EXPECT_EQ(Write(h, "abc", 3, done), kOk);
  EXPECT_EQ(Close(h), kOk);
  Word attributes = 0;
  ASSERT_EQ(GetAttributes("LOCKED.DAT", attributes), kOk);
  EXPECT_EQ(attributes, kReadOnly | kArchive);
  EXPECT_EQ(ReadAll("LOCKED.DAT"), "abc");
}

TEST_F(DosFiles, DirectoriesAreNoFiles) {
  MakeDir("sys");
  Handle h = 0;
  EXPECT_EQ(Open("SYS", kAccessRead, h), kAccessDenied);
  EXPECT_EQ(Open("SYS", kAccessReadWrite, h), kAccessDenied);
  EXPECT_EQ(Create("SYS", 0, h), kAccessDenied);
  EXPECT_EQ(Delete("SYS"), kAccessDenied);
  Word attributes = 0;
  ASSERT_EQ(GetAttributes("sys", attributes), kOk);
  EXPECT_EQ(attributes, kDirectory);
  // The path goes down into SYS and back up, so this asks about the test directory itself.
  ASSERT_EQ(GetAttributes("SYS\\..", attributes), kOk);
  EXPECT_EQ(attributes, kDirectory);
}

TEST_F(DosFiles, ErrorCodesOfTheNameServices) {
  MakeFile("a.txt");
  MakeFile("b.txt");
  Handle h = 0;
  Word attributes = 0;
  EXPECT_EQ(Open("MISSING.TXT", kAccessRead, h), kFileNotFound);
  EXPECT_EQ(Open("NODIR\\A.TXT", kAccessRead, h), kPathNotFound);
  // The low bits of the mode select read, write or both with 0, 1 and 2; 3 is none of them. A.TXT
  // exists, so only the mode can be the reason for the refusal.
  EXPECT_EQ(Open("A.TXT", 0x03, h), kInvalidAccess);
  // Two files would match, but an open does not expand wildcards.
  EXPECT_EQ(Open("*.TXT", kAccessRead, h), kFileNotFound);
  EXPECT_EQ(Open("Z:A.TXT", kAccessRead, h), kInvalidDrive);
  EXPECT_EQ(Delete("MISSING.TXT"), kFileNotFound);
  EXPECT_EQ(Delete("*.TXT"), kFileNotFound);  // no wildcards in delete
  EXPECT_EQ(GetAttributes("MISSING.TXT", attributes), kFileNotFound);
  EXPECT_EQ(Rename("A.TXT", "b.TXT"), kAccessDenied);  // the new name exists
  EXPECT_EQ(Rename("A.TXT", "a.txt"), kAccessDenied);  // in any spelling
  EXPECT_EQ(Rename("MISSING", "C.TXT"), kFileNotFound);
  // A rename only changes directory entries, so it cannot carry a file to another drive.
  EXPECT_EQ(Rename("A.TXT", "D:C.TXT"), kNotSameDevice);
  // None of the opens above succeeded, so h stands for no open file.
  EXPECT_EQ(Close(h), kInvalidHandle);
  EXPECT_EQ(Close(1), kInvalidHandle);  // the layer's handles only
}

TEST_F(DosFiles, RenameAndReplace) {
  MakeFile("blg.exe", "main");
  MakeFile("taxorbit.exe", "launcher");
  MakeDir("sub");
  // The new name may lie in another folder, so a rename can move a file; the new entry is made in
  // upper case.
  ASSERT_EQ(Rename("BLG.EXE", "sub\\moved.exe"), kOk);
  EXPECT_TRUE(Exists("sub/MOVED.EXE"));
  // Replace takes the source first and the target second. The target's contents become "main" and
  // the source entry goes away.
  ASSERT_EQ(Replace("SUB\\MOVED.EXE", "TAXORBIT.EXE"), kOk);
  EXPECT_TRUE(Exists("taxorbit.exe"));  // the existing entry keeps its spelling
  EXPECT_FALSE(Exists("TAXORBIT.EXE"));
  EXPECT_EQ(ReadAll("TAXORBIT.EXE"), "main");
  EXPECT_EQ(Replace("TAXORBIT.EXE", "SUB"), kAccessDenied);
}

TEST_F(DosFiles, HandleServices) {
  Handle h = 0;
  ASSERT_EQ(Create("USERID.FIL", 0, h), kOk);
  std::size_t done = 0;
  ASSERT_EQ(Write(h, "0123456789", 10, done), kOk);
  DWord position = 0;
  // Origin 0 counts from the start. The two bytes written next land on positions 4 and 5, turning
  // 0123456789 into 0123ab6789.
  ASSERT_EQ(Seek(h, 4, 0, position), kOk);
  EXPECT_EQ(position, 4u);
  ASSERT_EQ(Write(h, "ab", 2, done), kOk);
  // The cast gives 0xFFFFFFFD, which must be taken as -3: 10 - 3 = 7, leaving the three bytes 789
  // to read.
  ASSERT_EQ(Seek(h, static_cast<DWord>(-3), 2, position), kOk);  // signed from the end
  EXPECT_EQ(position, 7u);
  char buffer[8] = {};
  ASSERT_EQ(Read(h, buffer, sizeof buffer, done), kOk);
  EXPECT_EQ(std::string(buffer, done), "789");
  ASSERT_EQ(Read(h, buffer, sizeof buffer, done), kOk);
  EXPECT_EQ(done, 0u);  // at the end
  // Origins are 0 for the start, 1 for the current position and 2 for the end; there is no 3.
  EXPECT_EQ(Seek(h, 0, 3, position), kInvalidFunction);
  EXPECT_EQ(Commit(h), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_EQ(ReadAll("userid.fil"), "0123ab6789");

  ASSERT_EQ(Open("USERID.FIL", kAccessRead | kDenyNone, h), kOk);
  EXPECT_EQ(Write(h, "x", 1, done), kAccessDenied);
  ASSERT_EQ(Close(h), kOk);
  // Access is enforced in both directions: a read-only handle refuses writes, and a write-only
  // handle refuses reads.
  ASSERT_EQ(Open("USERID.FIL", kAccessWrite, h), kOk);
  EXPECT_EQ(Read(h, buffer, 1, done), kAccessDenied);
  ASSERT_EQ(Close(h), kOk);
}

TEST_F(DosFiles, NulSwallowsWhatIsWritten) {
  Handle h = 0;
  // The device name is recognised in any case, before it could become a directory entry.
  ASSERT_EQ(Create("Nul", 0, h), kOk);
  std::size_t done = 0;
  EXPECT_EQ(Write(h, "output", 6, done), kOk);
  EXPECT_EQ(Close(h), kOk);
  EXPECT_FALSE(Exists("NUL"));
  EXPECT_EQ(Delete("NUL"), kAccessDenied);
}

TEST_F(DosFiles, CreateNewFailsForAnExistingNameInAnySpelling) {
  MakeDir("sys");
  Handle h = 0;
  ASSERT_EQ(CreateNew(".\\SYS\\UserLock.Lok", 0, h), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_TRUE(Exists("sys/USERLOCK.LOK"));
  EXPECT_EQ(std::filesystem::file_size(Host("sys/USERLOCK.LOK")), 0u);
  EXPECT_EQ(CreateNew(".\\SYS\\UserLock.Lok", 0, h), kFileExists);
  // Placed on the host behind the layer's back, after SYS has already been used, and in lower
  // case; the create still has to notice it.
  MakeFile("sys/inuse.lok");
  EXPECT_EQ(CreateNew("SYS\\INUSE.LOK", 0, h), kFileExists);
  EXPECT_EQ(CreateNew("NOUSER\\INUSE.LOK", 0, h), kPathNotFound);
}

// The create is the test of "exists"; a name made beside a twin in another case, which DOS saw in
// its place, is no file made: the lock another program made as UserLock.Lok is a lock held.
TEST_F(DosFiles, CreateNewBesideATwinInAnotherCaseMakesNothing) {
  MakeDir("SYS");
  MakeFile("SYS/UserLock.Lok");
  Handle h = 0;
  EXPECT_EQ(CreateNew("SYS\\USERLOCK.LOK", 0, h), kFileExists);  // the folder not listed before
  EXPECT_FALSE(Exists("SYS/USERLOCK.LOK"));
  ASSERT_EQ(CreateNew("SYS\\OTHER.LOK", 0, h), kOk);  // a listing now kept
  ASSERT_EQ(Close(h), kOk);
  MakeFile("SYS/Second.Lok");
  // Another program's change after the listing, within the same tick of the folder's clock or not.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};
  // The access time is left alone and the modification time is set to one second past the epoch.
  // The folder's time then surely differs from the one at the listing, however coarse the file
  // system's clock is.
  ASSERT_EQ(utimensat(AT_FDCWD, Host("SYS").c_str(), times, 0), 0);
  EXPECT_EQ(CreateNew("SYS\\SECOND.LOK", 0, h), kFileExists);
  EXPECT_FALSE(Exists("SYS/SECOND.LOK"));
  EXPECT_TRUE(Exists("SYS/Second.Lok"));
}

// Folders are kept open for the run: one that another program removes and makes again is found
// afresh, and nothing goes into the removed one.
TEST_F(DosFiles, AFolderMadeAgainByAnotherProgramIsTheOneUsed) {
  namespace fs = std::filesystem;
  MakeDir("SYS");
  Handle h = 0;
  ASSERT_EQ(CreateNew("SYS\\A.LOK", 0, h), kOk);
  ASSERT_EQ(Close(h), kOk);
  // A descriptor kept for the old folder stays valid on the host after the removal, so files
  // created through it would vanish along with that folder.
  fs::remove_all(Host("SYS"));
  MakeDir("SYS");
  ASSERT_EQ(CreateNew("SYS\\B.LOK", 0, h), kOk);
  ASSERT_EQ(Close(h), kOk);
  EXPECT_TRUE(Exists("SYS/B.LOK"));
  // The second round does the same for reading: the folder was used again for B.LOK, so the new
  // one must be found afresh once more.
  fs::remove_all(Host("SYS"));
  MakeDir("SYS");
  MakeFile("SYS/C.TXT", "made again");
  EXPECT_EQ(ReadAll("SYS\\C.TXT"), "made again");
}

TEST_F(DosFiles, HostPathNamesExistingAndNewEntries) {
  MakeDir("Data");
  MakeFile("Data/Client.TXP");
  EXPECT_EQ(HostPath("DATA\\CLIENT.TXP"), Host("Data/Client.TXP"));
  // The last part may be new; it is joined to the folder's real host spelling, Data, not to the
  // DATA that was asked for.
  EXPECT_EQ(HostPath("DATA\\NEW.TXP"), Host("Data/NEW.TXP"));
  EXPECT_EQ(HostPath("NONE\\NEW.TXP"), "");
}

// Links planted in the product directory: no service that writes goes through one, and what they
// point to outside stays byte for byte and mode for mode as it was.
TEST_F(DosFiles, NoWriteGoesThroughALink) {
  namespace fs = std::filesystem;
  MakeDir("outside");
  MakeFile("outside/target", "outside");
  // Without write permission for anyone, so that a mode change made through the link would show up
  // in the check of 0444 below.
  chmod(Host("outside/target").c_str(), 0444);
  MakeDir("site");
  fs::create_symlink(Host("outside/target"), Host("site/TFG.FIL"));
  fs::create_symlink(Host("outside/gone"), Host("site/DANGLING.FIL"));
  fs::create_directory_symlink(Host("outside"), Host("site/JOE"));
  Handle h = 0;
  EXPECT_EQ(Create("site\\TFG.Fil", 0, h), kAccessDenied);
  EXPECT_EQ(Open("site\\TFG.Fil", kAccessReadWrite | kDenyNone, h), kAccessDenied);
  EXPECT_EQ(Open("site\\TFG.Fil", kAccessWrite | kDenyNone, h), kAccessDenied);
  // The link's target does not exist, so a create that followed the link would make outside/gone.
  EXPECT_EQ(Create("site\\DANGLING.FIL", 0, h), kAccessDenied);
  // The link itself occupies the name, so an exclusive create reports that the name exists.
  EXPECT_EQ(CreateNew("site\\DANGLING.FIL", 0, h), kFileExists);
  // Here the link is a folder in the middle of the path, while the last part is an ordinary name.
  // The services that change entries have to refuse this as well.
  EXPECT_EQ(CreateNew("site\\JOE\\INUSE.LOK", 0, h), kAccessDenied);
  EXPECT_EQ(Create("site\\JOE\\target", 0, h), kAccessDenied);
  EXPECT_EQ(MakeDirectory("site\\JOE\\SUB"), kAccessDenied);
  EXPECT_EQ(Delete("site\\JOE\\target"), kAccessDenied);
  EXPECT_EQ(Rename("site\\JOE\\target", "site\\MINE"), kAccessDenied);
  // Clearing read-only through the link would give the outside file write permission.
  EXPECT_EQ(SetAttributes("site\\TFG.Fil", 0), kAccessDenied);
  EXPECT_EQ(ReadAll("site\\TFG.Fil"), "outside");  // reading through a link is no write
  EXPECT_EQ(ReadAll("outside\\target"), "outside");
  struct stat info {};
  ASSERT_EQ(stat(Host("outside/target").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_FALSE(fs::exists(fs::path(Host("outside")) / "INUSE.LOK"));
  EXPECT_FALSE(fs::exists(fs::path(Host("outside")) / "gone"));
  EXPECT_FALSE(fs::exists(fs::path(Host("outside")) / "SUB"));
  // A link itself goes as an entry of the site, its target stays.
  MakeFile("outside/plain", "plain");
  fs::create_symlink(Host("outside/plain"), Host("site/PLAIN.LNK"));
  EXPECT_EQ(Delete("site\\PLAIN.LNK"), kOk);
  EXPECT_FALSE(fs::is_symlink(Host("site/PLAIN.LNK")));
  EXPECT_EQ(ReadAll("outside\\plain"), "plain");
}

// Sizes are in paragraphs of 16 bytes, so 40 paragraphs are 640 bytes and the last valid index is
// 639.
TEST(DosMemory, BlocksComeAndGoAndALimitMakesAllocationFail) {
  Word first = 0;
  Word second = 0;
  ASSERT_EQ(AllocateMemory(40, first), kOk);  // 640 bytes
  ASSERT_EQ(AllocateMemory(1, second), kOk);
  EXPECT_NE(first, second);
  ASSERT_NE(MemoryBlock(first), nullptr);
  std::memset(MemoryBlock(first), 0xAB, 640);
  EXPECT_EQ(MemoryBlock(first)[639], 0xAB);
  EXPECT_EQ(FreeMemory(first), kOk);
  // The first free made the block unknown to the layer, so a second one is reported instead of
  // releasing anything.
  EXPECT_EQ(FreeMemory(first), kInvalidBlock);
  EXPECT_EQ(MemoryBlock(first), nullptr);
  // The limit covers the total held. The second block still has 1 paragraph, so 10 more would make
  // 11 and fail, while 9 more make exactly 10 and fit.
  LimitMemory(10);
  Word third = 0;
  EXPECT_EQ(AllocateMemory(10, third), kInsufficientMemory);  // one paragraph is still in use
  EXPECT_EQ(AllocateMemory(9, third), kOk);
  // 10 paragraphs are held now, so computing the room left as 0 - 10 in unsigned arithmetic would
  // give a huge number.
  LimitMemory(0);  // below what is held: nothing more, rather than a wrapped-around limit
  Word fourth = 0;
  EXPECT_EQ(AllocateMemory(1, fourth), kInsufficientMemory);
  EXPECT_EQ(FreeMemory(second), kOk);
  EXPECT_EQ(FreeMemory(third), kOk);
  // The limit is not bound to this test, so it is lifted again for whatever allocates next.
  LimitMemory(SIZE_MAX);
}

TEST_F(DosFiles, ReadHandlesClosedTogetherAreAllClosedAndNoOtherDescriptor) {
  WriteNew("A", "a");
  std::vector<Handle> handles;
  for (int i = 0; i < 5; ++i) {
    Handle h = 0;
    ASSERT_EQ(Open("A", kAccessRead | kDenyNone, h), kOk);
    handles.push_back(h);
  }
  // A gap in the run, a handle given twice, and one closed before, whose descriptor the host has
  // given to another opener since.
  ASSERT_EQ(Close(handles[2]), kOk);
  // POSIX hands out the lowest free descriptor number, so this one may well get the number that
  // handles[2] just gave up.
  const int foreign = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(foreign, 0);
  // Deliberately out of order, with handles[0] given twice. The foreign descriptor was never
  // opened by the layer, so it must be passed over even though its number is a live one.
  std::vector<Handle> together = {
      handles[4], handles[0], handles[1], handles[3], handles[0], static_cast<Handle>(foreign), handles[2]};
  CloseReadHandles(together);
  char byte = 0;
  std::size_t done = 0;
  // This includes handles[2]: even if the host has its number in use again, the layer must not
  // regard it as its own.
  for (const Handle h : handles) EXPECT_EQ(Read(h, &byte, 1, done), kInvalidHandle) << h;
  // Asks the host directly whether the descriptors are gone. handles[2] is left out because its
  // number may now belong to foreign.
  for (const Handle h : {handles[0], handles[1], handles[3], handles[4]})
    EXPECT_EQ(fcntl(h, F_GETFD), -1) << h;
  EXPECT_NE(fcntl(foreign, F_GETFD), -1);
  ::close(foreign);
}
