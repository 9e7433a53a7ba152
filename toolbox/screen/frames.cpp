/*
 * Builds box rows as strings of code page 437 characters and writes them through WriteAtColour.
 * The two box functions differ in their BoxStyle and share DrawBox, while DrawDivider writes a
 * single row on its own. Nothing is kept between calls, so a caller that wants the covered cells
 * back must save them first.
 */
#include "toolbox/screen/frames.h"

#include <algorithm>
#include <string>

#include "toolbox/screen/screen_output.h"

using platform::Byte;

namespace toolbox {

namespace {

// Left, inner and right character of one row of a frame.
struct RowStyle {
  char left;
  char inner;
  char right;
};

struct BoxStyle {
  RowStyle top;
  RowStyle middle;
  RowStyle bottom;
  RowStyle divider;
};

// Shared by kDoubleSideBox and DrawDivider, so both give the same row across.
constexpr RowStyle kDoubleSideDivider{'\xC7', '\xC4', '\xB6'};  // ╟ ─ ╢

constexpr BoxStyle kDoubleBox{
    {'\xC9', '\xCD', '\xBB'},  // ╔ ═ ╗
    {'\xBA', ' ', '\xBA'},     // ║   ║
    {'\xC8', '\xCD', '\xBC'},  // ╚ ═ ╝
    {'\xCC', '\xCD', '\xB9'},  // ╠ ═ ╣
};

constexpr BoxStyle kDoubleSideBox{
    {'\xD6', '\xC4', '\xB7'},  // ╓ ─ ╖
    {'\xBA', ' ', '\xBA'},     // ║   ║
    {'\xD3', '\xC4', '\xBD'},  // ╙ ─ ╜
    kDoubleSideDivider,
};

constexpr int kFrameRowChars = 80;
constexpr Byte kSignOnFrameEntry = 5;

// A row string of exactly width characters (the width-th is the right one), held to the 80 of a row.
std::string RowString(const RowStyle& style, int width) {
  // Both side characters are always present: width 0 or 1 gives a row of two, width 100 one of 80
  // with 78 inner characters.
  int inner = std::clamp(width, 2, kFrameRowChars) - 2;
  std::string row(1, style.left);
  row.append(static_cast<std::size_t>(inner), style.inner);
  row.push_back(style.right);
  return row;
}

// The divider counts from the top row: row 5, height 8 and divider 2 put the top at 5, the row
// across at 7 and the bottom at 12.
void DrawBox(const BoxStyle& style, int row, int column, int width, int height, int divider, Byte entry) {
  const std::string top = RowString(style.top, width);
  const std::string middle = RowString(style.middle, width);
  const std::string bottom = RowString(style.bottom, width);
  const std::string across = RowString(style.divider, width);
  for (int r = row; r <= row + height - 1; ++r) {
    const std::string* text = &middle;
    // The order decides when rows coincide: top goes before bottom, and both before the divider.
    // Divider 0 therefore means none, as its row is already the top.
    if (r == row) {
      text = &top;
    } else if (r == row + height - 1) {
      text = &bottom;
    } else if (r == row + divider) {
      text = &across;
    }
    WriteAtColour(r, column, *text, entry);
  }
}

}  // namespace

void DrawDoubleBox(int row, int column, int width, int height, int divider, Byte entry) {
  DrawBox(kDoubleBox, row, column, width, height, divider, entry);
}

void DrawDoubleSideBox(int row, int column, int width, int height, int divider) {
  DrawBox(kDoubleSideBox, row, column, width, height, divider, kSignOnFrameEntry);
}

// Unlike the divider of the box functions, row is a screen row here.
void DrawDivider(int row, int column, int width, Byte entry) {
  WriteAtColour(row, column, RowString(kDoubleSideDivider, width), entry);
}

}  // namespace toolbox
