/*
 * Compares the exact bytes RenderChanges returns for a screen image and a set of terminal
 * capabilities. The TerminalView carries what the terminal already shows from one call to the
 * next, so the order of calls within a test matters: an early call brings the view up to date, and
 * a later one may send only the difference. Each test starts with a fresh view, which takes the
 * cursor as visible.
 */
#include "platform/display/renderer.h"

#include <gtest/gtest.h>

namespace platform::display {
namespace {

// xterm-256color's strings, written out so that the expected bytes do not hang on this machine.
TerminalCaps XtermCaps() {
  TerminalCaps caps;
  caps.colours = 256;
  caps.glyphs = TerminalCaps::Glyphs::Unicode;
  // %i adds one to both parameters, so row 0, column 2 is sent as 1;3.
  caps.moveCursor = "\x1b[%i%p1%d;%p2%dH";
  caps.resetAttributes = "\x1b(B\x1b[m";
  // Three ranges: below 8 gives 3n (7 becomes 37), 8 to 15 gives 9 and n - 8 (11 becomes 93), and
  // the rest use 38;5;n.
  caps.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.underline = "\x1b[4m";
  caps.reverse = "\x1b[7m";
  caps.enterLineDrawing = "\x1b(0";
  caps.exitLineDrawing = "\x1b(B";
  // Pairs of a line-drawing letter and the byte to send for it; here both are the same.
  caps.lineDrawingMap = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  caps.hideCursor = "\x1b[?25l";
  caps.showCursor = "\x1b[?25h";
  caps.cursorStyle = "\x1b[%p1%d q";
  caps.resetCursorStyle = "\x1b[2 q";
  return caps;
}

// Writes code page 437 bytes, not UTF-8. Row 1, column 0 is cell 80, so its character goes to byte
// 160 and its attribute to byte 161. Text that runs past column 79 goes on in the next row.
void Put(ScreenImage& image, int row, int column, std::string_view text, Attribute attribute) {
  for (char c : text) {
    const std::size_t cell = static_cast<std::size_t>(row * kScreenColumns + column++);
    image.cells[2 * cell] = static_cast<Byte>(c);
    image.cells[2 * cell + 1] = attribute;
  }
}

const std::string kHide = "\x1b[?25l";
const std::string kShow = "\x1b[?25h";
const std::string kPlain = "\x1b(B\x1b[m";
// Attribute 17h: foreground 7 stays 7 (37), while background 1, blue in DOS order, becomes colour
// 4 (44).
const std::string kWhiteOnBlue = kPlain + "\x1b[37m\x1b[44m";

TEST(Renderer, KnownScreenThenOneChangedCell) {
  const TerminalCaps caps = XtermCaps();
  TerminalView view;
  ScreenImage screen;
  Put(screen, 0, 0, "AB", 0x17);
  Put(screen, 1, 0, "\xC9", 0x1E);  // double top-left corner, yellow on blue
  screen.cursorRow = 0;
  screen.cursorColumn = 2;
  // Foreground 0Eh is DOS colour 14, which becomes 11 and so 93. The attributes are reset before
  // the last cursor move.
  EXPECT_EQ(RenderChanges(view, screen, caps),
            kHide + "\x1b[1;1H" + kWhiteOnBlue + "AB" + "\x1b[2;1H" + kPlain + "\x1b[93m\x1b[44m" +
                "\xE2\x95\x94" + kPlain + "\x1b[1;3H" + kShow);

  Put(screen, 0, 2, "C", 0x17);
  screen.cursorColumn = 3;
  // Only the typed cell, and the cursor stays where the write left it.
  EXPECT_EQ(RenderChanges(view, screen, caps), kHide + "\x1b[1;3H" + kWhiteOnBlue + "C" + kPlain + kShow);
  // With nothing changed, not even the hide and show pair around an update is sent.
  EXPECT_EQ(RenderChanges(view, screen, caps), "");
}

TEST(Renderer, CellsNeverWrittenAreNotDrawn) {
  const TerminalCaps caps = XtermCaps();
  TerminalView view;
  ScreenImage screen;
  EXPECT_EQ(RenderChanges(view, screen, caps), "");
  // A run of equal attributes needs one attribute change; a gap needs one cursor move.
  Put(screen, 3, 10, "ab", 0x07);
  Put(screen, 3, 20, "c", 0x07);
  EXPECT_EQ(RenderChanges(view, screen, caps), kHide + "\x1b[4;11H" + kPlain + "\x1b[37m\x1b[40m" + "ab" +
                                                   "\x1b[4;21H" + "c" + kPlain + "\x1b[1;1H" + kShow);
}

TEST(Renderer, ResizeDrawsKnownCellsAgainAndClipsToTheTerminal) {
  TerminalCaps caps = XtermCaps();
  TerminalView view;
  ScreenImage screen;
  Put(screen, 0, 0, "x", 0x07);
  Put(screen, 0, 79, "y", 0x07);
  // A hidden cursor keeps the final move and show out of the expected bytes.
  screen.cursorType = kCursorOffBit;
  RenderChanges(view, screen, caps);
  caps.width = 40;
  // Without this the unchanged x would not be sent again; column 79 is now beyond the 40 columns
  // and stays out.
  view.redraw = true;
  EXPECT_EQ(RenderChanges(view, screen, caps), "\x1b[1;1H" + kPlain + "\x1b[37m\x1b[40m" + "x" + kPlain);
}

TEST(Renderer, ResizeToALargerTerminalBlanksWhatLiesOutsideTheScreen) {
  TerminalCaps caps = XtermCaps();
  caps.clearToLineEnd = "\x1b[K";
  caps.clearToScreenEnd = "\x1b[J";
  TerminalView view;
  ScreenImage screen;
  screen.cursorType = kCursorOffBit;
  Put(screen, 0, 0, "x", 0x07);
  RenderChanges(view, screen, caps);
  caps.width = 100;
  caps.height = 30;
  view.redraw = true;
  std::string outside;
  // Column 81 is the first one right of the 80-column screen, on each of its 25 rows; the rows
  // below are cleared in one go from row 26.
  for (int row = 1; row <= 25; ++row) outside += "\x1b[" + std::to_string(row) + ";81H\x1b[K";
  EXPECT_EQ(RenderChanges(view, screen, caps),
            "\x1b[1;1H" + kPlain + "\x1b[37m\x1b[40m" + "x" + kPlain + outside + "\x1b[26;1H\x1b[J");
  // The test does not reset redraw itself, so the call before must have used up the request.
  EXPECT_EQ(RenderChanges(view, screen, caps), "") << "only once, after the resize";
}

TEST(Renderer, AfterTheShellHadTheTerminalItIsClearedAndEveryKnownCellDrawn) {
  TerminalCaps caps = XtermCaps();
  caps.clearScreen = "\x1b[H\x1b[2J";
  TerminalView view;
  ScreenImage screen;
  Put(screen, 2, 3, "k", 0x17);
  RenderChanges(view, screen, caps);
  // The cell has not changed since the last call; this flag alone makes it go out again after the
  // clear.
  view.clear = true;
  EXPECT_EQ(RenderChanges(view, screen, caps),
            kHide + "\x1b[H\x1b[2J" + "\x1b[3;4H" + kWhiteOnBlue + "k" + kPlain + "\x1b[1;1H" + kShow);
}

// vt100's entry pads its cursor moves and attributes: tputs turns that into delays, never text.
TEST(Renderer, PaddingIsNeverWrittenAsText) {
  TerminalCaps caps;
  caps.moveCursor = "\x1b[%i%p1%d;%p2%dH$<5>";
  caps.resetAttributes = "\x1b[m\x0f$<2>";
  caps.bold = "\x1b[1m$<2>";
  caps.monochrome = true;
  TerminalView view;
  ScreenImage screen;
  screen.cursorType = kCursorOffBit;
  Put(screen, 4, 0, "ab", 0x0F);
  const std::string out = RenderChanges(view, screen, caps);
  EXPECT_EQ(out.find("$<"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[5;1H"), std::string::npos) << out;
  // The text must follow the bold sequence directly, with nothing left of the padding between
  // them.
  EXPECT_NE(out.find("\x1b[1mab"), std::string::npos) << out;
}

TEST(Renderer, ClippedCellsAreDrawnOnceTheyFit) {
  TerminalCaps caps = XtermCaps();
  caps.height = 10;
  TerminalView view;
  ScreenImage screen;
  screen.cursorType = kCursorOffBit;
  Put(screen, 20, 0, "z", 0x07);
  // Row 20 does not fit in 10 rows. The view must not count the cell as drawn, or the next call
  // would leave it out.
  EXPECT_EQ(RenderChanges(view, screen, caps), kHide);
  // Only the height changes, without a redraw request, and the pending cell still goes out.
  caps.height = 25;
  EXPECT_EQ(RenderChanges(view, screen, caps), "\x1b[21;1H" + kPlain + "\x1b[37m\x1b[40m" + "z" + kPlain);
}

TEST(Renderer, CursorVisibilityPositionAndShape) {
  const TerminalCaps caps = XtermCaps();
  TerminalView view;
  ScreenImage screen;
  // Bit 13, which is bit 5 of the start scan line byte, hides the cursor.
  screen.cursorType = 0x2000;
  // Lets the shape be sent; tests that show the cursor without setting this expect no shape
  // sequence.
  screen.cursorTypeSet = true;
  EXPECT_EQ(RenderChanges(view, screen, caps), kHide);
  screen.cursorType = 0x0607;
  screen.cursorRow = 5;
  screen.cursorColumn = 7;
  EXPECT_EQ(RenderChanges(view, screen, caps), "\x1b[6;8H\x1b[3 q" + kShow);
  screen.cursorType = 0x0007;
  // Only the shape differs from the last call, so neither a move nor a show is sent.
  EXPECT_EQ(RenderChanges(view, screen, caps), "\x1b[1 q");
  // A cursor off the screen is not shown.
  screen.cursorRow = 25;
  EXPECT_EQ(RenderChanges(view, screen, caps), kHide);
}

TEST(Renderer, CursorShapesFollowTheScanLines) {
  EXPECT_EQ(ShapeForCursorType(0x0607, false), CursorShape::Underline);
  EXPECT_EQ(ShapeForCursorType(0x0007, false), CursorShape::Block);
  EXPECT_EQ(ShapeForCursorType(0x0B0C, true), CursorShape::Underline);
  EXPECT_EQ(ShapeForCursorType(0x010C, true), CursorShape::Block);
}

TEST(Renderer, LineDrawingSetAndAsciiStandIns) {
  TerminalCaps caps = XtermCaps();
  caps.glyphs = TerminalCaps::Glyphs::LineDrawing;
  TerminalView view;
  ScreenImage screen;
  screen.cursorType = kCursorOffBit;
  // The literal is split because an a straight after \xC4 would be read as another hex digit.
  Put(screen, 0, 0, "\xC4\xC4" "a", 0x07);  // horizontal lines
  // Neighbouring line characters share one switch into the drawing set, which is left before the
  // plain letter.
  EXPECT_EQ(RenderChanges(view, screen, caps),
            kHide + "\x1b[1;1H" + kPlain + "\x1b[37m\x1b[40m" + "\x1b(0qq\x1b(Ba" + kPlain);

  caps.glyphs = TerminalCaps::Glyphs::Ascii;
  // The first view already counts these cells as drawn, so only a new one makes them go out in
  // ASCII.
  TerminalView plainView;
  const std::string out = RenderChanges(plainView, screen, caps);
  EXPECT_EQ(out.find("\x1b(0"), std::string::npos);
  EXPECT_NE(out.find("--a"), std::string::npos);
}

TEST(Renderer, MonochromeLooksWithoutColours) {
  TerminalCaps caps = XtermCaps();
  caps.monochrome = true;
  TerminalView view;
  ScreenImage screen;
  screen.cursorType = kCursorOffBit;
  Put(screen, 0, 0, "u", 0x01);
  Put(screen, 0, 1, "r", 0x70);
  Put(screen, 0, 2, "h", 0x00);  // not shown: a blank in plain attributes
  // 8Fh is the blink bit 80h on top of 0Fh, bright, so both bold and blink are expected.
  Put(screen, 0, 3, "b", 0x8F);
  // Each change of look starts with a reset, since bold, underline and reverse would otherwise add
  // up. No colour is sent although the terminal has 256.
  EXPECT_EQ(RenderChanges(view, screen, caps), kHide + "\x1b[1;1H" + kPlain + "\x1b[4m" + "u" + kPlain +
                                                   "\x1b[7m" + "r" + kPlain + " " + kPlain + "\x1b[1m\x1b[5m" +
                                                   "b" + kPlain);
}

}  // namespace
}  // namespace platform::display
