#include "platform/dos/resolve.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

using platform::Status;

using namespace platform::dos;

class DosResolve : public InTempDir {
 protected:
  static std::string Absolute(const std::string& hostPath) {
    return std::filesystem::absolute(hostPath).lexically_normal().string();
  }
};

TEST_F(DosResolve, NameResolutionTable) {
  MakeFile("readme.txt");
  MakeDir("Sub");
  MakeFile("Sub/Inner.dat");
  MakeFile("FOO.TXT");  // case twins: the all-upper-case spelling is the one DOS sees
  MakeFile("Foo.txt");
  MakeFile("foo.txt");
  MakeFile("Bar");      // twins without an upper-case one: first in byte order
  MakeFile("bar");
  MakeFile("long name with blanks.text");
  MakeFile(".profile");
  struct Case {
    const char* dosPath;
    const char* host;  // relative to the directory; nullptr: the DOS path names nothing
    Status status;
  };
  const Case cases[] = {
      {"README.TXT", "readme.txt", kOk},
      {"ReadMe.Txt", "readme.txt", kOk},
      {"readme.txt", "readme.txt", kOk},
      {".\\README.TXT", "readme.txt", kOk},
      {"SUB\\INNER.DAT", "Sub/Inner.dat", kOk},
      {"sub/inner.dat", "Sub/Inner.dat", kOk},
      {"Sub\\.\\..\\Sub\\\\Inner.dat", "Sub/Inner.dat", kOk},
      {"C:SUB\\INNER.DAT", "Sub/Inner.dat", kOk},
      {"foo.txt", "FOO.TXT", kOk},  // an exact spelling of an invisible twin still finds the visible one
      {"Foo.TXT", "FOO.TXT", kOk},
      {"BAR", "Bar", kOk},
      {"bar", "Bar", kOk},
      {"LONG NAME WITH BLANKS.TEXT", "long name with blanks.text", kOk},
      {".PROFILE", ".profile", kOk},
      {"NEW.TXT", "NEW.TXT", kOk},           // not there: made upper case
      {"sub\\new file.txt", "Sub/NEW FILE.TXT", kOk},
      {"MISSING\\X", nullptr, kPathNotFound},
      {"README.TXT\\X", nullptr, kPathNotFound},  // a file is no directory
      {"*.TXT", nullptr, kFileNotFound},
      {"S*\\INNER.DAT", nullptr, kPathNotFound},
      {"E:X", nullptr, kInvalidDrive},
      {"SUB\\INNER.DAT\\", nullptr, kPathNotFound},
  };
  for (const Case& c : cases) {
    HostEntry entry;
    EXPECT_EQ(ResolveEntry(c.dosPath, entry), c.status) << c.dosPath;
    if (c.host != nullptr) {
      EXPECT_EQ(Absolute(entry.path), Host(c.host)) << c.dosPath;
    }
    EXPECT_EQ(HostPath(c.dosPath), c.host != nullptr ? Host(c.host) : "") << c.dosPath;
  }
}

TEST_F(DosResolve, DotDotNeverLeadsAboveTheRoot) {
  HostEntry entry;
  EXPECT_EQ(ResolveEntry("\\..\\TMP", entry), kPathNotFound);
  EXPECT_EQ(ResolveEntry("C:\\..", entry), kPathNotFound);
  ASSERT_EQ(ResolveEntry("..", entry), kOk);
  EXPECT_EQ(entry.path, dir_.parent_path().string());
  EXPECT_TRUE(entry.exists);
  EXPECT_TRUE(entry.name.empty());
}

TEST_F(DosResolve, OtherDrivesAreMappedHostDirectories) {
  MakeDir("share");
  MakeDir("share/Data");
  MakeFile("outside");
  ASSERT_EQ(setenv("BLG_DRIVE_D", Host("share/").c_str(), 1), 0);
  HostEntry entry;
  EXPECT_EQ(ResolveEntry("D:\\DATA\\X.TXP", entry), kOk);
  EXPECT_EQ(entry.path, Host("share/Data/X.TXP"));
  EXPECT_EQ(entry.drive, 3);
  EXPECT_EQ(ResolveEntry("d:data", entry), kOk);  // a drive's current directory is its root
  EXPECT_EQ(entry.path, Host("share/Data"));
  EXPECT_EQ(ResolveEntry("D:..\\OUTSIDE", entry), kPathNotFound);
  EXPECT_EQ(ResolveEntry("D:\\DATA\\..\\..\\OUTSIDE", entry), kPathNotFound);
  ASSERT_EQ(setenv("BLG_DRIVE_D", "relative/path", 1), 0);
  EXPECT_EQ(ResolveEntry("D:X", entry), kInvalidDrive);
  unsetenv("BLG_DRIVE_D");
  EXPECT_EQ(ResolveEntry("D:X", entry), kInvalidDrive);
}

TEST_F(DosResolve, HostNamesHoldingABackslashOrControlCharactersAreUnreachable) {
  MakeDir("a");
  MakeFile("a\\b");  // one host name holding a backslash
  MakeFile("x\\..\\y");
  MakeFile("bell\a");
  HostEntry entry;
  ASSERT_EQ(ResolveEntry("A\\B", entry), kOk);  // the directory a, where b is not
  EXPECT_FALSE(entry.exists);
  EXPECT_EQ(Absolute(entry.path), Host("a/B"));
  EXPECT_EQ(ResolveEntry("x\\..\\y", entry), kPathNotFound);
  EXPECT_EQ(ResolveEntry("bell\a", entry), kPathNotFound);
}

TEST_F(DosResolve, NulIsTheNullDeviceInEveryDirectory) {
  MakeDir("sub");
  HostEntry entry;
  ASSERT_EQ(ResolveEntry("SUB\\nul.txt", entry), kOk);
  EXPECT_TRUE(entry.nullDevice);
  EXPECT_EQ(entry.path, "/dev/null");
  ASSERT_EQ(ResolveEntry("NULL", entry), kOk);
  EXPECT_FALSE(entry.nullDevice);
}

// The listing of a big directory is kept between look-ups; changes by other programs still show.
TEST_F(DosResolve, KeptListingsOfBigDirectoriesFollowForeignChanges) {
  for (int i = 0; i < 300; ++i) MakeFile("client" + std::to_string(i) + ".int");
  HostEntry entry;
  ASSERT_EQ(ResolveEntry("CLIENT7.INT", entry), kOk);  // reads and keeps the listing
  ASSERT_EQ(ResolveEntry("LATER.INT", entry), kOk);
  EXPECT_FALSE(entry.exists);

  // Another program renames a file to another spelling and adds one in lower case.
  std::filesystem::rename(Host("client7.int"), Host("Client7.int"));
  MakeFile("later.int");
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};  // a modification time of its own
  ASSERT_EQ(utimensat(AT_FDCWD, dir_.c_str(), times, 0), 0);
  ASSERT_EQ(ResolveEntry("CLIENT7.INT", entry), kOk);
  EXPECT_TRUE(entry.exists);
  EXPECT_EQ(entry.name, "Client7.int");
  ASSERT_EQ(ResolveEntry("LATER.INT", entry), kOk);
  EXPECT_TRUE(entry.exists);
  EXPECT_EQ(entry.name, "later.int");

  // The layer's own changes keep the listing right without a new reading.
  Handle h = 0;
  ASSERT_EQ(Create("OWN.INT", 0, h), kOk);
  ASSERT_EQ(Close(h), kOk);
  ASSERT_EQ(Delete("CLIENT8.INT"), kOk);
  ASSERT_EQ(ResolveEntry("client8.int", entry), kOk);
  EXPECT_FALSE(entry.exists);
  ASSERT_EQ(ResolveEntry("own.int", entry), kOk);
  EXPECT_EQ(entry.name, "OWN.INT");
  MakeFile("Client9.INT");  // a twin that sorts first takes over once the directory is read again
  ASSERT_EQ(utimensat(AT_FDCWD, dir_.c_str(), times, 0), 0);
  ASSERT_EQ(Delete("CLIENT9.INT"), kOk);
  EXPECT_TRUE(Exists("client9.int"));  // the twin that was invisible comes to light
  EXPECT_FALSE(Exists("Client9.INT"));
}

// A listing only carried over the layer's own changes, as when a program empties a big directory,
// is let go in the end; what is there is still what every look-up sees.
TEST_F(DosResolve, ListingsLetGoAfterManyOwnChangesLeaveLookUpsRight) {
  for (int i = 0; i < 300; ++i) MakeFile("client" + std::to_string(i) + ".int");
  HostEntry entry;
  ASSERT_EQ(ResolveEntry("MISSING.INT", entry), kOk);  // reads and keeps the listing
  for (int i = 0; i < 200; ++i) ASSERT_EQ(Delete(("CLIENT" + std::to_string(i) + ".INT").c_str()), kOk) << i;
  MakeFile("Client250.INT");  // a twin that sorts first, added by another program
  MakeFile("later.int");
  ASSERT_EQ(ResolveEntry("LATER.INT", entry), kOk);
  EXPECT_TRUE(entry.exists);
  EXPECT_EQ(entry.name, "later.int");
  ASSERT_EQ(ResolveEntry("CLIENT100.INT", entry), kOk);
  EXPECT_FALSE(entry.exists);
  ASSERT_EQ(Delete("CLIENT250.INT"), kOk);
  EXPECT_TRUE(Exists("client250.int"));
  EXPECT_FALSE(Exists("Client250.INT"));
  for (int i = 200; i < 300; ++i) ASSERT_EQ(Delete(("client" + std::to_string(i) + ".int").c_str()), kOk) << i;
  ASSERT_EQ(ResolveEntry("CLIENT250.INT", entry), kOk);
  EXPECT_FALSE(entry.exists);
}

// A name a kept listing holds in another case is looked at under that spelling first; where another
// program has renamed it within the same tick of the folder's clock, every service still finds it.
TEST_F(DosResolve, AKeptSpellingRenamedUnseenIsFoundAgain) {
  MakeFile("Client.int");
  HostEntry entry;
  ASSERT_EQ(ResolveEntry("CLIENT.INT", entry), kOk);  // reads and keeps the listing
  ASSERT_EQ(entry.name, "Client.int");
  struct stat folder {};
  ASSERT_EQ(stat(dir_.c_str(), &folder), 0);
  const struct timespec unchanged[2] = {{0, UTIME_OMIT}, folder.st_mtim};
  std::string spelling = "Client.int";
  struct Case {
    const char* renamedTo;
    Status (*service)();
  };
  const Case cases[] = {
      {"client.INT", [] {
         HostEntry found;
         const Status status = ResolveEntry("client.int", found);
         return status == kOk && !found.exists ? Status{kFileNotFound} : status;
       }},
      {"CLIENT.int", [] {
         Handle h = 0;
         const Status status = Open("client.int", kAccessRead, h);
         if (status == kOk) Close(h);
         return status;
       }},
      {"cLIENT.INT", [] {
         SearchRecord record{};
         return FindFirst("CLIENT.INT", 0, record);
       }},
  };
  for (const Case& c : cases) {
    std::filesystem::rename(Host(spelling), Host(c.renamedTo));
    ASSERT_EQ(utimensat(AT_FDCWD, dir_.c_str(), unchanged, 0), 0);
    spelling = c.renamedTo;
    EXPECT_EQ(c.service(), kOk) << c.renamedTo;
  }
  ASSERT_EQ(ResolveEntry("CLIENT.INT", entry), kOk);
  EXPECT_EQ(entry.name, spelling);
}
