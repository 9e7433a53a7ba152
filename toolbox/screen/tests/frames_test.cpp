/*
 * Checks box and divider drawing by comparing stretches of screen rows with strings built by one
 * helper, and attributes with Palette entries. The fixture starts each test on a fresh colour
 * screen whose unwritten cells read as 0, so a 0 beside a box proves that nothing spilled over.
 * Where a test draws several variants, it calls Start(3) between them to drop the earlier drawing.
 */
#include "toolbox/screen/frames.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace toolbox {

using platform::headless::RowText;

using Frames = ScreenTest;

namespace {

// The width counts both edges, so width 6 holds four inner characters. It must be at least 2,
// since a negative count would turn into a huge size.
std::string Row(char left, char inner, char right, int width) {
  return std::string(1, left) + std::string(static_cast<std::size_t>(width - 2), inner) + right;
}

}  // namespace

TEST_F(Frames, DoubleBoxRowsAndColour) {
  FillPattern();
  Screen before = Snapshot();
  DrawDoubleBox(2, 10, 6, 4, 0, 1);
  EXPECT_EQ(RowText(2).substr(10, 6), Row('\xC9', '\xCD', '\xBB', 6));
  EXPECT_EQ(RowText(3).substr(10, 6), Row('\xBA', ' ', '\xBA', 6));
  EXPECT_EQ(RowText(4).substr(10, 6), Row('\xBA', ' ', '\xBA', 6));
  EXPECT_EQ(RowText(5).substr(10, 6), Row('\xC8', '\xCD', '\xBC', 6));
  // The box covers rows 2..5 (2 + 4 - 1) and columns 10..15 (10 + 6 - 1); scanning the whole page
  // also catches stray writes far from it.
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      bool inside = row >= 2 && row <= 5 && column >= 10 && column <= 15;
      if (inside) {
        EXPECT_EQ(Attr(row, column), Palette[1]);
      } else {
        EXPECT_EQ(Char(row, column), before.text[row][column]);
        EXPECT_EQ(Attr(row, column), before.attributes[row][column]);
      }
    }
  }
}

TEST_F(Frames, DividerOnlyBetweenTopAndBottom) {
  DrawDoubleBox(0, 0, 80, 25, 3, 5);
  EXPECT_EQ(RowText(3), Row('\xCC', '\xCD', '\xB9', 80));
  EXPECT_EQ(RowText(2), Row('\xBA', ' ', '\xBA', 80));
  EXPECT_EQ(RowText(24), Row('\xC8', '\xCD', '\xBC', 80));
  // Rows 0 and 24 are the box's own top and bottom, -1 and 30 lie outside it: none may replace a
  // side row or the bottom edge.
  for (int divider : {0, 24, -1, 30}) {
    Start(3);
    DrawDoubleBox(0, 0, 80, 25, divider, 5);
    for (int row = 1; row < 24; ++row) EXPECT_EQ(RowText(row), Row('\xBA', ' ', '\xBA', 80)) << divider;
    EXPECT_EQ(RowText(24), Row('\xC8', '\xCD', '\xBC', 80)) << divider;
  }
}

TEST_F(Frames, SmallBoxes) {
  DrawDoubleBox(1, 1, 2, 3, 0, 0);  // width 2: corners and sides only
  // The explicit length 4 is needed because the text begins with a zero character, which would
  // otherwise end it.
  EXPECT_EQ(RowText(1).substr(0, 4), std::string("\0\xC9\xBB\0", 4));
  EXPECT_EQ(RowText(2).substr(0, 4), std::string("\0\xBA\xBA\0", 4));
  EXPECT_EQ(RowText(3).substr(0, 4), std::string("\0\xC8\xBC\0", 4));

  Start(3);
  DrawDoubleBox(5, 0, 4, 1, 0, 0);  // height 1: the top row alone
  EXPECT_EQ(RowText(5).substr(0, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(RowText(6)[0], 0);
  DrawDoubleBox(8, 0, 4, 2, 0, 0);  // height 2: top and bottom
  EXPECT_EQ(RowText(8).substr(0, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(RowText(9).substr(0, 4), "\xC8\xCD\xCD\xBC");
  EXPECT_EQ(RowText(10)[0], 0);

  Start(3);
  Screen blank = Snapshot();
  DrawDoubleBox(5, 5, 10, 0, 0, 0);
  DrawDoubleBox(5, 5, 10, -3, 0, 0);
  EXPECT_EQ(Snapshot(), blank);
}

TEST_F(Frames, DoubleSideBoxAndDividerInEntryFive) {
  // The divider is counted from the top of the box: 10 + 2 puts it on row 12.
  DrawDoubleSideBox(10, 20, 5, 5, 2);
  EXPECT_EQ(RowText(10).substr(20, 5), Row('\xD6', '\xC4', '\xB7', 5));
  EXPECT_EQ(RowText(11).substr(20, 5), Row('\xBA', ' ', '\xBA', 5));
  EXPECT_EQ(RowText(12).substr(20, 5), Row('\xC7', '\xC4', '\xB6', 5));
  EXPECT_EQ(RowText(13).substr(20, 5), Row('\xBA', ' ', '\xBA', 5));
  EXPECT_EQ(RowText(14).substr(20, 5), Row('\xD3', '\xC4', '\xBD', 5));
  EXPECT_EQ(Attr(12, 22), Palette[5]);
  EXPECT_EQ(Attr(14, 24), Palette[5]);

  DrawDivider(20, 1, 7, 8);
  EXPECT_EQ(RowText(20).substr(1, 7), Row('\xC7', '\xC4', '\xB6', 7));
  EXPECT_EQ(Attr(20, 7), Palette[8]);
  EXPECT_EQ(Attr(20, 8), 0);
}

}  // namespace toolbox
