#include "signon/user_register.h"

#include <gtest/gtest.h>

#include <string>

#include "signon/program_state.h"
#include "signon/tests/keys.h"
#include "signon/tests/sign_on_fixture.h"

using platform::DWord;

namespace signon {

namespace {

class UserRegisterTest : public ProductDirectory {
 protected:
  // Searches for the ID under the lock, as the dialogue does.
  bool Find(const std::string& id) {
    UserId = id + std::string(8 - id.size(), ' ');
    bool found = false;
    headless::Run([&] {
      ASSERT_TRUE(TakeRegisterLock());
      found = FindUser();
      ReleaseRegisterLock();
    });
    return found;
  }
  // Adds the user just searched for, saved under the lock as a new user is.
  void Add(const std::string& name) {
    SetRecordId(WorkingRecord, UserId);
    SetRecordName(WorkingRecord, name + std::string(30 - name.size(), ' '));
    headless::Run([] {
      ASSERT_TRUE(TakeRegisterLock());
      SaveUserRecord(false);
    });
    EXPECT_FALSE(LockPresent());
  }
};

TEST_F(UserRegisterTest, FirstUserOfAFreshInstallationIsRecordOne) {
  fs::create_directory("JOE");
  EXPECT_FALSE(Find("JOE"));
  EXPECT_EQ(RecordNumber, 0u);
  Add("JOE BLOGGS");
  EXPECT_EQ(RecordNumber, 1u);
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE BLOGGS"));
  EXPECT_TRUE(fs::exists(FindCaseBlind("JOE", "INUSE.LOK")));
  EXPECT_EQ(fs::file_size(FindCaseBlind("JOE", "INUSE.LOK")), 0u);
}

TEST_F(UserRegisterTest, SecondUserIsAppendedAndAFoundUserRewrittenInPlace) {
  SetRegister(RecordBytes("JOE", "JOE BLOGGS", 0));
  EXPECT_FALSE(Find("ANN"));
  EXPECT_EQ(RecordNumber, 2u);
  Add("ANN");
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE BLOGGS", 0) + RecordBytes("ANN", "ANN"));

  EXPECT_TRUE(Find("JOE"));
  EXPECT_EQ(RecordNumber, 1u);
  EXPECT_EQ(RecordName(WorkingRecord), "JOE BLOGGS" + std::string(20, ' '));
  headless::Run([] { SaveUserRecord(true); });
  // Only the active flag changes.
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE BLOGGS") + RecordBytes("ANN", "ANN"));
  EXPECT_FALSE(LockPresent());
}

TEST_F(UserRegisterTest, FoundRecordIsWrittenBackUnchangedButForTheActiveFlag) {
  // A record another program wrote: other lengths and fillers.
  std::string odd = RecordBytes("JO", "X", 0);
  odd[9] = '#';
  odd[10] = 5;
  odd[49] = '$';
  odd[51] = '%';
  SetRegister(odd);
  ASSERT_TRUE(Find("JO"));
  EXPECT_EQ(RecordName(WorkingRecord), "X    ");
  headless::Run([] { SaveUserRecord(true); });
  odd[50] = 1;
  EXPECT_EQ(Register(), odd);
}

TEST_F(UserRegisterTest, TrailingPieceIsOverwrittenByTheNextRecord) {
  SetRegister(RecordBytes("A", "A") + RecordBytes("B", "B") + std::string(26, 'z'));
  EXPECT_FALSE(Find("C"));
  EXPECT_EQ(RecordNumber, 3u);
  Add("C");
  EXPECT_EQ(Register(), RecordBytes("A", "A") + RecordBytes("B", "B") + RecordBytes("C", "C"));
}

TEST_F(UserRegisterTest, RegisterWithoutAWholeRecordIsEmpty) {
  for (std::size_t size : {0u, 1u, 51u}) {
    SetRegister(std::string(size, 'z'));
    EXPECT_FALSE(Find("JOE")) << size;
    EXPECT_EQ(RecordNumber, 1u) << size;
    Add("JOE");
    EXPECT_EQ(Register(), RecordBytes("JOE", "JOE")) << size;
  }
}

TEST_F(UserRegisterTest, ComparisonIsExact) {
  SetRegister(RecordBytes("JO", "JO"));
  EXPECT_TRUE(Find("JO"));
  EXPECT_FALSE(Find("J"));
  EXPECT_FALSE(Find("JOE"));
  // The ID's length byte takes part: a record of another length never matches.
  std::string shorter = RecordBytes("JO", "JO");
  shorter[0] = 2;
  SetRegister(shorter);
  EXPECT_FALSE(Find("JO"));
}

TEST_F(UserRegisterTest, RegisterGrowsPast630Users) {
  std::string bytes;
  for (int i = 1; i <= 700; ++i) bytes += RecordBytes("U" + std::to_string(i), "USER");
  SetRegister(bytes);
  EXPECT_TRUE(Find("U700"));
  EXPECT_EQ(RecordNumber, 700u);
  EXPECT_TRUE(Find("U631"));
  EXPECT_EQ(RecordNumber, 631u);
  EXPECT_FALSE(Find("NEW"));
  EXPECT_EQ(RecordNumber, 701u);
  Add("NEW");
  EXPECT_EQ(Register(), bytes + RecordBytes("NEW", "NEW"));
  EXPECT_TRUE(Find("NEW"));
  EXPECT_EQ(RecordNumber, 701u);
}

TEST_F(UserRegisterTest, MissingUserDirectoryMeansNoMarker) {
  EXPECT_FALSE(Find("ANN"));
  Add("ANN");
  EXPECT_EQ(Register(), RecordBytes("ANN", "ANN"));
  EXPECT_FALSE(fs::exists("ANN"));
}

TEST_F(UserRegisterTest, ExistingMarkerStaysAsItIs) {
  fs::create_directory("JOE");
  WriteHostFile("JOE/INUSE.LOK", "left by the first sign-on");
  SetRegister(RecordBytes("JOE", "JOE"));
  ASSERT_TRUE(Find("JOE"));
  headless::Run([] { SaveUserRecord(true); });
  EXPECT_EQ(ReadHostFile("JOE/INUSE.LOK"), "left by the first sign-on");
}

// On a share whose create-new is not exclusive, another workstation can hold the lock at the same
// time and write the place this run found for its user: the save finds the user's place again.
TEST_F(UserRegisterTest, APlaceWrittenByAnotherWorkstationSinceTheSearchIsFoundAgain) {
  const std::string joe = RecordBytes("JOE", "JOE", 0), bob = RecordBytes("BOB", "BOB");
  struct Case {
    const char* what;
    std::string before, meanwhile, after;
    DWord place;
  } cases[] = {
      {"a user appended at the found place", joe, joe + bob, joe + bob + RecordBytes("ANN", "ANN"), 3},
      {"the missing register made", "", bob, bob + RecordBytes("ANN", "ANN"), 2},
      {"the same user added", "", bob + RecordBytes("ANN", "ANN ELSEWHERE", 0),
       bob + RecordBytes("ANN", "ANN ELSEWHERE"), 2},
  };
  for (const Case& c : cases) {
    fs::remove(RegisterPath());
    if (!c.before.empty()) SetRegister(c.before);
    EXPECT_FALSE(Find("ANN")) << c.what;
    SetRegister(c.meanwhile);
    Add("ANN");
    EXPECT_EQ(Register(), c.after) << c.what;
    EXPECT_EQ(RecordNumber, c.place) << c.what;
  }
}

// The lock file no longer holds what this run wrote: another run holds it, so nothing is written
// and the other's lock stays; the save waits for the lock anew and here gives up.
TEST_F(UserRegisterTest, NothingIsWrittenUnderALockThatIsNoLongerThisRuns) {
  SetRegister(RecordBytes("JOE", "JOE"));
  UserId = "ANN     ";
  SetRecordId(WorkingRecord, UserId);
  SetRecordName(WorkingRecord, "ANN" + std::string(27, ' '));
  const std::string other =
      "signon workstation=WS2 process=1 since=2024-12-23T12:34:56 machine=elsewhere "
      "boot=b started=1 take=1\r\n";
  headless::Type(Keys({"x"}));
  headless::Outcome outcome = headless::Run([&] {
    ASSERT_TRUE(TakeRegisterLock());
    ASSERT_FALSE(FindUser());
    WriteHostFile(LockPath(), other);
    SaveUserRecord(false);
    ADD_FAILURE() << "SaveUserRecord came back";
  });
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE"));
  EXPECT_EQ(ReadHostFile(LockPath()), other);
  EXPECT_FALSE(RegisterLockHeld);
}

TEST_F(UserRegisterTest, RegisterThatCannotBeCreatedReleasesTheLockAndEndsAfterAKey) {
  // A directory in the register's place: the search sees no register, the create fails.
  fs::create_directory(dir_ / "SYS" / "USERID.FIL");
  EXPECT_FALSE(Find("JOE"));
  EXPECT_EQ(RecordNumber, 0u);
  SetRecordName(WorkingRecord, "JOE");
  headless::Type(Keys({"x"}));
  headless::Outcome outcome = headless::Run([] {
    ASSERT_TRUE(TakeRegisterLock());
    SaveUserRecord(false);
    ADD_FAILURE() << "SaveUserRecord came back";
  });
  EXPECT_EQ(outcome.end, headless::Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_FALSE(LockPresent());
  EXPECT_FALSE(RegisterLockHeld);
  // The key only ended the wait; it was not read.
  EXPECT_EQ(headless::KeysLeft(), 1u);
}

TEST_F(UserRegisterTest, UnreadableRegisterReleasesTheLockAndEndsAfterAKey) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  SetRegister(RecordBytes("JOE", "JOE"));
  fs::permissions(RegisterPath(), fs::perms::none);
  UserId = "JOE     ";
  headless::Type(Keys({"x"}));
  headless::Outcome outcome = headless::Run([] {
    ASSERT_TRUE(TakeRegisterLock());
    FindUser();
    ADD_FAILURE() << "FindUser came back";
  });
  EXPECT_EQ(outcome.end, headless::Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);
  EXPECT_FALSE(LockPresent());
}

}  // namespace

}  // namespace signon
