/*
 * Runs the install questions on the headless console with typed keys, then checks the screen, the
 * cursor and the flags. Each case calls Start first, since the palette and the launcher's options
 * are globals that outlive a case. Running out of keys ends a run at the waiting question with its
 * popup still on the screen; a run that returns ends as Exited.
 */
#include "setup/install_questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/launcher_palette.h"
#include "setup/launcher_state.h"
#include "tests/support/headless.h"

using platform::Attribute;
using platform::Byte;

namespace setup {

namespace {

namespace headless = platform::headless;
using End = headless::Outcome::End;

const std::string kNetworkQuestion = "Do you want to install the Network version of Brightledge (Y/N) ?";
const std::string kTallyforgeQuestion = "Are you a Tallyforge user (Y/N) ?";

class InstallQuestions : public testing::Test {
 protected:
  // Puts in place what RunLauncher has ready before it asks: palette, options and version text.
  // Both answer flags are cleared here because an N does not clear them.
  void Start(bool monochrome) {
    headless::Reset({static_cast<Byte>(monochrome ? 7 : 3), {}});
    SelectLauncherPalette(monochrome);
    AskQuestions = true;
    NetworkInstall = false;
    TallyforgeUser = false;
    ShortVersion = "4.207";
  }
  static std::vector<Attribute> Attributes(int row, int first, int last) {
    // last is inclusive, hence the + 1 below: columns 6 to 70 give 65 cells.
    std::vector<Attribute> all = headless::RowAttributes(row);
    return {all.begin() + first, all.begin() + last + 1};
  }
};

TEST_F(InstallQuestions, ShowTheTitleAndTheFirstQuestionInAPopupWithAShadow) {
  Start(false);
  EXPECT_EQ(headless::Run(AskInstallQuestions).end, End::InputExhausted);

  EXPECT_EQ(headless::RowText(0), "Brightledge Tax Planning System 4.207" + std::string(43, ' '));
  std::vector<Attribute> title(80, 0x17);  // the cleared screen
  // Columns 0 to 30 hold the 31 characters of the title and 32 to 36 the version; the gap at 31
  // keeps the cleared colour.
  std::fill(title.begin(), title.begin() + 31, 0x1F);
  std::fill(title.begin() + 32, title.begin() + 37, 0x1F);
  EXPECT_EQ(headless::RowAttributes(0), title);
  EXPECT_EQ(headless::RowText(10).substr(3, 72), "\xC9" + std::string(70, '\xCD') + "\xBB");
  EXPECT_EQ(headless::RowText(12).substr(3, 72),
            "\xBA  " + kNetworkQuestion + "   \xBA");  // the answer field at 72
  EXPECT_EQ(headless::RowText(14).substr(3, 72), "\xC8" + std::string(70, '\xCD') + "\xBC");
  // The popup's own colour is palette entry 2, 0x20 in the colour set; the question uses entry 3,
  // 0x1F, and the answer field entry 1, 0x30.
  EXPECT_EQ(Attributes(11, 3, 74), std::vector<Attribute>(72, 0x20));
  EXPECT_EQ(Attributes(12, 6, 70), std::vector<Attribute>(65, 0x1F));
  EXPECT_EQ(Attributes(12, 71, 71), std::vector<Attribute>{0x20});
  EXPECT_EQ(headless::RowAttributes(12)[72], 0x30);  // the empty answer field
  EXPECT_EQ(Attributes(11, 75, 75), std::vector<Attribute>{0x07});  // shadow right of the box
  EXPECT_EQ(Attributes(15, 5, 75), std::vector<Attribute>(71, 0x07));  // and below it
  // The shadow starts two columns in from the box's left edge, so columns 3 and 4 are untouched.
  EXPECT_EQ(Attributes(15, 3, 4), std::vector<Attribute>(2, 0x17));
  EXPECT_FALSE(headless::CursorHidden());
  EXPECT_EQ(headless::Cursor().row, 12);
  EXPECT_EQ(headless::Cursor().column, 72);
}

TEST_F(InstallQuestions, OnlyYAndNAnswerAndLowerCaseCounts) {
  Start(false);
  headless::Type({headless::kEnter, headless::kEsc, headless::kF1, headless::kTab});
  // 5, q and the blank are passed over like the control keys before them; y answers the first
  // question and leaves no key for the second.
  headless::Type("5q y");
  EXPECT_EQ(headless::Run(AskInstallQuestions).end, End::InputExhausted);
  EXPECT_TRUE(NetworkInstall);
  // The second question waits in a popup of its own; the first one is gone.
  EXPECT_EQ(headless::RowText(12).substr(3, 72), "\xBA" + std::string(17, ' ') + kTallyforgeQuestion +
                                                     std::string(20, ' ') + "\xBA");
  EXPECT_EQ(headless::RowAttributes(12)[59], 0x30);
  EXPECT_EQ(headless::Cursor().column, 59);

  Start(false);
  headless::Type("nY");
  EXPECT_EQ(headless::Run(AskInstallQuestions).end, End::Exited);
  EXPECT_FALSE(NetworkInstall);
  EXPECT_TRUE(TallyforgeUser);
}

TEST_F(InstallQuestions, ThePopupAndShadowAreGoneAfterTheAnswers) {
  for (bool monochrome : {false, true}) {
    Start(monochrome);
    headless::Type("yY");
    EXPECT_EQ(headless::Run(AskInstallQuestions).end, End::Exited);
    EXPECT_TRUE(NetworkInstall);
    EXPECT_TRUE(TallyforgeUser);
    EXPECT_EQ(headless::KeysLeft(), 0u);
    const Attribute cleared = monochrome ? 0x07 : 0x17;
    EXPECT_EQ(headless::RowText(0).substr(0, 37), "Brightledge Tax Planning System 4.207");
    // Row 0 keeps the title; the rows below it include 15, where the shadow lay.
    for (int row = 1; row < 25; ++row) {
      EXPECT_EQ(headless::RowText(row), std::string(80, ' ')) << row;
      EXPECT_EQ(headless::RowAttributes(row), std::vector<Attribute>(80, cleared)) << row;
    }
    EXPECT_FALSE(headless::CursorHidden());  // stays on until the main program starts
  }
}

TEST_F(InstallQuestions, NothingIsAskedWithACommandLine) {
  Start(false);
  AskQuestions = false;
  EXPECT_EQ(headless::Run(AskInstallQuestions).end, End::Exited);
  // Not even the title line was drawn: the cells hold zero characters, where a cleared screen
  // would show blanks.
  for (int row = 0; row < 25; ++row) EXPECT_EQ(headless::RowText(row), std::string(80, '\0')) << row;
}

}  // namespace

}  // namespace setup
