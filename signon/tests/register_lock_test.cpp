// The register lock held by another workstation. The headless console's clock only moves while the
// program waits, so the eleven seconds of retries pass at once.
#include <gtest/gtest.h>

#include <string>

#include "platform/timer/timer.h"
#include "signon/main_flow.h"
#include "signon/tests/keys.h"
#include "signon/tests/sign_on_fixture.h"

namespace signon {

namespace {

constexpr const char* kLockMessage = "The user lock file USERLOK.LOK cannot be created.";

class RegisterLock : public ProductDirectory {
 protected:
  void SetUp() override {
    ProductDirectory::SetUp();
    setenv("DONTCLRKEYBUF", "1", 1);
    SetRegister(RecordBytes("JOE", "JOE"));
    WriteHostFile(dir_ / "SYS" / "UserLock.Lok", "");
  }
  void TearDown() override {
    unsetenv("DONTCLRKEYBUF");
    ProductDirectory::TearDown();
  }
};

TEST_F(RegisterLock, HeldByAnotherGivesUpAfterElevenAttempts) {
  // The key after the ID only ends the wait after the message; it is never read.
  headless::Type(Keys({"JOE", headless::kEnter, "x"}));
  headless::Outcome outcome = headless::Run([] { SignOnMain(); });
  EXPECT_EQ(outcome.end, headless::Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_EQ(headless::KeysLeft(), 1u);
  EXPECT_EQ(headless::RowText(23).substr(2, 75), kLockMessage + std::string(75 - 49, ' '));
  EXPECT_EQ(headless::RowAttributes(23)[2], 0x17);
  // Each failed attempt waits 18 ticks: 11 of them.
  EXPECT_GE(platform::BiosTickCount(), 11 * 18);
  EXPECT_LT(platform::BiosTickCount(), 12 * 18);
  // Another run's lock is never removed.
  EXPECT_TRUE(LockPresent());
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE"));
}

}  // namespace

}  // namespace signon
