/*
 * Opens and closes windows on the headless screen and compares snapshots of characters and
 * attributes. Most tests take a snapshot first, draw, check cells on both sides of each edge, and
 * expect the first snapshot again after closing. Others limit the DOS memory to reach the paths
 * where a block is refused. A test in which Err_Handler runs must type Enter beforehand, since the
 * handler waits for it.
 */
#include "toolbox/screen/popup_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "screen_fixture.h"

using platform::Attribute;
using platform::Byte;

namespace toolbox {

namespace headless = platform::headless;
using headless::RowText;

class PopupWindows : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // WindowLevel is a global and would carry windows left open by a failed test into the next
    // one.
    WindowLevel = 0;
    FillPattern();
  }
  // Lifts the limit some tests set, so that later tests get memory again.
  void TearDown() override { platform::dos::LimitMemory(std::numeric_limits<std::size_t>::max()); }

  // Every cell of the rectangle has the attribute.
  static void ExpectPainted(int left, int top, int right, int bottom, Attribute attribute) {
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        EXPECT_EQ(Attr(row, column), attribute) << row << "," << column;
      }
    }
  }
};

TEST_F(PopupWindows, PopupDrawsFrameAndShadowAndClosingGivesTheScreenBack) {
  Screen before = Snapshot();
  WindowHandle handle = OpenPopup(3, 10, 74, 14, 0, 0, 0, true);
  ASSERT_NE(handle, 0);
  EXPECT_EQ(WindowLevel, 1);
  EXPECT_EQ(WindowTable[0].left, 3);
  EXPECT_EQ(WindowTable[0].bottom, 14);
  EXPECT_EQ(WindowTable[0].handle, handle);

  // Columns 3..74 are 72 characters: two corners and 70 between them.
  EXPECT_EQ(RowText(10).substr(3, 72), "\xC9" + std::string(70, '\xCD') + "\xBB");
  EXPECT_EQ(RowText(12).substr(3, 72), "\xBA" + std::string(70, ' ') + "\xBA");
  EXPECT_EQ(RowText(14).substr(3, 72), "\xC8" + std::string(70, '\xCD') + "\xBC");
  ExpectPainted(3, 10, 74, 14, Palette[2]);
  // The shadow: column 75 from row 11 to 15, row 15 from column 5 to 75; its characters stay.
  ExpectPainted(75, 11, 75, 15, 0x07);
  ExpectPainted(5, 15, 75, 15, 0x07);
  EXPECT_EQ(RowText(15), before.text[15]);
  EXPECT_EQ(Char(13, 75), before.text[13][75]);
  // These four cells lie just outside the shadow: above its column, left of its row, below it and
  // to its right.
  EXPECT_EQ(Attr(10, 75), before.attributes[10][75]);
  EXPECT_EQ(Attr(15, 4), before.attributes[15][4]);
  EXPECT_EQ(Attr(16, 75), before.attributes[16][75]);
  EXPECT_EQ(Attr(11, 76), before.attributes[11][76]);

  CloseWindow(handle);
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(WindowLevel, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PopupWindows, DividersAcrossTheWindow) {
  // Dividers are given as screen rows 7 and 9; -1 stands for none and must draw nothing.
  WindowHandle handle = OpenWindow(10, 5, 30, 12, 7, -1, 9, false, 6);
  std::string divider = "\xC7" + std::string(19, '\xC4') + "\xB6";
  EXPECT_EQ(RowText(7).substr(10, 21), divider);
  EXPECT_EQ(RowText(9).substr(10, 21), divider);
  EXPECT_EQ(RowText(8).substr(10, 21), "\xBA" + std::string(19, ' ') + "\xBA");
  EXPECT_EQ(Attr(9, 30), Palette[6]);
  CloseWindow(handle);
}

TEST_F(PopupWindows, WindowBelowIsDimmedAndComesBackInItsOwnColours) {
  struct Case {
    Attribute upper;
    Attribute dim;
  };
  // 0x6F and 0x70 lie on either side of the limit for the two dim colours. 0xF1 would fall on the
  // wrong side if attributes were compared as signed bytes.
  for (Case c : {Case{0x70, 0x30}, Case{0xF1, 0x30}, Case{0x6F, 0x70}, Case{0x1F, 0x70}}) {
    // Each round needs a fresh pattern and level 0, and the fixture runs SetUp just once per test.
    SetUp();
    Screen before = Snapshot();
    WindowHandle first = OpenWindow(2, 2, 40, 10, 0, 0, 0, true, 1);
    Screen withFirst = Snapshot();
    // The first window was drawn with entry 1, so this changes the second one alone.
    Palette[7] = c.upper;
    WindowHandle second = OpenWindow(30, 8, 60, 20, 0, 0, 0, false, 7);
    EXPECT_EQ(WindowLevel, 2);
    // The part of the first window that the second leaves uncovered shows the dimming.
    ExpectPainted(2, 2, 29, 10, c.dim);
    // The second window covers the lower right corner of the first, so what remains visible is
    // checked as two rectangles.
    ExpectPainted(30, 2, 40, 7, c.dim);
    EXPECT_EQ(Attr(5, 41), 0x07);  // its shadow is not repainted
    ExpectPainted(30, 8, 60, 20, c.upper);

    CloseWindow(second);
    // The first window must show its own colours again, not the dimmed ones.
    EXPECT_EQ(Snapshot(), withFirst);
    CloseWindow(first);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(WindowLevel, 0);
  }
}

TEST_F(PopupWindows, TenthWindowIsRefusedAndChangesNothing) {
  std::vector<WindowHandle> handles;
  // Each window is shifted by one row and one column, so every one overlaps the one before it.
  for (int i = 0; i < kMaxWindows; ++i) handles.push_back(OpenWindow(i, i, i + 20, i + 5, 0, 0, 0, true, 1));
  for (WindowHandle h : handles) EXPECT_NE(h, 0);
  Screen nine = Snapshot();
  WindowHandle tenth = OpenWindow(50, 15, 70, 20, 0, 0, 0, true, 1);
  EXPECT_EQ(tenth, 0);
  EXPECT_EQ(WindowLevel, kMaxWindows);
  EXPECT_EQ(Snapshot(), nine);
  // Handle 0 restores nothing, and as the top window has a block its handle differs, so the level
  // stays.
  CloseWindow(tenth);  // names no window
  EXPECT_EQ(WindowLevel, kMaxWindows);
  EXPECT_EQ(Snapshot(), nine);
  // Runs from the last opened to the first, as the saved images require; CloseWindow takes each
  // handle by reference and sets it to 0.
  std::for_each(handles.rbegin(), handles.rend(), CloseWindow);
  EXPECT_EQ(WindowLevel, 0);
}

TEST_F(PopupWindows, RefusedMemoryReportsAndNeitherSavesNorRestores) {
  platform::dos::LimitMemory(0);
  headless::Type({headless::kEnter});
  // Starts at 1 so that the 0 expected below must come from OpenPopup.
  WindowHandle handle = 1;
  headless::Run([&] { handle = OpenPopup(10, 15, 40, 20, 0, 0, 0, false); });
  EXPECT_EQ(handle, 0);
  EXPECT_EQ(headless::KeysLeft(), 0u);  // Err_Handler waited for Enter
  EXPECT_EQ(WindowLevel, 1);
  EXPECT_NE(RowText(0).find("Executing Err_Handler"), std::string::npos);
  EXPECT_EQ(Char(15, 10), '\xC9');
  // Taken with the frame and the message on the screen: without a saved image, closing leaves both
  // where they are.
  Screen drawn = Snapshot();
  headless::Run([&] { CloseWindow(handle); });  // nothing to free, so no second report
  // The window's record also holds handle 0, so it matches and the level still drops.
  EXPECT_EQ(WindowLevel, 0);
  EXPECT_EQ(Snapshot(), drawn);
}

TEST_F(PopupWindows, ClosingGivesTheBlockBack) {
  // 4000 / 16 = 250 paragraphs is room for one saved screen, so the second round fails unless the
  // first gave its block back.
  platform::dos::LimitMemory(kScreenImageBytes / 16);
  for (int round = 0; round < 3; ++round) {
    WindowHandle handle = OpenPopup(1, 1, 10, 5, 0, 0, 0, false);
    ASSERT_NE(handle, 0) << round;
    CloseWindow(handle);
  }
}

TEST_F(PopupWindows, FreeBufferReportsARefusal) {
  headless::Type({headless::kEnter});
  // No allocation in this test returned this segment, so DOS refuses to free it.
  headless::Run([] { FreeBuffer(0x0001); });
  EXPECT_EQ(headless::KeysLeft(), 0u);
  EXPECT_NE(RowText(0).find("Executing Err_Handler"), std::string::npos);
}

TEST_F(PopupWindows, ShadowOffTheScreenIsClipped) {
  Screen before = Snapshot();
  Byte* video = platform::display::VideoMemory(VideoSegment);
  // The visible screen ends at byte 4000; the 400 bytes after it would take a shadow drawn on row
  // 25.
  std::vector<Byte> beyond(video + 4000, video + 4400);
  WindowHandle handle = OpenWindow(60, 20, 79, 24, 0, 0, 0, true, 1);
  // Unclipped, column 80 of one row would be column 0 of the next, at the left edge of the screen.
  for (int row = 21; row < 25; ++row) EXPECT_EQ(Attr(row, 0), before.attributes[row][0]) << row;
  EXPECT_EQ(std::vector<Byte>(video + 4000, video + 4400), beyond);
  CloseWindow(handle);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(PopupWindows, PaintAttributeTouchesOnlyAttributesOfAFilledRange) {
  Screen before = Snapshot();
  PaintAttribute(10, 5, 9, 8, 0x1F);   // right < left
  PaintAttribute(10, 5, 12, 4, 0x1F);  // bottom < top
  EXPECT_EQ(Snapshot(), before);
  PaintAttribute(10, 5, 12, 6, 0x1F);
  ExpectPainted(10, 5, 12, 6, 0x1F);
  EXPECT_EQ(RowText(5), before.text[5]);
  EXPECT_EQ(Attr(5, 13), before.attributes[5][13]);
  EXPECT_EQ(Attr(7, 10), before.attributes[7][10]);
}

TEST_F(PopupWindows, ScreenRegionsArePackedRowByRow) {
  Screen before = Snapshot();
  // Two rows of three cells at two bytes each.
  std::vector<Byte> buffer(12);
  SaveScreenRegion(buffer.data(), 1, 2, 2, 4);
  const Byte* video = platform::display::VideoMemory(VideoSegment);
  // Row 1, column 2 is byte (80 + 2) * 2 = 164 of video memory; row 2 starts 160 bytes further on,
  // at 324, yet follows directly in the buffer.
  EXPECT_EQ(std::vector<Byte>(buffer.begin(), buffer.begin() + 6), std::vector<Byte>(video + 164, video + 170));
  EXPECT_EQ(std::vector<Byte>(buffer.begin() + 6, buffer.end()), std::vector<Byte>(video + 324, video + 330));
  // With every attribute at 0, the cells that come back stand out from neighbours the restore must
  // not touch.
  PaintAttribute(0, 0, 79, 24, 0x00);
  RestoreScreenRegion(buffer.data(), 1, 2, 2, 4);
  EXPECT_EQ(Attr(1, 2), before.attributes[1][2]);
  EXPECT_EQ(Attr(2, 4), before.attributes[2][4]);
  EXPECT_EQ(Attr(2, 5), 0);
  EXPECT_EQ(Attr(1, 1), 0);
}

}  // namespace toolbox
