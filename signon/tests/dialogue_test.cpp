// The sign-on dialogue run through the whole program flow on the headless console.
#include "signon/dialogue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "signon/main_flow.h"
#include "signon/tests/keys.h"
#include "signon/tests/sign_on_fixture.h"

using platform::Attribute;
using platform::KeyPress;

namespace signon {

namespace {

using End = headless::Outcome::End;

// The register most tests start from: one user, whose last value turns from 0 to 1 when a sign-on
// succeeds. A test that expects no change compares with this constant again.
const std::string kRegistered = RecordBytes("JOE", "JOE BLOGGS", 0);

// A product directory with one registered user and an empty but executable main program, so that a
// sign-on can run as far as the hand-over.
class Dialogue : public ProductDirectory {
 protected:
  void SetUp() override {
    ProductDirectory::SetUp();
    // The tests queue their keys before the program starts. Without this variable the program
    // throws such type-ahead away and would find no input at the ID prompt.
    setenv("DONTCLRKEYBUF", "1", 1);
    WriteHostFile("TAXORBIT.EXE", "");
    fs::permissions("TAXORBIT.EXE", fs::perms::owner_all);
    SetRegister(kRegistered);
  }
  void TearDown() override {
    // The environment belongs to the whole test process, so the variable would otherwise reach
    // tests of other fixtures.
    unsetenv("DONTCLRKEYBUF");
    ProductDirectory::TearDown();
  }
  // Queues the keys first and then runs the program to its end, so the keys must cover every
  // prompt on the way; when they run out, the outcome is InputExhausted instead of Exited or
  // Started.
  headless::Outcome SignOn(const std::vector<KeyPress>& keys) {
    headless::Type(keys);
    return headless::Run([] { SignOnMain(); });
  }
  std::string Row(int row) const { return headless::RowText(row); }
  // Row and column count from 0, as in the program's own calls: At(23, 2, 75) is exactly the span
  // that ShowMessage fills.
  static std::string At(int row, int column, std::size_t length) {
    return headless::RowText(row).substr(static_cast<std::size_t>(column), length);
  }
};

void ExpectLeft(const headless::Outcome& outcome) {
  EXPECT_EQ(outcome.end, End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);
}

void ExpectStartedFor(const headless::Outcome& outcome, const std::string& tail) {
  // A failed ASSERT leaves only this helper. It keeps the checks below from reading a program and
  // arguments that were never set, but the calling test goes on.
  ASSERT_EQ(outcome.end, End::Started);
  EXPECT_EQ(fs::path(outcome.program).filename(), "TAXORBIT.EXE");
  // The tail arrives as one argument, blanks included: the ID padded to eight, a blank, "/M " if
  // the switch is set, then the asterisk. For JOE that makes six blanks before the asterisk.
  EXPECT_EQ(outcome.arguments, std::vector<std::string>{tail});
}

TEST_F(Dialogue, EscOrF3AtTheIdPromptEndsWithACleanScreen) {
  for (KeyPress key : {headless::kEsc, headless::kF3}) {
    // Each key gets a fresh console, so the second round cannot pass on the screen or cursor the
    // first one left.
    headless::Reset();
    ExpectLeft(SignOn({key}));
    for (int row = 0; row < 25; ++row) {
      EXPECT_EQ(Row(row), std::string(80, ' ')) << row;
      // 0x17 is the first entry of the colour set, so this also shows that the colour palette was
      // in force when the screen was cleared.
      EXPECT_EQ(headless::RowAttributes(row), std::vector<Attribute>(80, 0x17)) << row;
    }
    EXPECT_FALSE(headless::CursorHidden());
    EXPECT_EQ(headless::Cursor().row, 0);
    EXPECT_EQ(headless::Cursor().column, 0);
  }
  EXPECT_EQ(Register(), kRegistered);
}

TEST_F(Dialogue, EmptyIdRingsAndAsksAgain) {
  // Without the bell and the new pass the second ID would never be asked.
  ExpectStartedFor(SignOn(Keys({headless::kEnter, "JOE", headless::kEnter})), "JOE      *");
  EXPECT_EQ(headless::Bells(), 1);
}

TEST_F(Dialogue, KnownUserIsGreetedAndHandedOver) {
  // The user's own folder has to exist for INUSE.LOK to appear in it; the test looks for that file
  // after the hand-over.
  fs::create_directory("JOE");
  ExpectStartedFor(SignOn(Keys({"joe", headless::kEnter})), "JOE      *");
  EXPECT_EQ(At(10, 48, 8), "JOE     ");
  EXPECT_EQ(At(12, 20, 12), "User Name:  ");
  EXPECT_EQ(At(12, 32, 31), "JOE BLOGGS" + std::string(21, ' '));
  EXPECT_EQ(At(14, 20, 40), std::string(40, ' '));  // no warning
  EXPECT_TRUE(headless::CursorHidden());
  EXPECT_EQ(headless::Bells(), 0);
  // The ID was typed in lower case and still finds the record, and that record is changed in place
  // instead of a second one being added.
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE BLOGGS", 1));
  EXPECT_TRUE(fs::exists(FindCaseBlind("JOE", "INUSE.LOK")));
  // The register lock must be gone by the time the main program starts, or the other workstations
  // would wait for it.
  EXPECT_FALSE(LockPresent());
}

TEST_F(Dialogue, ActiveUserIsWarnedAndOnlyEnterOrEscAnswer) {
  fs::create_directory("JOE");
  // An INUSE.LOK that is already there is what makes the user count as active. Its text lets the
  // test see later whether the file was written anew.
  WriteHostFile("JOE/INUSE.LOK", "first");
  ExpectStartedFor(SignOn(Keys({"JOE", headless::kEnter, "ay", headless::kF3, headless::kTab, headless::kEnter})),
                   "JOE      *");
  EXPECT_EQ(At(14, 20, 40), "Warning!  This user is currently active.");
  EXPECT_EQ(At(16, 20, 39), "<ESC> to abort.  <ENTER> to Reset User.");
  // Four keys were ignored before Enter, yet one bell rang in all, so the ignored keys do not each
  // ring.
  EXPECT_EQ(headless::Bells(), 1);
  // Going on past the warning leaves the existing file as it was.
  EXPECT_EQ(ReadHostFile("JOE/INUSE.LOK"), "first");
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE BLOGGS", 1));

  // The second half signs on against the files the first one left, so JOE is still active and the
  // warning comes again, this time answered with Esc.
  headless::Reset();
  ExpectLeft(SignOn(Keys({"JOE", headless::kEnter, headless::kEsc})));
  EXPECT_FALSE(LockPresent());
}

TEST_F(Dialogue, NewUserIsAddedWithNameAndConfirmation) {
  fs::create_directory("ANN");
  // The four entries are the ID, the yes to adding, the name and the yes to its confirmation, each
  // closed by Enter. The lower-case letters check that every field turns them into capitals.
  ExpectStartedFor(SignOn(Keys({"ann", headless::kEnter, "y", headless::kEnter, "ann smith", headless::kEnter, "Y",
                                headless::kEnter})),
                   "ANN      *");
  EXPECT_EQ(At(12, 20, 24), "This user was not found!");
  EXPECT_EQ(At(14, 20, 39), "Do you want to add a new user (Y or N)?");
  EXPECT_EQ(At(14, 60, 1), "Y");
  EXPECT_EQ(At(16, 20, 13), "User's Name..");
  EXPECT_EQ(At(16, 34, 30), "ANN SMITH" + std::string(21, ' '));
  EXPECT_EQ(At(18, 20, 28), "Is this correct (Y or N)?...");
  EXPECT_EQ(At(18, 50, 1), "Y");
  EXPECT_EQ(headless::Bells(), 1);
  // The new record goes behind the existing ones, whose bytes stay as they were.
  EXPECT_EQ(Register(), kRegistered + RecordBytes("ANN", "ANN SMITH"));
  EXPECT_TRUE(fs::exists(FindCaseBlind("ANN", "INUSE.LOK")));
  EXPECT_FALSE(LockPresent());
}

TEST_F(Dialogue, NewUserWithABlankNameIsAddedToo) {
  // Of the two Enters in a row, the first closes the "Y" and the second leaves the name empty. No
  // folder ANN is made here, and the hand-over takes place all the same.
  ExpectStartedFor(SignOn(Keys({"ANN", headless::kEnter, "Y", headless::kEnter, headless::kEnter, "y",
                                headless::kEnter})),
                   "ANN      *");
  EXPECT_EQ(Register(), kRegistered + RecordBytes("ANN", ""));
}

TEST_F(Dialogue, FirstUserOfAFreshInstallationCreatesTheRegister) {
  fs::remove(RegisterPath());
  ExpectStartedFor(SignOn(Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "ANN", headless::kEnter, "Y",
                                headless::kEnter})),
                   "ANN      *");
  // The register holds the new record alone, with nothing written ahead of it.
  EXPECT_EQ(Register(), RecordBytes("ANN", "ANN"));
}

// The rows of the dialogue's state table that lead to a new pass or to the end.
struct PassCase {
  // Becomes the test's name unaltered, so it must be unique and made of letters, digits or
  // underscores only.
  const char* what;
  std::vector<KeyPress> keys;
  bool newPass;  // otherwise the program ended with exit code 99 right there
};

class DialoguePass : public Dialogue, public ::testing::WithParamInterface<PassCase> {};

TEST_P(DialoguePass, RegisterUntouchedAndLockReleased) {
  const PassCase& c = GetParam();
  // After a new pass the ID prompt must come back: Esc there ends the run with a clean screen.
  std::vector<KeyPress> keys = c.keys;
  // The added Esc tells the two endings apart. If the program ended too early, this key would be
  // left over and KeysLeft would not be 0; if a case marked as an ending came back to the prompt
  // instead, the keys would run out and the outcome would not be Exited.
  if (c.newPass) keys.push_back(headless::kEsc);
  headless::Outcome outcome = SignOn(keys);
  ExpectLeft(outcome);
  EXPECT_EQ(headless::KeysLeft(), 0u);
  EXPECT_EQ(Register(), kRegistered);
  EXPECT_FALSE(LockPresent());
  // The flag is checked as well as the file, because it is global and would carry over into the
  // next test in this process.
  EXPECT_FALSE(RegisterLockHeld);
}

// Esc and F3 mean different things by prompt: at the question whether to add the user they only
// close the field, whose default then leads to a new pass, while at the name and the confirmation
// they end the program, even after a "Y" has been typed.
INSTANTIATE_TEST_SUITE_P(
    StateTable, DialoguePass,
    ::testing::Values(
        PassCase{"AddQuestionDeclined", Keys({"ANN", headless::kEnter, "n", headless::kEnter}), true},
        PassCase{"AddQuestionLeftWithTheDefault", Keys({"ANN", headless::kEnter, headless::kEnter}), true},
        PassCase{"EscAtTheAddQuestionOnlyEndsTheEdit", Keys({"ANN", headless::kEnter, headless::kEsc}), true},
        PassCase{"F3AtTheAddQuestionOnlyEndsTheEdit", Keys({"ANN", headless::kEnter, headless::kF3}), true},
        PassCase{"ConfirmationOtherThanY",
                 Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "ANN", headless::kEnter, "X",
                       headless::kEnter}),
                 true},
        PassCase{"EscAtTheName", Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "AN", headless::kEsc}),
                 false},
        PassCase{"F3AtTheName", Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "AN", headless::kF3}), false},
        PassCase{"EscAtTheConfirmation",
                 Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "ANN", headless::kEnter, headless::kEsc}),
                 false},
        PassCase{"EscWinsOverAYesAtTheConfirmation",
                 Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "ANN", headless::kEnter, "Y",
                       headless::kEsc}),
                 false}),
    [](const ::testing::TestParamInfo<PassCase>& test) { return std::string(test.param.what); });

TEST_F(Dialogue, DeclinedConfirmationShowsNAndBlanksTheId) {
  // The keys run out at the second ID prompt, so the screen of the new pass stays to be read.
  headless::Outcome outcome =
      SignOn(Keys({"ANN", headless::kEnter, "Y", headless::kEnter, "ANN", headless::kEnter, "X", headless::kEnter}));
  EXPECT_EQ(outcome.end, End::InputExhausted);
  // The ID itself is blank; the dots checked below are only how an empty field is shown.
  EXPECT_EQ(UserId, "        ");
  EXPECT_EQ(At(10, 20, 27), "Enter User's ID............");
  EXPECT_EQ(At(10, 48, 8), "........");
  for (int row = 11; row <= 20; ++row) EXPECT_EQ(At(row, 5, 72), std::string(72, ' ')) << row;
  EXPECT_FALSE(LockPresent());
}

TEST_F(Dialogue, TypeAheadIsDiscardedWithoutDontClrKeyBuf) {
  unsetenv("DONTCLRKEYBUF");
  // The same keys hand over to the main program when the variable is set. Here they are discarded,
  // so the prompt still shows its dots when the input runs out.
  headless::Outcome outcome = SignOn(Keys({"JOE", headless::kEnter}));
  EXPECT_EQ(outcome.end, End::InputExhausted);
  EXPECT_EQ(At(10, 48, 8), "........");
}

TEST_F(Dialogue, HandOverCarriesTheMonochromeSwitch) {
  // The switch is given in lower case and handed on as "/M", so what reaches the main program is
  // the decided switch and not the text typed.
  headless::Reset({.arguments = {"/m"}});
  SetRegister(RecordBytes("A1", "A ONE"));
  ExpectStartedFor(SignOn(Keys({"a1", headless::kEnter})), "A1       /M *");
}

TEST_F(Dialogue, MainProgramThatCannotBeStartedEndsWith99AndKeepsTheScreen) {
  fs::remove("TAXORBIT.EXE");
  ExpectLeft(SignOn(Keys({"JOE", headless::kEnter})));
  EXPECT_EQ(At(12, 20, 22), "User Name:  JOE BLOGGS");
  // The register is updated before the start is tried, and a failed start does not take the change
  // back.
  EXPECT_EQ(Register(), RecordBytes("JOE", "JOE BLOGGS", 1));
}

// The share gone at the hand-over: the words of every other step that cannot reach the product
// directory, then the end after a key. A start that fails for another reason still ends without one.
TEST_F(Dialogue, MainProgramOnALostShareSaysSoAndEndsAfterAKey) {
  headless::Reset({.videoMode = 3, .arguments = {}, .startError = EIO});
  headless::Type(Keys({"JOE", headless::kEnter}));
  // This key is kept apart from the typed-ahead ones: it answers the wait in ExitAfterKey, without
  // which the run would not end as Exited.
  headless::TypeWhenAsked({KeyPress{'x'}});
  ExpectLeft(headless::Run([] { SignOnMain(); }));
  EXPECT_EQ(At(23, 2, 75), "The product directory cannot be reached: its server or the network is down.");
  EXPECT_EQ(At(12, 20, 22), "User Name:  JOE BLOGGS");

  headless::Reset({.videoMode = 3, .arguments = {}, .startError = EACCES});
  // No key is supplied for an ending here, so the run can only come out as Exited if the program
  // does not wait for one.
  ExpectLeft(SignOn(Keys({"JOE", headless::kEnter})));
  EXPECT_EQ(Row(23).find("cannot be reached"), std::string::npos) << Row(23);
}

TEST(MainProgramCommand, IdIsPaddedToEightThenTheSwitches) {
  // The ID is set at its full eight characters, as the dialogue keeps it, since this test calls
  // the command builder without going through the prompt.
  UserId = "A1      ";
  MonochromeSwitch = ' ';
  EXPECT_EQ(MainProgramCommand(), "TAXORBIT A1       *");
  UserId = "JOE     ";
  MonochromeSwitch = 'M';
  EXPECT_EQ(MainProgramCommand(), "TAXORBIT JOE      /M *");
}

TEST_F(Dialogue, HangUpReleasesOnlyALockThisRunHolds) {
  headless::Outcome outcome = headless::Run([] {
    // Inside the lambda a failed ASSERT leaves the lambda only; the run then returns without an
    // exit, and ExpectLeft reports it.
    ASSERT_TRUE(TakeRegisterLock());
    EndOnHangUp();
  });
  ExpectLeft(outcome);
  EXPECT_FALSE(LockPresent());

  // An empty lock file stands for one made by another sign-on program. This run's flag was cleared
  // by the release above, so the hang-up must leave the file alone.
  WriteHostFile(dir_ / "SYS" / "UserLock.Lok", "");
  ExpectLeft(headless::Run([] { EndOnHangUp(); }));
  EXPECT_TRUE(LockPresent());
}

}  // namespace

}  // namespace signon
