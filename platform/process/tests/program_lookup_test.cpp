// The program look-up through the headless console: the whole look-up runs and the start is
// reported back instead of made.
#include "platform/process/tests/program_fixture.h"

namespace {

TEST_F(ProgramStart, CurrentDirectoryCaseBlindComBeforeExe) {
  fs::path com = Program(Work() / "Prog.Com");
  fs::path exe = Program(Work() / "PROG.EXE");
  EXPECT_EQ(Exec("prog", {"JOHN *"}).first, Norm(com));
  EXPECT_EQ(Exec("PROG.exe").first, Norm(exe));
  fs::remove(com);
  EXPECT_EQ(Exec("pRoG").first, Norm(exe));
}

TEST_F(ProgramStart, CurrentDirectoryFirstThenPathInOrder) {
  fs::path first = Program(Root() / "first" / "prog.exe");
  Program(Root() / "second" / "PROG.COM");
  // In each directory .com before .exe, but the directories in PATH's order.
  SetPath((Root() / "missing").string() + ":" + (Root() / "first").string() + ":" + (Root() / "second").string());
  EXPECT_EQ(Exec("PROG").first, Norm(first));
  fs::path here = Program(Work() / "prog.exe");
  EXPECT_EQ(Exec("PROG").first, Norm(here));
}

TEST_F(ProgramStart, RelativeNamesAreSearchedWithEachPathDirectoryInFront) {
  fs::path nested = Program(Root() / "bin" / "Tools" / "TAXORBIT.EXE");
  SetPath((Root() / "bin").string());
  EXPECT_EQ(Exec("tools\\taxorbit").first, Norm(nested));
  fs::path dotted = Program(Root() / "bin" / "RUN.COM");
  EXPECT_EQ(Exec(".\\run").first, Norm(dotted));
}

TEST_F(ProgramStart, RootedAndDriveNamesAreNotSearchedAlongPath) {
  Program(Root() / "bin" / "PROG.EXE");
  Program(Root() / "bin" / "bin" / "PROG.EXE");
  SetPath((Root() / "bin").string());
  for (const char* name : {"\\PROG", "/PROG", "C:PROG", "\\bin\\PROG", "/bin/PROG"}) {
    auto [started, status] = Exec(name);
    EXPECT_EQ(started, "") << name;
    EXPECT_TRUE(status == platform::dos::kFileNotFound || status == platform::dos::kPathNotFound) << name;
  }
}

TEST_F(ProgramStart, FailuresReturnTheDosCode) {
  Program(Root() / "bin" / "PROG.COM");
  SetPath((Root() / "bin").string());
  EXPECT_EQ(Exec("").second, platform::dos::kFileNotFound);
  EXPECT_EQ(Exec(" PROG").second, platform::dos::kFileNotFound);
  EXPECT_EQ(Exec("NOSUCH").second, platform::dos::kFileNotFound);
  // A directory of the name is not a program: the search goes on.
  fs::create_directory(Work() / "PROG.COM");
  EXPECT_EQ(Exec("prog").first, Norm(Root() / "bin" / "PROG.COM"));
  fs::remove(Work() / "PROG.COM");
  // A program that is there but cannot be started stops the search.
  Program(Work() / "prog.com", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Exec("PROG").second, platform::dos::kAccessDenied);
}

}  // namespace
