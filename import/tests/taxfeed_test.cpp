// Whole import runs on the headless console in a scratch product directory: the files written and
// deleted, the progress box, the hand-over, and what happens when reading or writing fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import/taxfeed.h"
#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "tests/support/child_process.h"
#include "tests/support/headless.h"
#include "tests/support/private_tmpfs.h"
#include "tests/support/temp_dir.h"

using platform::Attribute;
using platform::Byte;

namespace import {

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using platform::headless::Outcome;

const std::string kHeader = "TAXORBIT 94.0\0TAXPAYER="s;

// A client file as exported elsewhere: CR LF line ends, lower case, brackets, an end line, Ctrl+Z.
const std::string kSmith =
    "NAMEJohn Smith\r\nSSN 123-45-6789\r\nADDR12 Elm St\r\nWAGE58250\r\nDIV1<120>\r\nDIV1 again\r\n"
    "EOF OF CLIENT DATA\r\nNAMEnot read\r\n\x1A"s;
// WAGE is the fourth code, so its record is only "58250". "<120>" becomes "-120", the second DIV1
// repeats a code and writes nothing, and the EOF line ends the data before "NAMEnot read". The
// literal is split before 58250 because "\05" would be read as one octal escape.
const std::string kSmithTxp =
    kHeader + "NAMEJOHN SMITH\0SSN 123-45-6789\0ADDR12 ELM ST\0""58250\0-120\0END OF FILE"s;

// Ten codes and then zoom groups, about as long as the input: enough to fill a small disk.
std::string ZoomedClient(std::size_t groups) {
  // The ten codes must come first: only after them does the digit in the fourth column of "W2 1"
  // make a zoom line. Each group is then a name line and a value line, about 45 bytes together.
  std::string text = "NAMEBig Client\r\nAAAA1\r\nBBBB2\r\nCCCC3\r\nDDDD4\r\nEEEE5\r\nFFFF6\r\nGGGG7\r\nHHHH8\r\nIIII9\r\n";
  for (std::size_t i = 0; i < groups; ++i) text += "W2 1 Employer number " + std::to_string(i) + "\r\n     <4100> wages\r\n";
  return text;
}

class ImportTest : public InTempDir {
 protected:
  // The host file a DOS path names, found case-blind.
  static fs::path Host(const char* dosPath) { return platform::dos::HostPath(dosPath); }
  static bool Exists(const char* dosPath) {
    fs::path host = Host(dosPath);
    return !host.empty() && fs::exists(host);
  }
  static std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  // A client file as another program left it a while ago: written, closed and not changed since.
  static void WriteClient(const fs::path& path, const std::string& text) {
    WriteHostFile(path, text);
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(1));
  }
  // The main program as a file that can be started.
  static void PlaceMainProgram() {
    WriteHostFile("taxorbit.exe", "#!/bin/sh\n");
    fs::permissions("taxorbit.exe", fs::perms::owner_all);
  }

  static Outcome RunTaxfeed(const std::vector<std::string>& arguments = {}) {
    platform::headless::Reset({.arguments = arguments});
    return platform::headless::Run(
        [] { platform::process::DosExit(static_cast<Byte>(taxfeed(platform::process::CArguments()))); });
  }
  // Writes past that many bytes fail, as on a disk that has run out of room.
  static void RunTaxfeedWritingAtMost(rlim_t bytes) {
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = bytes;
    struct sigaction ignore {}, saved {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &saved);
    setrlimit(RLIMIT_FSIZE, &small);
    RunTaxfeed();
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &saved, nullptr);
  }
};

TEST_F(ImportTest, ConvertsEveryClientFileDeletesItAndHandsOverTheArguments) {
  WriteClient("SMITHJ.INT", kSmith);
  WriteClient("GARCIAM.INT", "NAMEMaria Garcia\r\nSSN 987\r\n");
  PlaceMainProgram();
  Outcome outcome = RunTaxfeed({"a", "b", "c"});

  ASSERT_EQ(outcome.end, Outcome::End::Started);
  EXPECT_EQ(fs::path(outcome.program).filename(), "taxorbit.exe");
  EXPECT_EQ(outcome.arguments, std::vector<std::string>{"a b c"});
  EXPECT_EQ(ReadHostFile(Host("DATA\\SMITHJ.TXP")), kSmithTxp);
  EXPECT_EQ(ReadHostFile(Host("DATA\\GARCIAM.TXP")), kHeader + "NAMEMARIA GARCIA\0SSN 987\0"s);
  EXPECT_FALSE(Exists("SMITHJ.INT"));
  EXPECT_FALSE(Exists("GARCIAM.INT"));
  EXPECT_EQ(Entries(Host("DATA")), (std::set<std::string>{Host("DATA\\SMITHJ.TXP").filename(),
                                                           Host("DATA\\GARCIAM.TXP").filename()}));
}

TEST_F(ImportTest, TheBoxShowsTheLastClientInLowerCaseOnBlue) {
  WriteClient("GARCIAM.INT", "NAMEMaria Garcia\r\n");
  WriteClient("SMITHJ.INT", "NAMEJohn Smith\r\n");
  PlaceMainProgram();
  RunTaxfeed();

  const std::string side = "\xBA" + std::string(46, ' ') + "\xBA";
  EXPECT_EQ(platform::headless::RowText(10).substr(13, 48), "\xC9" + std::string(46, '\xCD') + "\xBB");
  EXPECT_EQ(platform::headless::RowText(11).substr(13, 48), side);
  EXPECT_EQ(platform::headless::RowText(13).substr(13, 48), side);
  EXPECT_EQ(platform::headless::RowText(14).substr(13, 48), "\xC8" + std::string(46, '\xCD') + "\xBC");
  std::string row = platform::headless::RowText(12);
  EXPECT_EQ(row.substr(13, 38), "\xBA   Processing import data for client ");
  // The box drawn again for the second client wiped the first one's name.
  std::string name = row.substr(51, 9);
  EXPECT_TRUE(name == "garciam  " || name == "smithj   ") << name;
  EXPECT_EQ(row.substr(60, 1), "\xBA");
  for (int r = 0; r < 25; ++r) {
    for (Attribute a : platform::headless::RowAttributes(r)) ASSERT_EQ(a, 0x1F) << "row " << r;
  }
  EXPECT_TRUE(platform::headless::CursorHidden());
}

TEST_F(ImportTest, ALongNameStaysInsideTheBoxAndTheNextBoxWipesIt) {
  const std::string side = "\xBA" + std::string(46, ' ') + "\xBA";
  WriteClient("AQuarterlySummary.int", "NAMEx\r\n");
  RunTaxfeed();
  std::string row = platform::headless::RowText(12);
  EXPECT_EQ(row.substr(51, 10), "aquarte~ \xBA");
  EXPECT_EQ(row.substr(61), std::string(19, ' '));

  WriteClient("AQuarterlySummary.int", "NAMEx\r\n");
  WriteClient("B.INT", "NAMEy\r\n");
  RunTaxfeed();
  row = platform::headless::RowText(12);
  EXPECT_EQ(row.substr(51, 10), "b        \xBA");
  EXPECT_EQ(row.substr(61), std::string(19, ' '));
}

TEST_F(ImportTest, WithoutClientFilesOrMainProgramTheScreenStaysBlueAndTheExitCodeIs255) {
  Outcome outcome = RunTaxfeed();
  EXPECT_EQ(outcome.end, Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 255);
  for (int r = 0; r < 25; ++r) {
    EXPECT_EQ(platform::headless::RowText(r), std::string(80, ' ')) << "row " << r;
    for (Attribute a : platform::headless::RowAttributes(r)) ASSERT_EQ(a, 0x1F) << "row " << r;
  }
  EXPECT_TRUE(platform::headless::CursorHidden());
  // With no client file to convert, the run does not even create the DATA directory.
  EXPECT_FALSE(Exists("DATA"));
}

TEST_F(ImportTest, HandsOnNoArgumentsAsAnEmptyTailAndALongLineWhole) {
  PlaceMainProgram();
  // No arguments must give an empty list, not a list holding one empty string.
  EXPECT_EQ(RunTaxfeed().arguments, std::vector<std::string>{});
  std::vector<std::string> many(12, "argument");
  std::string joined = "argument";
  for (int i = 1; i < 12; ++i) joined += " argument";
  // Twelve words of 8 characters and 11 blanks make 107 characters. The check guards the premise
  // that the line is longer than 79.
  ASSERT_GT(joined.size(), 79u);
  EXPECT_EQ(RunTaxfeed(many).arguments, std::vector<std::string>{joined});
}

TEST_F(ImportTest, ADirectoryNamedLikeAClientFileIsPassedOver) {
  fs::create_directory("OLD.INT");
  WriteHostFile("OLD.INT/KEEP", "kept");
  WriteClient("NEW.INT", "NAMEx\r\n");
  RunTaxfeed();
  EXPECT_EQ(ReadHostFile("OLD.INT/KEEP"), "kept");
  EXPECT_FALSE(Exists("DATA\\OLD.TXP"));
  EXPECT_TRUE(Exists("DATA\\NEW.TXP"));
}

TEST_F(ImportTest, NamesThatACommandProcessorWouldActOnAreConvertedAndDeletedAsFiles) {
  const std::vector<std::string> names = {"A B.INT", "IT'S.INT", "X;Y.INT", "$(>PW).INT", "&ECHO.INT"};
  for (const std::string& name : names) WriteClient(name, "NAMEclient\r\n");
  RunTaxfeed();
  for (const std::string& name : names) {
    std::string txp = "DATA\\" + name.substr(0, name.size() - 4) + ".TXP";
    EXPECT_EQ(ReadHostFile(Host(txp.c_str())), kHeader + "NAMECLIENT\0"s) << name;
    EXPECT_FALSE(fs::exists(name)) << name;
  }
  EXPECT_EQ(Entries("."), std::set<std::string>{Host("DATA").filename()});
}

TEST_F(ImportTest, OnlyTheTrailingExtensionOfALongNameIsReplaced) {
  WriteClient("my.intake.int", "NAMEx\r\n");
  RunTaxfeed();
  EXPECT_EQ(ReadHostFile(Host("DATA\\MY.INTAKE.TXP")), kHeader + "NAMEX\0"s);
  EXPECT_FALSE(fs::exists("my.intake.int"));
}

TEST_F(ImportTest, ClientFilesWhoseNamesDifferOnlyInCaseAreAllKeptAndNamed) {
  WriteClient("smith.int", "NAMEJohn Smith\r\n");
  WriteClient("SMITH.INT", "NAMEJane Smith\r\n");
  WriteClient("JONES.INT", "NAMEJones\r\n");
  RunTaxfeed();
  EXPECT_EQ(ReadHostFile("smith.int"), "NAMEJohn Smith\r\n");
  EXPECT_EQ(ReadHostFile("SMITH.INT"), "NAMEJane Smith\r\n");
  EXPECT_FALSE(Exists("DATA\\SMITH.TXP"));
  EXPECT_EQ(ReadHostFile(Host("DATA\\JONES.TXP")), kHeader + "NAMEJONES\0"s);
  EXPECT_EQ(platform::headless::RowText(16).substr(2, 60), "SMITH.INT, smith.int: one name in 2 spellings, none imported");
}

// A client file that another program may still be writing, its next part still to come, stays as
// it is and is named at the end of the run, while the others are imported; once its writer is done
// and it has been quiet for a while, the next run imports it whole.
TEST_F(ImportTest, AClientFileThatMayStillBeWrittenIsKeptForTheNextRun) {
  using namespace std::chrono_literals;
  struct Case {
    const char* what;
    std::chrono::seconds age;  // of its last change
    bool open;                 // for writing, by this process
    bool kept;
  };
  const Case cases[] = {
      {"changed a moment ago", 0s, false, true},
      {"stamped ahead of the clock", -60s, false, true},
      {"open for writing, changed a minute ago", 60s, true, true},
      {"changed three seconds ago and closed", 3s, false, false},
  };
  const std::string note = "J.INT: still being written by another program, kept for the next run";
  for (const Case& c : cases) {
    fs::remove_all(Host("DATA"));
    WriteClient("DONE.INT", "NAMEdone\r\n");
    WriteHostFile("J.INT", "NAMEfirst part\r\n");
    fs::last_write_time("J.INT", fs::file_time_type::clock::now() - c.age);
    const int writer = c.open ? open("J.INT", O_WRONLY | O_APPEND | O_CLOEXEC) : -1;
    RunTaxfeed();
    EXPECT_FALSE(Exists("DONE.INT")) << c.what;
    EXPECT_TRUE(Exists("DATA\\DONE.TXP")) << c.what;
    EXPECT_EQ(Exists("J.INT"), c.kept) << c.what;
    EXPECT_EQ(platform::headless::RowText(16).substr(2, note.size()) == note, c.kept) << c.what;
    if (!c.kept) continue;
    EXPECT_FALSE(Exists("DATA\\J.TXP")) << c.what;
    EXPECT_EQ(Entries(Host("DATA")), std::set<std::string>{"DONE.TXP"}) << c.what;
    if (writer >= 0) {
      EXPECT_EQ(write(writer, "SSN 2\r\n", 7), 7);
      close(writer);
    } else {
      std::ofstream("J.INT", std::ios::app | std::ios::binary) << "SSN 2\r\n";
    }
    fs::last_write_time("J.INT", fs::file_time_type::clock::now() - 1min);
    RunTaxfeed();
    EXPECT_FALSE(Exists("J.INT")) << c.what;
    EXPECT_EQ(ReadHostFile(Host("DATA\\J.TXP")), kHeader + "NAMEFIRST PART\0SSN 2\0"s) << c.what;
  }
}

TEST_F(ImportTest, TemporaryFilesOfAKilledRunGoWhateverClientsComeNext) {
  fs::create_directory("DATA");
  WriteHostFile("DATA/A.$$$", "half of A");
  WriteHostFile("DATA/b.$$$", "half of b");
  WriteHostFile("DATA/A.TXP", "kept");
  RunTaxfeed();
  EXPECT_EQ(Entries("DATA"), std::set<std::string>{"A.TXP"});
  WriteHostFile("DATA/C.$$$", "half of C");
  WriteClient("D.INT", "NAMEd\r\n");
  RunTaxfeed();
  EXPECT_EQ(Entries("DATA"), (std::set<std::string>{"A.TXP", "D.TXP"}));
}

// A file outside the product directory stays byte for byte: the temporary name planted as a link is
// cleared, not written through, and a client file that leads outside is not read.
TEST_F(ImportTest, NoWriteGoesThroughALinkAndOnlyLinksThatStayInsideAreRead) {
  TempDir outside;
  WriteClient(outside.path() / "secret", "secret\r\n");
  fs::current_path(dir_);
  fs::create_directory("DATA");
  fs::create_symlink(outside.path() / "secret", "DATA/C.$$$");
  WriteClient("C.INT", "NAMEc\r\n");
  fs::create_symlink(outside.path() / "secret", "OUT.INT");
  fs::create_directory("SUB");
  WriteClient("SUB/in.dat", "NAMEinside\r\n");
  fs::create_symlink("SUB/in.dat", "IN.INT");
  RunTaxfeed();
  EXPECT_EQ(ReadHostFile(outside.path() / "secret"), "secret\r\n");
  EXPECT_FALSE(fs::is_symlink(Host("DATA\\C.TXP")));
  EXPECT_EQ(ReadHostFile(Host("DATA\\C.TXP")), kHeader + "NAMEC\0"s);
  EXPECT_TRUE(fs::is_symlink("OUT.INT"));
  EXPECT_FALSE(Exists("DATA\\OUT.TXP"));
  EXPECT_EQ(ReadHostFile(Host("DATA\\IN.TXP")), kHeader + "NAMEINSIDE\0"s);
  EXPECT_FALSE(fs::exists(fs::symlink_status("IN.INT")));
  EXPECT_EQ(ReadHostFile("SUB/in.dat"), "NAMEinside\r\n");
}

// A failed conversion keeps the source and the .TXP of an earlier import, and leaves nothing else.
class FailedImportTest : public ImportTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first, since the relative names below have to land in the scratch
    // directory. The folder is made in lower case, so DATA is also found case-blind.
    ImportTest::SetUp();
    fs::create_directory("data");
    WriteHostFile(Host("DATA") / "CLIENT.TXP", kSmithTxp);
  }
  // Checks the three things a failure must leave: the source unchanged, the earlier .TXP unchanged
  // and no temporary file beside it.
  void ExpectNothingLost(const std::string& source) {
    EXPECT_EQ(ReadHostFile("CLIENT.INT"), source);
    EXPECT_EQ(ReadHostFile(Host("DATA\\CLIENT.TXP")), kSmithTxp);
    EXPECT_EQ(Entries(Host("DATA")), std::set<std::string>{Host("DATA\\CLIENT.TXP").filename()});
  }
};

TEST_F(FailedImportTest, AnUnreadableSourceKeepsEverything) {
  // Reading the process's own memory at offset 0 fails with an I/O error.
  fs::create_symlink("/proc/self/mem", "CLIENT.INT");
  RunTaxfeed();
  // Checks the link itself, since the target cannot be read back for a comparison.
  EXPECT_TRUE(fs::is_symlink("CLIENT.INT"));
  EXPECT_EQ(ReadHostFile(Host("DATA\\CLIENT.TXP")), kSmithTxp);
  EXPECT_EQ(Entries(Host("DATA")), std::set<std::string>{Host("DATA\\CLIENT.TXP").filename()});
}

TEST_F(FailedImportTest, ASourceThatCannotBeOpenedIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads a file without read permission";
  WriteClient("CLIENT.INT", kSmith);
  fs::permissions("CLIENT.INT", fs::perms::none);
  RunTaxfeed();
  fs::permissions("CLIENT.INT", fs::perms::owner_read);
  ExpectNothingLost(kSmith);
}

TEST_F(FailedImportTest, AFailingWriteKeepsEverything) {
  std::string source = ZoomedClient(2000);
  WriteClient("CLIENT.INT", source);
  RunTaxfeedWritingAtMost(8192);
  ExpectNothingLost(source);
}

// The first zoom group of the next file gets its FIELD= record although the file before ended in a
// group of the same code: that file's output never reached DATA.
TEST_F(ImportTest, AnOutputThrownAwayLeavesTheLastZoomCodeAsItWas) {
  struct Case {
    const char* what;
    void (*prepare)();
    rlim_t writable;  // bytes a file may reach: A's output is larger, B's smaller
  };
  const Case cases[] = {
      {"a read-only .TXP",
       [] {
         WriteHostFile(Host("DATA") / "A.TXP", "old");
         fs::permissions(Host("DATA\\A.TXP"), fs::perms::owner_read);
       },
       RLIM_INFINITY},
      {"a directory at the .TXP's name", [] { fs::create_directory(Host("DATA") / "A.TXP"); }, RLIM_INFINITY},
      {"a failing write", [] {}, 8192},
  };
  for (const Case& c : cases) {
    fs::remove_all("data");
    fs::create_directory("data");
    c.prepare();
    WriteClient("A.INT", ZoomedClient(2000));
    WriteClient("B.INT", ZoomedClient(1));
    RunTaxfeedWritingAtMost(c.writable);
    EXPECT_TRUE(fs::exists("A.INT")) << c.what;
    EXPECT_NE(ReadHostFile(Host("DATA\\B.TXP")).find("\0FIELD=W2 1\0ZOOM="s), std::string::npos) << c.what;
    fs::remove("A.INT");
  }
}

TEST_F(FailedImportTest, AFullDiskKeepsEverything) {
  // A disk of 64 KB of its own, mounted in a mount namespace that only a child process sees.
  ChildOutcome outcome = RunChild([&](int report) {
    std::string problem;
    if (!MountPrivateTmpfs(dir_.c_str(), 0, "size=64k")) {
      problem = "skip";
    } else {
      fs::current_path("/");
      fs::current_path(dir_);
      fs::create_directory("data");
      WriteHostFile(Host("DATA") / "CLIENT.TXP", kSmithTxp);
      std::string source = ZoomedClient(1000);
      WriteClient("CLIENT.INT", source);
      RunTaxfeed();
      if (ReadHostFile("CLIENT.INT") != source) problem += "the source changed; ";
      if (ReadHostFile(Host("DATA\\CLIENT.TXP")) != kSmithTxp) problem += "the earlier .TXP changed; ";
      if (Entries(Host("DATA")).size() != 1) problem += "more files in DATA; ";
    }
    (void)!write(report, problem.data(), problem.size());
    return 0;
  });
  const std::string& problem = outcome.report;
  if (problem == "skip") GTEST_SKIP() << "a private tmpfs needs root and mount namespaces";
  EXPECT_EQ(problem, "");
}

}  // namespace

}  // namespace import
