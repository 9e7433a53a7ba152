// The register lock: held by another workstation, left by a run of this machine that died, and the
// holder line this program writes into it. The headless console's clock only moves while the
// program waits, so the eleven seconds of retries pass at once.
#include "signon/register_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/timer/timer.h"
#include "signon/main_flow.h"
#include "signon/tests/keys.h"
#include "signon/tests/sign_on_fixture.h"

namespace process = platform::process;

namespace signon {

namespace {

constexpr const char* kDeleteAdvice = "Delete SYS\\USERLOCK.LOK if that sign-on is no longer running.";

// A process id that no process has: a child's, once it has ended and been waited for.
long EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

LockHolder Holder(const process::ProcessIdentity& process) {
  return LockHolder{process, "2024-12-23 12:34:56", "0123456789abcdef"};
}

class RegisterLock : public ProductDirectory {
 protected:
  void SetUp() override {
    ProductDirectory::SetUp();
    setenv("DONTCLRKEYBUF", "1", 1);
    SetRegister(RecordBytes("JOE", "JOE"));
  }
  void TearDown() override {
    unsetenv("DONTCLRKEYBUF");
    ProductDirectory::TearDown();
  }
  void SetLock(const std::string& text) const { WriteHostFile(dir_ / "SYS" / "UserLock.Lok", text); }
  std::string Lock() const { return ReadHostFile(LockPath()); }
  // Signs JOE on; the key after the ID only ends a wait that gives up.
  headless::Outcome SignOnJoe() {
    headless::Type(Keys({"JOE", headless::kEnter, "x"}));
    return headless::Run([] { SignOnMain(); });
  }
  // Takes the lock as the dialogue does and lets it go again.
  bool TakeAndRelease() {
    bool taken = false;
    headless::Run([&] {
      taken = TakeRegisterLock();
      if (taken) {
        held_ = Lock();
        ReleaseRegisterLock();
      }
    });
    return taken;
  }
  std::string held_;
};

TEST_F(RegisterLock, OneThatNamesNoHolderGivesUpAfterElevenSeconds) {
  SetLock("");
  headless::Outcome outcome = SignOnJoe();
  EXPECT_EQ(outcome.end, headless::Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_EQ(headless::KeysLeft(), 1u);
  EXPECT_EQ(headless::RowText(21).substr(4, 44), "Held by a sign-on that does not name itself.");
  EXPECT_EQ(headless::RowText(23).substr(2, 75), kDeleteAdvice + std::string(75 - 61, ' '));
  EXPECT_EQ(headless::RowAttributes(23)[2], 0x17);
  EXPECT_GE(platform::timer::BiosTickCount(), 11 * 18);
  EXPECT_LT(platform::timer::BiosTickCount(), 12 * 18);
  // Another run's lock is never removed.
  EXPECT_EQ(Lock(), "");
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE"));
}

TEST_F(RegisterLock, AnotherWorkstationsLockNamesItsHolderWhenTheWaitGivesUp) {
  process::ProcessIdentity elsewhere{"WS9", "another-machine/pid:[1]", "another-boot", 4321, 77};
  const std::string text = HolderText(Holder(elsewhere));
  SetLock(text);
  headless::Outcome outcome = SignOnJoe();
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_EQ(headless::RowText(21).substr(4, 55), "Held by WS9, process 4321, since 2024-12-23 12:34:56.  ");
  EXPECT_EQ(headless::RowText(23).substr(2, 61), kDeleteAdvice);
  EXPECT_EQ(Lock(), text);
}

TEST_F(RegisterLock, ALockOfARunOfThisMachineThatEndedIsTakenOverAtOnce) {
  process::ProcessIdentity ended = process::ThisProcess();
  ended.process = EndedProcess();
  SetLock(HolderText(Holder(ended)));
  EXPECT_TRUE(TakeAndRelease());
  EXPECT_EQ(platform::timer::BiosTickCount(), 0);
  // The lock was this run's: its own holder line, and gone once let go.
  const std::optional<LockHolder> holder = ReadHolderText(held_);
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->process.process, process::ThisProcess().process);
  EXPECT_FALSE(LockPresent());
  // No file of the take-over is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "SYS"), fs::directory_iterator()), 1);
}

TEST_F(RegisterLock, ALockOfARunOfThisMachineThatStillRunsIsWaitedFor) {
  process::ProcessIdentity running = process::ThisProcess();
  running.process = getppid();
  running.started = 0;  // not known: the process is taken to be the one that wrote the lock
  SetLock(HolderText(Holder(running)));
  headless::Outcome outcome = SignOnJoe();
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_NE(headless::RowText(21).find("process " + std::to_string(getppid()) + " (running), since"),
            std::string::npos);
  EXPECT_TRUE(LockPresent());
}

TEST_F(RegisterLock, AFolderThatTakesNoNewFileEndsTheWaitAtOnceWithTheReason) {
  struct Case {
    const char* what;
    void (*arrange)(const fs::path& sys);
    const char* reason;
  };
  const Case cases[] = {
      {"a link, never written through",
       [](const fs::path& sys) {
         fs::rename(sys, sys.parent_path() / "ELSEWHERE");
         fs::create_directory_symlink("ELSEWHERE", sys);
       },
       "no permission to write there."},
      {"missing", [](const fs::path& sys) { fs::remove_all(sys); }, "the folder is missing."},
  };
  for (const Case& c : cases) {
    headless::Reset();
    c.arrange(dir_ / "SYS");
    bool taken = true;
    headless::Run([&] { taken = TakeRegisterLock(); });
    EXPECT_FALSE(taken) << c.what;
    const std::string message = std::string("The user lock file cannot be created in SYS: ") + c.reason;
    EXPECT_EQ(headless::RowText(23).substr(2, message.size()), message) << c.what;
    EXPECT_EQ(platform::timer::BiosTickCount(), 0) << c.what;
    fs::remove_all(dir_ / "SYS");
    fs::remove_all(dir_ / "ELSEWHERE");
    fs::create_directory(dir_ / "SYS");
  }
}

TEST_F(RegisterLock, TheHolderLineNamesWhoTookItAndWhen) {
  EXPECT_TRUE(TakeAndRelease());
  const std::optional<LockHolder> holder = ReadHolderText(held_);
  ASSERT_TRUE(holder);
  const process::ProcessIdentity self = process::ThisProcess();
  EXPECT_EQ(holder->process.workstation, self.workstation);
  EXPECT_EQ(holder->process.process, self.process);
  EXPECT_EQ(holder->process.machine, self.machine);
  EXPECT_EQ(holder->since.size(), 19u);
  // Every taking is told apart from every other.
  const std::string first = held_;
  EXPECT_TRUE(TakeAndRelease());
  EXPECT_NE(ReadHolderText(held_)->take, holder->take);
  EXPECT_NE(held_, first);
}

TEST(HolderText, ReadBackAsWrittenAndNothingElseTakenForIt) {
  const LockHolder holder = Holder({"WS 1=x", "m/pid:[4]", "b", 12, 34});
  const std::string text = HolderText(holder);
  EXPECT_EQ(text,
            "signon workstation=WS_1_x process=12 since=2024-12-23T12:34:56 machine=m/pid:[4] boot=b "
            "started=34 take=0123456789abcdef\r\n");
  const std::optional<LockHolder> read = ReadHolderText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->process.workstation, "WS_1_x");
  EXPECT_EQ(read->process.process, 12);
  EXPECT_EQ(read->process.started, 34u);
  EXPECT_EQ(read->since, "2024-12-23 12:34:56");
  const std::string others[] = {"",
                                "\r\n",
                                text.substr(0, text.size() - 2),
                                "signon workstation=WS1\r\n",
                                "other " + text.substr(7),
                                text.substr(0, text.size() - 2) + " more=1\r\n",
                                "signon workstation=A process=x since=a machine= boot= started=1 take=t\r\n"};
  for (const std::string& other : others) {
    EXPECT_FALSE(ReadHolderText(other)) << other;
  }
}

}  // namespace

}  // namespace signon
