/*
 * Feeds typed keys to the keyboard functions through the headless platform and looks at the codes
 * returned, the keys left over and the screen. Keys stay queued from one headless::Run to the
 * next, so a test can flush in one run and read in another.
 */
#include "toolbox/screen/keyboard_input.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "tests/support/headless.h"

using platform::Byte;
using platform::KeyCode;

namespace toolbox {

namespace headless = platform::headless;

class KeyboardInput : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Reset();
    // A variable set in the surrounding environment would otherwise change what
    // FlushKeyboardAtStart does.
    unsetenv("DONTCLRKEYBUF");
  }
  void TearDown() override { unsetenv("DONTCLRKEYBUF"); }
};

TEST_F(KeyboardInput, ReadKeyMapsEachKeyWithItsCtrlState) {
  headless::Type({{0x3920, true}, {0x3920, false}, headless::kF3, {0x2308, true}, headless::kBackspace});
  std::vector<KeyCode> codes;
  headless::Run([&] {
    for (int i = 0; i < 5; ++i) codes.push_back(ReadKey());
  });
  // Ctrl+Space, Space, F3 (61 + 128), Ctrl+H (8 + 128) and Backspace: the last two share character
  // 8.
  EXPECT_EQ(codes, (std::vector<KeyCode>{253, 32, 189, 136, 8}));
}

TEST_F(KeyboardInput, FlushKeyboardDiscardsTheTypeAhead) {
  headless::Type("abc");
  headless::Type({headless::kF1});
  headless::Run([] { FlushKeyboard(); });
  EXPECT_EQ(headless::KeysLeft(), 0u);
}

TEST_F(KeyboardInput, FlushKeyboardAtStartKeepsKeysWhenDontClrKeyBufIsDefined) {
  setenv("DONTCLRKEYBUF", "", 1);
  headless::Type("yes");
  headless::Run([] { FlushKeyboardAtStart(); });
  EXPECT_EQ(headless::KeysLeft(), 3u);
  KeyCode first = 0;
  headless::Run([&] { first = ReadKey(); });
  EXPECT_EQ(first, 'y');

  unsetenv("DONTCLRKEYBUF");
  // Two keys of "yes" are still waiting, so the flush has six to discard.
  headless::Type("more");
  headless::Run([] { FlushKeyboardAtStart(); });
  EXPECT_EQ(headless::KeysLeft(), 0u);
}

TEST_F(KeyboardInput, ConsoleOutRingsTheBellAndNeverWrites255) {
  headless::Type("k");
  headless::Run([] {
    ConsoleOut(7);
    ConsoleOut(255);
  });
  EXPECT_EQ(headless::Bells(), 1);
  EXPECT_EQ(headless::KeysLeft(), 1u);  // 255 did not ask for input
  EXPECT_EQ(headless::Cursor().column, 0);
  headless::Run([] { ConsoleOut('X'); });
  // X lands in column 0 because the bell did not move the cursor.
  EXPECT_EQ(headless::RowText(0)[0], 'X');
}

TEST(UpCaseChar, OnlyLowerCaseLettersChange) {
  // The counter is an int; a Byte would wrap to 0 before reaching 256 and the loop would never
  // end.
  for (int c = 0; c < 256; ++c) {
    Byte expected = c >= 'a' && c <= 'z' ? static_cast<Byte>(c - 32) : static_cast<Byte>(c);
    EXPECT_EQ(UpCaseChar(static_cast<Byte>(c)), expected) << c;
  }
}

}  // namespace toolbox
