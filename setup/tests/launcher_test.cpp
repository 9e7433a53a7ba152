/*
 * Runs the whole launcher in a temporary product directory and checks how the run ended, which
 * files remain and what reached the screen. A run is prepared with headless::Reset and queued
 * keys, then carried out by headless::Run, whose Outcome tells a started program from an exit or a
 * wait for a key. In a normal run BLG.EXE is renamed over the launcher, TAXORBIT.EXE, so a
 * scenario that gets that far needs a freshly shipped directory. The failure scenarios show which
 * steps come before that rename and which after it.
 */
#include "setup/launcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/critical_error.h"
#include "platform/dos/dos.h"
#include "setup/tests/product_directory.h"
#include "tests/support/headless.h"
#include "toolbox/dos/programs.h"
#include "toolbox/screen/popup_windows.h"

namespace setup {

using namespace toolbox;

namespace {

namespace headless = platform::headless;
using End = headless::Outcome::End;
using Files = std::map<std::string, std::string>;

const std::string kVersion = "Brightledge\r\n4.21\r\n07\r\n";
// The contents differ so that a test can tell which program ended up under a name: after the
// rename TAXORBIT.EXE holds kMainProgram.
const std::string kMainProgram = "the main program";
const std::string kLauncher = "the launcher";
const std::string kSignOn = "the sign-on program";

// The product directory as shipped.
void Ship(const ProductDirectory& site) {
  site.Write("BLG.VER", kVersion);
  site.Write("BLG.EXE", kMainProgram);
  // The start needs execute permission; one test takes it away again to make the start fail.
  std::filesystem::permissions(site.path() / "BLG.EXE", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  site.Write("TAXORBIT.EXE", kLauncher);
  site.Write("CORVLAN.EXE", kSignOn);
}

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class Launcher : public testing::Test {
 protected:
  // The vector outlives a test, so it is cleared to keep a handler set during one run out of the
  // next.
  void TearDown() override { platform::dos::SetCriticalErrorVector(nullptr); }

  // The name is relative and is looked up in the current directory, so a ProductDirectory must
  // exist first.
  static void MakeReadOnly(const char* name) {
    ASSERT_EQ(platform::dos::SetAttributes(name, platform::dos::kReadOnly), 0);
  }
  // Keys are queued before the run, so a test can count with KeysLeft how many were never read.
  // TerminateNormally gives the run a proper end if RunLauncher returns.
  headless::Outcome Launch(const std::vector<std::string>& arguments, std::string_view keys = "") {
    headless::Reset({3, arguments});
    headless::Type(keys);
    return headless::Run([] {
      RunLauncher();
      TerminateNormally();
    });
  }
  static bool ScreenUntouched() {
    // Untouched cells hold NUL, not a blank, so even writing blanks counts as output.
    for (int row = 0; row < 25; ++row)
      if (headless::RowText(row) != std::string(80, '\0')) return false;
    return true;
  }
};

TEST_F(Launcher, LaysTheDirectoryOutForEachPairOfAnswers) {
  // The first answer decides whether CORVLAN.EXE stays, the second whether the marker is written:
  // "ny" deletes the sign-on program and leaves a marker. Capitals count as well.
  const struct {
    const char* keys;
    bool signOnKept;
    bool marker;
  } cases[] = {{"nn", false, false}, {"ny", false, true}, {"yn", true, false}, {"YY", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ProductDirectory site;
    Ship(site);
    // The old marker has two lines, so the expected "T\r\n" proves that it is replaced and not
    // appended to. With "n" as the second answer it must be gone.
    site.Write("TFG.FIL", "an old marker\r\nof two lines\r\n");
    // Read-only attributes must stop neither the rename over the launcher nor the deletion of
    // CORVLAN.EXE.
    MakeReadOnly("TAXORBIT.EXE");
    MakeReadOnly("CORVLAN.EXE");
    headless::Outcome outcome = Launch({}, c.keys);
    EXPECT_EQ(outcome.end, End::Started);
    EXPECT_EQ(headless::KeysLeft(), 0u);
    Files expected = {{"BLG.VER", kVersion}, {"TAXORBIT.EXE", kMainProgram}};
    if (c.signOnKept) expected["CORVLAN.EXE"] = kSignOn;
    if (c.marker) expected["TFG.FIL"] = "T\r\n";
    EXPECT_EQ(site.Files(), expected);
  }
}

TEST_F(Launcher, WithACommandLineAsksNothingAndWritesNothing) {
  const struct {
    std::vector<std::string> arguments;
    bool signOnKept;
  } cases[] = {{{"JOE", "*"}, true}, {{"JOE", "/M", "*"}, true}, {{"JOE", "/M"}, false}, {{""}, false}};
  for (const auto& c : cases) {
    ProductDirectory site;
    Ship(site);
    // The mixed-case name checks that the old marker is found and removed however the host spells
    // it.
    site.Write("Tfg.fil", "T\r\n");  // left by an earlier installation
    MakeReadOnly("TAXORBIT.EXE");
    MakeReadOnly("CORVLAN.EXE");
    headless::Outcome outcome = Launch(c.arguments);
    EXPECT_EQ(outcome.end, End::Started);
    EXPECT_TRUE(ScreenUntouched());
    EXPECT_EQ(WindowLevel, 0);
    Files expected = {{"BLG.VER", kVersion}, {"TAXORBIT.EXE", kMainProgram}};
    if (c.signOnKept) expected["CORVLAN.EXE"] = kSignOn;
    EXPECT_EQ(site.Files(), expected);
  }
}

TEST_F(Launcher, StartsTheMainProgramWithTheTailUnchanged) {
  const struct {
    std::vector<std::string> arguments;
    std::string keys;
    std::string tail;
  } cases[] = {
      {{}, "nn", ""},
      {{"JOE", "*"}, "", " JOE *"},
      {{"A1      ", "/M", "*"}, "", " A1       /M *"},
      {{std::string(68, 'X')}, "", " " + std::string(68, 'X')},     // LaunchCommand exactly 80 characters
      {{"JOE", std::string(120, 'Y')}, "", " JOE " + std::string(120, 'Y')},  // longer than 80: handed on whole
      {{std::string(126, 'Z')}, "", " " + std::string(126, 'Z')},  // the longest tail DOS gives a program
  };
  for (const auto& c : cases) {
    ProductDirectory site;
    Ship(site);
    headless::Outcome outcome = Launch(c.arguments, c.keys);
    ASSERT_EQ(outcome.end, End::Started) << c.tail;
    // The prefix has 11 characters, so the tail of a blank and 68 letters makes exactly 11 + 69 =
    // 80.
    EXPECT_EQ(LaunchCommand.view(), ".\\Taxorbit " + c.tail);
    const std::filesystem::path program = outcome.program;
    EXPECT_EQ(program.parent_path(), site.path());
    EXPECT_EQ(Upper(program.filename().string()), "TAXORBIT.EXE");
    // The tail reaches the program as one argument with its leading blank, not split into words.
    if (!c.tail.empty()) {
      EXPECT_EQ(outcome.arguments, std::vector<std::string>{c.tail});
    }
  }
}

TEST_F(Launcher, ATailLongerThanDosGivesIsRefusedBeforeAnythingChanges) {
  ProductDirectory site;
  Ship(site);
  const Files before = site.Files();
  testing::internal::CaptureStderr();
  // " JOE " and 123 letters make 128 characters, one more than the limit.
  headless::Outcome outcome = Launch({"JOE", std::string(123, 'Z')});
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(site.Files(), before);
  EXPECT_NE(message.find("longer than the 127 characters"), std::string::npos) << message;
  EXPECT_TRUE(ScreenUntouched());
}

TEST_F(Launcher, EndsWithExitCode0WhenTheMainProgramCannotStart) {
  ProductDirectory site;
  Ship(site);
  // The permission belongs to the file and moves with the rename, so the layout succeeds and only
  // the start fails.
  std::filesystem::permissions(site.path() / "BLG.EXE", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::remove);
  headless::Outcome outcome = Launch({"JOE", "*"});
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(site.Files(),
            (Files{{"BLG.VER", kVersion}, {"CORVLAN.EXE", kSignOn}, {"TAXORBIT.EXE", kMainProgram}}));
  EXPECT_TRUE(ScreenUntouched());
}

// The drive goes away just as the main program is started: the critical-error box, as for every DOS
// service after the first; Retry meets it again, Abort ends with 0 and nothing is started.
TEST_F(Launcher, ADriveNotReadyAtTheMainProgramsStartShowsTheCriticalErrorBox) {
  // The text is 40 characters wide with both border characters, to match the substr(20, 40) below.
  const std::string kNotReady = "\xB3 Drive Not Ready Reading Drive C" + std::string(6, ' ') + "\xB3";
  // "a" aborts at the first box; "ra" needs a second box for its "a", so an empty key queue proves
  // that Retry tried again.
  for (const char* keys : {"a", "ra"}) {
    SCOPED_TRACE(keys);
    ProductDirectory site;
    Ship(site);
    // ENOTCONN is the error the start meets; the box reports it as a drive not ready.
    headless::Reset({3, {"JOE", "*"}, ENOTCONN});
    headless::TypeWhenAsked(keys);
    headless::Outcome outcome = headless::Run([] {
      RunLauncher();
      TerminateNormally();
    });
    EXPECT_EQ(outcome.end, End::Exited);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(headless::KeysLeft(), 0u);
    EXPECT_EQ(site.Files(),
              (Files{{"BLG.VER", kVersion}, {"CORVLAN.EXE", kSignOn}, {"TAXORBIT.EXE", kMainProgram}}));
  }
  // Without a key the box stays up, waiting.
  ProductDirectory site;
  Ship(site);
  headless::Reset({3, {"JOE", "*"}, ENOTCONN});
  headless::Outcome outcome = headless::Run([] {
    RunLauncher();
    TerminateNormally();
  });
  EXPECT_EQ(outcome.end, End::InputExhausted);
  EXPECT_EQ(headless::RowText(10).substr(20, 40), kNotReady);
}

// Several workstations start the launcher at once: the one that comes second finds BLG.EXE gone and
// the main program in the launcher's place, and starts it.
TEST_F(Launcher, TheSecondOfTwoAtOnceFindsTheMainProgramInPlaceAndStartsIt) {
  ProductDirectory site;
  Ship(site);
  // The rename replaces the launcher, which leaves the directory as the first workstation would
  // have left it.
  std::filesystem::rename(site.path() / "BLG.EXE", site.path() / "TAXORBIT.EXE");
  headless::Outcome outcome = Launch({"JOE", "*"});
  ASSERT_EQ(outcome.end, End::Started);
  EXPECT_EQ(Upper(std::filesystem::path(outcome.program).filename().string()), "TAXORBIT.EXE");
  EXPECT_EQ(site.Files(),
            (Files{{"BLG.VER", kVersion}, {"CORVLAN.EXE", kSignOn}, {"TAXORBIT.EXE", kMainProgram}}));
}

// A step of the layout that cannot be made stops it with a message and exit code 1, and the site
// keeps a program TAXORBIT that starts.
TEST_F(Launcher, AStepThatFailsStopsTheLayoutWithAMessage) {
  const struct {
    const char* what;
    void (*prepare)(const ProductDirectory&);
    const char* message;
  } cases[] = {
      {"the launcher still in place and no BLG.EXE",
       [](const ProductDirectory& site) {
         std::filesystem::remove(site.path() / "BLG.EXE");
         // TAXORBIT.EXE becomes a copy of the running test program, so here the launcher finds
         // itself in that place and must not start it as the main program.
         std::filesystem::copy_file("/proc/self/exe", site.path() / "TAXORBIT.EXE",
                                    std::filesystem::copy_options::overwrite_existing);
       },
       "BLG.EXE, the main program as shipped, is missing"},
      {"a directory in the launcher's place",
       [](const ProductDirectory& site) {
         std::filesystem::remove(site.path() / "TAXORBIT.EXE");
         // The inner directory keeps this one from being removed as an empty directory.
         std::filesystem::create_directories(site.path() / "TAXORBIT.EXE" / "inside");
       },
       "BLG.EXE could not take the place of TAXORBIT.EXE (DOS error 5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProductDirectory site;
    Ship(site);
    c.prepare(site);
    testing::internal::CaptureStderr();
    headless::Outcome outcome = Launch({"JOE", "*"});
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.end, End::Exited);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_NE(message.find("the main program was not started"), std::string::npos) << message;
  }
}

TEST_F(Launcher, WithoutACommandProcessorNothingChanges) {
  ProductDirectory site;
  Ship(site);
  const Files before = site.Files();
  const char* const inherited = std::getenv("PATH");
  // The value is copied because a later setenv may invalidate the pointer from getenv.
  const std::string path = inherited != nullptr ? inherited : "";
  // This must follow the construction of the ProductDirectory, which sets COMSPEC. PATH then leads
  // only to the product directory, where there is no command processor.
  unsetenv("COMSPEC");
  setenv("PATH", site.path().c_str(), 1);
  testing::internal::CaptureStderr();
  headless::Outcome outcome = Launch({"JOE"});
  const std::string message = testing::internal::GetCapturedStderr();
  // PATH is restored before the checks, so a failing one cannot leave it changed for later tests.
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(message.find("the command processor COMMAND.COM cannot be found"), std::string::npos) << message;
  EXPECT_EQ(site.Files(), before);
}

TEST_F(Launcher, AMissingVersionFileStopsItBeforeAnythingChanges) {
  ProductDirectory site;
  Ship(site);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"JOE"}}) {
    // The second pass finds the file already gone, and remove then merely returns false. One
    // directory serves both passes because neither run may change it.
    std::filesystem::remove(site.path() / "BLG.VER");
    const Files before = site.Files();
    testing::internal::CaptureStderr();
    headless::Outcome outcome = Launch(arguments, "yy");
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.end, End::Exited);
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(report.find("BLG.VER"), std::string::npos) << report;
    EXPECT_EQ(site.Files(), before);
    EXPECT_TRUE(ScreenUntouched());
    // Both keys are still queued, so the run stopped before the first question.
    EXPECT_EQ(headless::KeysLeft(), 2u);
  }
}

TEST_F(Launcher, AMarkerThatCannotBeWrittenStopsItBeforeTheRename) {
  ProductDirectory site;
  Ship(site);
  std::filesystem::create_directory(site.path() / "TFG.FIL");  // DOS cannot create a file over it
  testing::internal::CaptureStderr();
  headless::Outcome outcome = Launch({}, "yy");
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_NE(report.find("TFG.Fil"), std::string::npos) << report;
  Files files = site.Files();
  // The map is a non-const copy because operator[] inserts: a missing file reads as an empty
  // string and fails the comparison.
  EXPECT_EQ(files["BLG.EXE"], kMainProgram);
  EXPECT_EQ(files["TAXORBIT.EXE"], kLauncher);
}

}  // namespace

}  // namespace setup
