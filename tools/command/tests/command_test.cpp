// Our command.com on every command it knows, in process and as the real program.
#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/command/commands.h"

namespace fs = std::filesystem;
using command::RunCommandLine;

namespace {

// The command lines name files relative to the current directory while the helpers look in dir_,
// so the tests need both to be the same directory.
class CommandCom : public InTempDir {
 protected:
  void Put(const std::string& name, const std::string& bytes = "x") { MakeFile(name, bytes); }
  bool Has(const std::string& name) const { return fs::exists(dir_ / name); }
  // The DOS read-only attribute is seen on the host as a missing owner write permission. A file
  // that does not exist answers false.
  bool ReadOnly(const std::string& name) const {
    return (fs::status(dir_ / name).permissions() & fs::perms::owner_write) == fs::perms::none;
  }
  // For names whose case on disk the test leaves open; Has asks for the name exactly as given.
  bool HasAnyCase(const std::string& name) const {
    for (const std::string& entry : Entries()) {
      if (strcasecmp(entry.c_str(), name.c_str()) == 0) return true;
    }
    return false;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // Directory iteration has no fixed order, so the names are sorted to let tests compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs a line with its messages captured from standard output.
  std::pair<int, std::string> Run(const std::string& line) {
    testing::internal::CaptureStdout();
    int code = RunCommandLine(line);
    // Empties the stdio buffer while standard output is still being captured.
    std::fflush(stdout);
    return {code, testing::internal::GetCapturedStdout()};
  }
  platform::dos::SearchRecord record_{};
};

using Result = std::pair<int, std::string>;

TEST_F(CommandCom, MakeDirectory) {
  EXPECT_EQ(Run("MD .\\SYS"), Result(0, ""));
  EXPECT_TRUE(fs::is_directory(dir_ / "SYS"));
  // The parent is found although its case differs, and the new directory is stored as SUB.
  EXPECT_EQ(Run("mkdir .\\sys\\Sub"), Result(0, ""));
  EXPECT_TRUE(fs::is_directory(dir_ / "SYS" / "SUB"));
  // An existing directory and, below, a missing parent get the same message.
  EXPECT_EQ(Run("md sys"), Result(1, "Unable to create directory\n"));
  EXPECT_EQ(Run("MD NOPE\\X"), Result(1, "Unable to create directory\n"));
  EXPECT_EQ(Run("MD"), Result(1, "Required parameter missing\n"));
}

TEST_F(CommandCom, AttribSetsAndClearsReadOnly) {
  Put("Corvlan.exe");
  Put("A.TXT");
  Put("B.TXT");
  EXPECT_EQ(Run("ATTRIB +R CORVLAN.EXE"), Result(0, ""));
  EXPECT_TRUE(ReadOnly("Corvlan.exe"));
  EXPECT_EQ(Run("Attrib -R Corvlan.exe > Nul"), Result(0, ""));
  EXPECT_FALSE(ReadOnly("Corvlan.exe"));
  // The switch may follow the pattern, and a lower-case pattern matches upper-case names.
  EXPECT_EQ(Run("attrib *.txt +r"), Result(0, ""));
  EXPECT_TRUE(ReadOnly("A.TXT") && ReadOnly("B.TXT"));
  EXPECT_FALSE(ReadOnly("Corvlan.exe"));
  EXPECT_EQ(Run("ATTRIB -R TaxOrbit.exe"), Result(1, "File not found\n"));
  EXPECT_EQ(Run("ATTRIB -R *.NONE"), Result(1, "File not found\n"));
  EXPECT_EQ(Run("ATTRIB +H A.TXT"), Result(1, "Invalid parameter\n"));
}

TEST_F(CommandCom, RenameKeepsTheDirectoryAndRefusesAnExistingName) {
  Put("BLG.exe", "main");
  EXPECT_EQ(Run("Rename BLG.exe Taxorbit.exe > Nul"), Result(0, ""));
  EXPECT_FALSE(Has("BLG.exe"));
  EXPECT_TRUE(HasAnyCase("TAXORBIT.EXE"));
  Put("OTHER.EXE", "other");
  EXPECT_EQ(Run("REN other.exe TAXORBIT.EXE"), Result(1, "Duplicate file name or file not found\n"));
  // The refused rename must leave the source where it was.
  EXPECT_TRUE(Has("OTHER.EXE"));
  EXPECT_EQ(Run("ren missing.exe x.exe"), Result(1, "Duplicate file name or file not found\n"));
  fs::create_directory(dir_ / "SUB");
  Put("SUB/OLD.TXT");
  EXPECT_EQ(Run("ren sub\\old.txt new.txt"), Result(0, ""));
  // TAXORBIT.EXE, OTHER.EXE and SUB: a fourth entry would mean that new.txt had left its
  // directory.
  EXPECT_EQ(Entries().size(), 3u);
  // Status 0 is success. The DOS search finds the file whatever case its name has on the host.
  EXPECT_EQ(platform::dos::FindFirst("SUB\\NEW.TXT", 0, record_), 0);
  EXPECT_EQ(Run("ren sub\\new.txt ..\\up.txt"), Result(1, "Invalid parameter\n"));
  EXPECT_EQ(Run("ren a"), Result(1, "Required parameter missing\n"));
}

TEST_F(CommandCom, DeleteWithWildcardsLeavesReadOnlyFilesAndSaysSo) {
  Put("ONE.INT");
  Put("two.int");
  Put("KEEP.INT");
  Put("OTHER.TXT");
  fs::permissions(dir_ / "KEEP.INT", fs::perms::owner_read);
  // The message comes once, for KEEP.INT; the two other matches go silently, whether they are
  // found before or after it.
  EXPECT_EQ(Run("DEL *.INT"), Result(1, "Access denied\n"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"KEEP.INT", "OTHER.TXT"}));
  EXPECT_EQ(Run("erase other.txt"), Result(0, ""));
  EXPECT_EQ(Run("del other.txt"), Result(1, "File not found\n"));
  EXPECT_EQ(Run("del *.zzz"), Result(1, "File not found\n"));
  EXPECT_EQ(Run("del a b"), Result(1, "Too many parameters\n"));
}

TEST_F(CommandCom, RedirectionSendsMessagesToNulOrAFile) {
  // The exit code still tells of the failure when the message goes to NUL.
  EXPECT_EQ(Run("del missing.txt > NUL"), Result(1, ""));
  // NUL remains the device with an extension, and '>' needs no blank after it.
  EXPECT_EQ(Run("del missing.txt >nul.dev"), Result(1, ""));
  EXPECT_EQ(Run("del missing.txt >out.txt"), Result(1, ""));
  // Lines in a file end in CR LF, those on standard output in LF alone.
  EXPECT_EQ(ReadHostFile(dir_ / "OUT.TXT"), "File not found\r\n");
  // The target is opened before the command runs, so this error appears on standard output and
  // nothing is deleted.
  EXPECT_EQ(Run("del x > NODIR\\OUT.TXT"), Result(1, "File creation error\n"));
  EXPECT_EQ(Run("del x >"), Result(1, "Syntax error\n"));
  // The message for an unknown command follows the redirection as well.
  EXPECT_EQ(Run("format c: > nul"), Result(1, ""));
  EXPECT_EQ(Run("dir"), Result(1, "Bad command or file name\n"));
  EXPECT_EQ(Run("   "), Result(0, ""));
}

// File names that a shell would act on: only ever names, and nothing runs.
const char* const kHostileNames[] = {
    "a;touch pwned", "$(touch pwned)", "`touch pwned`", "x|y", "a&b", "it's", "a b.int", "*;touch pwned",
};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

TEST_F(CommandCom, HostileNamesAreOnlyNames) {
  for (const std::string name : kHostileNames) {
    if (name.find('*') != std::string::npos) continue;  // a pattern, not a name a file has
    SCOPED_TRACE(name);
    Put(name);
    // The quotes keep a name with blanks together as one parameter; the parser drops them.
    EXPECT_EQ(Run("ATTRIB +R " + Quoted(name)), Result(0, ""));
    EXPECT_TRUE(ReadOnly(name));
    EXPECT_EQ(Run("attrib -r " + Quoted(name)), Result(0, ""));
    EXPECT_EQ(Run("REN " + Quoted(name) + " " + Quoted(name + "2")), Result(0, ""));
    EXPECT_TRUE(HasAnyCase(name + "2"));
    EXPECT_EQ(Run("DEL " + Quoted(name + "2")), Result(0, ""));
    // This needs the name to be free again, so it also confirms that the rename moved the file
    // away.
    EXPECT_EQ(Run("MD " + Quoted(name)), Result(0, ""));
    EXPECT_TRUE(HasAnyCase(name));
    // Just the new directory may be left; a further entry would be a side effect of one of the
    // commands.
    EXPECT_EQ(Entries().size(), 1u);
    // The next name starts with an empty directory.
    for (const std::string& entry : Entries()) fs::remove_all(dir_ / entry);
  }
  // Unquoted, the words stay words: the commands fail or miss, and nothing is started.
  for (const std::string name : kHostileNames) {
    // Results are ignored here because they differ by name: "DEL a;touch pwned" has two parameters
    // and is refused, while "DEL x|y" looks for a file. What counts is that no pwned appears.
    Run("DEL " + name);
    Run("ATTRIB +R " + name);
    Run("REN " + name + " x");
    Run("MD " + name + " > " + name);
  }
  EXPECT_FALSE(HasAnyCase("pwned"));
  EXPECT_FALSE(fs::exists(temp_.previous() / "pwned"));
}

TEST_F(CommandCom, WildcardsReachHostileAndLongNamesAsNames) {
  // The extensions differ in case, yet *.INT must match them all. Names with blanks need no quotes
  // here, since found names go to DOS directly and not through the parser again.
  for (const char* name : {"a;b.int", "x|y.INT", "$(ls).int", "a;touch pwned.int", "`id` & more.Int"}) Put(name);
  Put("keep.txt");
  EXPECT_EQ(Run("ATTRIB +R *.INT"), Result(0, ""));
  EXPECT_TRUE(ReadOnly("a;touch pwned.int") && ReadOnly("`id` & more.Int"));
  EXPECT_EQ(Run("ATTRIB -R *.INT"), Result(0, ""));
  EXPECT_EQ(Run("DEL *.INT"), Result(0, ""));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"keep.txt"}));
}

// The real program: "/c" and the line, or the line in several arguments joined by blanks.
TEST_F(CommandCom, RealProgramTakesSlashCAndOneLine) {
  auto run = [](std::vector<std::string> arguments) {
    ChildOutcome outcome = RunChild([&](int) {
      std::vector<char*> argv;
      // The pointers refer to the strings in arguments, which must stay unchanged until execv; the
      // list must end in a null pointer.
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      // Both output streams are discarded, so these checks rest on the exit code and the files
      // left behind.
      int nul = open("/dev/null", O_WRONLY);
      dup2(nul, 1);
      dup2(nul, 2);
      execv(COMMAND_COM, argv.data());
      // Reached only when execv fails; 126 differs from the 0 and 1 that the program returns.
      return 126;
    });
    // A child that did not exit normally gives -1, which matches no expected code.
    return WIFEXITED(outcome.status) ? WEXITSTATUS(outcome.status) : -1;
  };
  EXPECT_EQ(run({"command.com", "/c", "MD \"a;touch pwned\""}), 0);
  EXPECT_TRUE(HasAnyCase("a;touch pwned"));
  // The three arguments become "del $(touch pwned)", which has two parameters and so fails.
  EXPECT_EQ(run({"command.com", "/C", "del", "$(touch", "pwned)"}), 1);
  EXPECT_EQ(run({"command.com", "/c", "del `touch pwned` > nul"}), 1);
  // An empty line is a success, as it is in process.
  EXPECT_EQ(run({"command.com", "/c"}), 0);
  // Without /c the program prints its usage and ends with 1 before it looks at MD.
  EXPECT_EQ(run({"command.com", "MD", "X"}), 1);
  EXPECT_FALSE(Has("X"));
  EXPECT_FALSE(Has("pwned"));
  EXPECT_FALSE(fs::exists(temp_.previous() / "pwned"));
}

// The way the programs run it: through the command processor call, by COMSPEC and along PATH.
TEST_F(CommandCom, RunThroughTheCommandProcessorCall) {
  const char* path = std::getenv("PATH");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string oldPath = path ? path : "";
  Put("$(touch pwned).int");
  setenv("COMSPEC", COMMAND_COM, 1);
  platform::process::RunCommandProcessor("del \"$(touch pwned).int\" > Nul");
  EXPECT_TRUE(Entries().empty());
  // With COMSPEC gone, the next call has to find the program through PATH, which is set to its
  // directory alone.
  unsetenv("COMSPEC");
  setenv("PATH", fs::path(COMMAND_COM).parent_path().c_str(), 1);
  platform::process::RunCommandProcessor("MD .\\SYS");
  // The environment belongs to the whole test process, so PATH is put back for whatever runs next.
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SYS"}));
  EXPECT_FALSE(fs::exists(temp_.previous() / "pwned"));
}

}  // namespace
