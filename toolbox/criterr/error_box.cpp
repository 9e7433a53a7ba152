#include "toolbox/criterr/error_box.h"

#include <algorithm>
#include <string>

using platform::Attribute;
using platform::Byte;

namespace toolbox {

const std::array<BoxRow, kBoxRows> ErrorBox = {{
    {'\xDA', "", '\xC4', '\xBF'},
    {'\xB3', "                 ERROR", ' ', '\xB3'},
    {'\xC3', "", '\xC4', '\xB4'},
    {'\xB3', "", ' ', '\xB3'},  // message line 1
    {'\xB3', "", ' ', '\xB3'},  // message line 2
    {'\xC3', "", '\xC4', '\xB4'},
    {'\xB3', "Press: (A)bort or (R)etry", ' ', '\xB3'},
    {'\xC0', "", '\xC4', '\xD9'},
}};

std::array<Byte, kBoxRows * kBoxColumns * 2> BoxSave;

namespace {

constexpr int kRowBytes = kBoxColumns * 2;

// A cell is two bytes, character then attribute, on rows of 80: the box's corner (7, 20) is at
// (560 + 20) * 2 = 1160.
std::size_t CellOffset(int row, int column) { return static_cast<std::size_t>(row * 80 + column) * 2; }

std::string RowText(const BoxRow& row) {
  std::string text(1, row.left);
  text += row.text;
  // One column is kept for the right border, so an inside text over 38 characters is cut.
  text.resize(kBoxColumns - 1, row.fill);
  text += row.right;
  return text;
}

}  // namespace

void SaveBoxCells(const Byte* video) {
  for (int r = 0; r < kBoxRows; ++r)
    std::copy_n(video + CellOffset(kBoxTop + r, kBoxLeft), kRowBytes, BoxSave.data() + r * kRowBytes);
}

void DrawErrorBox(Byte* video, Attribute frame, Attribute text) {
  for (int r = 0; r < kBoxRows; ++r) WriteCells(video, kBoxTop + r, kBoxLeft, RowText(ErrorBox[r]), frame);
  // The row was just drawn in the frame attribute; + 1 reaches the attribute byte and leaves the
  // letter alone.
  video[CellOffset(kKeyRow, kAbortKeyColumn) + 1] = text;
  video[CellOffset(kKeyRow, kRetryKeyColumn) + 1] = text;
}

void RestoreBoxCells(Byte* video) {
  for (int r = 0; r < kBoxRows; ++r)
    std::copy_n(BoxSave.data() + r * kRowBytes, kRowBytes, video + CellOffset(kBoxTop + r, kBoxLeft));
}

void WriteCells(Byte* video, int row, int column, std::string_view text, Attribute attribute) {
  Byte* cell = video + CellOffset(row, column);
  for (char c : text) {
    *cell++ = static_cast<Byte>(c);
    *cell++ = attribute;
  }
}

}  // namespace toolbox
