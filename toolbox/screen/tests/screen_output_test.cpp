/*
 * Checks the text output calls by reading the headless console back, as rows of text and
 * attributes or as raw video bytes. The fixture starts a test in mode 3 and gives palette entry i
 * the attribute 0x40 + i, so a wrong entry shows up as a wrong attribute. Tests that look for
 * stray writes fill the page with a pattern first; others rely on untouched cells reading 0.
 * Calling Start again within a test gives a fresh console.
 */
#include "toolbox/screen/screen_output.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

using platform::Attribute;
using platform::Byte;

namespace display = platform::display;

namespace toolbox {

using platform::headless::Cursor;
using platform::headless::CursorHidden;
using platform::headless::RowAttributes;
using platform::headless::RowText;

using ScreenOutput = ScreenTest;

TEST_F(ScreenOutput, EmptyTextWritesNothing) {
  FillPattern();
  Screen before = Snapshot();
  PutText(3, 4, "", 0x1F);
  WriteAt(0, 0, "");
  ClearSpan(5, 5, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ScreenOutput, WritersPutCharacterThenAttributeIntoTheCells) {
  WriteAt(0, 0, "Hi");
  const Byte* video = display::VideoMemory(display::kColourSegment);
  EXPECT_EQ(video[0], 'H');
  EXPECT_EQ(video[1], Palette[0]);
  EXPECT_EQ(video[2], 'i');
  WriteAt(24, 79, "A");
  // Row 24, column 79 is cell 24 * 80 + 79 = 1999, so its character is byte 3998 and its attribute
  // byte 3999.
  EXPECT_EQ(video[3998], 'A');
  EXPECT_EQ(Attr(24, 79), Palette[0]);
  WriteAtColour(7, 10, "col", 9);
  EXPECT_EQ(RowText(7).substr(10, 3), "col");
  EXPECT_EQ(Attr(7, 12), Palette[9]);
  EXPECT_EQ(Attr(7, 13), 0);
  // PutText takes the attribute itself, while WriteAtColour takes a palette index.
  PutText(8, 0, "raw", 0x9E);
  EXPECT_EQ(Attr(8, 2), 0x9E);
}

TEST_F(ScreenOutput, TextRunsOnPastColumn79) {
  // The text starts at cell 4 * 80 + 78 = 398, so C falls in cell 400, which is row 5, column 0.
  WriteAt(4, 78, "ABCDE");
  EXPECT_EQ(RowText(4).substr(78), "AB");
  EXPECT_EQ(RowText(5).substr(0, 3), "CDE");
  EXPECT_EQ(Attr(5, 2), Palette[0]);
  EXPECT_EQ(Attr(5, 3), 0);
}

TEST_F(ScreenOutput, StartCellIsTakenModulo2048WithTheLowByteOfTheRow) {
  const Byte* video = display::VideoMemory(display::kColourSegment);
  PutText(25, 48, "M", 0x1F);  // cell 2048
  EXPECT_EQ(Char(0, 0), 'M');
  // 256 rows are 20480 cells, ten times 2048, so rows 257 and 1 reduce to the same cell, 83.
  PutText(257, 3, "R", 0x1F);  // row 257 counts as row 1
  EXPECT_EQ(Char(1, 3), 'R');
  PutText(26, 0, "W", 0x1F);  // cell 2080
  EXPECT_EQ(Char(0, 32), 'W');
  PutText(0, 2047, "XY", 0x1F);  // only the start is reduced: Y lands in cell 2048
  EXPECT_EQ(video[2 * 2047], 'X');
  EXPECT_EQ(video[2 * 2048], 'Y');
  EXPECT_EQ(Char(0, 1), 0);
  PutText(1, -1, "Z", 0x1F);  // a column left of the row is the end of the row above
  EXPECT_EQ(Char(0, 79), 'Z');
}

TEST_F(ScreenOutput, WritesGoToVideoSegmentAndLeaveTheCursor) {
  SetCursorPos(12, 40);
  // Only the segment changes. The mode stays 3, so the mono text must be read from its own memory.
  VideoSegment = display::kMonoSegment;
  WriteAt(0, 0, "mono");
  EXPECT_EQ(display::VideoMemory(display::kMonoSegment)[0], 'm');
  EXPECT_EQ(Char(0, 0), 0);  // mode 3 shows B800h, which was not written
  EXPECT_EQ(Cursor().row, 12);
  EXPECT_EQ(Cursor().column, 40);
}

TEST_F(ScreenOutput, WriteCentredLeavesTheOddColumnToTheRight) {
  struct Case {
    std::size_t length;
    int column;
  };
  // The column is (80 - length) / 2 rounded down: 31 characters leave 49 free cells, 24 on the
  // left and 25 on the right.
  for (Case c : {Case{31, 24}, Case{30, 25}, Case{80, 0}, Case{79, 0}, Case{1, 39}}) {
    // On a used page the 30-character case would still find the c that the 31-character case left
    // in column 24.
    Start(3);
    WriteCentred(10, std::string(c.length, 'c'), 4);
    std::string row = RowText(10);
    EXPECT_EQ(row.find('c'), static_cast<std::size_t>(c.column)) << c.length;
    EXPECT_EQ(row.rfind('c'), c.column + c.length - 1) << c.length;
    EXPECT_EQ(Attr(10, c.column), Palette[4]);
  }
}

TEST_F(ScreenOutput, WriteMarkedDrawsMarksInEntryThree) {
  struct Case {
    const char* text;
    const char* entries;  // per character: '0' or '3'
  };
  // Both brackets are drawn, and in entry 3 when they open and close a mark. Marks don't nest: in
  // "<<x>>y" the first '>' ends the mark, so the second is in entry 0, as is a '>' with no '<'
  // before it.
  const Case cases[] = {
      {"<F3> Exit", "333300000"},
      {"a<b", "033"},
      {"a>b<c>d", "0003330"},
      {"<<x>>y", "333300"},
  };
  for (const Case& c : cases) {
    Start(3);
    WriteMarked(23, 3, c.text);
    std::string text = c.text;
    EXPECT_EQ(RowText(23).substr(3, text.size()), text);
    for (std::size_t i = 0; i < text.size(); ++i) {
      Attribute expected = c.entries[i] == '3' ? Palette[3] : Palette[0];
      EXPECT_EQ(Attr(23, 3 + static_cast<int>(i)), expected) << c.text << " at " << i;
    }
  }
}

TEST_F(ScreenOutput, ClearSpanWritesSpacesInEntryZero) {
  FillPattern();
  ClearSpan(6, 10, 5);
  EXPECT_EQ(RowText(6).substr(10, 5), "     ");
  EXPECT_EQ(Attr(6, 14), Palette[0]);
  // The pattern's characters start at '!', so a space in either neighbouring cell could only come
  // from ClearSpan.
  EXPECT_NE(Char(6, 15), ' ');
  EXPECT_NE(Char(6, 9), ' ');
}

TEST_F(ScreenOutput, ClearRectBlanksOnlyTheRectangleAndLeavesTheCursor) {
  FillPattern();
  Screen before = Snapshot();
  SetCursorPos(2, 3);
  // The corners are row and column of the top left, then of the bottom right, both inclusive: 16
  // rows of 72 cells.
  ClearRect(5, 5, 20, 76);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      bool inside = row >= 5 && row <= 20 && column >= 5 && column <= 76;
      EXPECT_EQ(Char(row, column), inside ? ' ' : before.text[row][column]) << row << "," << column;
      EXPECT_EQ(Attr(row, column), inside ? Palette[10] : before.attributes[row][column]) << row << "," << column;
    }
  }
  EXPECT_EQ(Cursor().row, 2);
  EXPECT_EQ(Cursor().column, 3);
}

TEST_F(ScreenOutput, ClearScreenBlanksEverythingAndHomesTheCursor) {
  FillPattern();
  SetCursorPos(9, 9);
  ClearScreen();
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' '));
    // Entry 10, as for ClearRect, where ClearSpan uses entry 0.
    EXPECT_EQ(RowAttributes(row), std::vector<Attribute>(80, Palette[10]));
  }
  EXPECT_EQ(Cursor().row, 0);
  EXPECT_EQ(Cursor().column, 0);
}

TEST_F(ScreenOutput, CursorPositionAndShape) {
  SetCursorPos(17, 61);
  EXPECT_EQ(Cursor().row, 17);
  EXPECT_EQ(Cursor().column, 61);
  HideCursor();
  EXPECT_TRUE(CursorHidden());
  EXPECT_EQ(Cursor().type, 0x2000);
  ShowCursor();
  EXPECT_FALSE(CursorHidden());
  EXPECT_EQ(Cursor().type, 0x0607);
  // The same ShowCursor call must give another shape in mode 7 than in mode 3.
  Start(7);
  ShowCursor();
  EXPECT_EQ(Cursor().type, 0x0B0C);
}

TEST_F(ScreenOutput, ColourDisplayIsEveryModeButSeven) {
  EXPECT_TRUE(IsColourDisplay());
  Start(7);
  EXPECT_FALSE(IsColourDisplay());
}

}  // namespace toolbox
