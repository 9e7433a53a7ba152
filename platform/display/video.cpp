#include "platform/display/video.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/display/adapter.h"

namespace platform {

namespace {

Byte* ShownPage() { return VideoMemory(BiosVideoMode() == 7 ? kMonoSegment : kColourSegment); }

void BlankRow(Byte* page, int row, int left, int right, Attribute fill) {
  for (int column = left; column <= right; ++column) {
    page[2 * (row * kScreenColumns + column)] = ' ';
    page[2 * (row * kScreenColumns + column) + 1] = fill;
  }
}

void ScrollWindow(int lines, Attribute fill, int top, int left, int bottom, int right) {
  bottom = std::min(bottom, kScreenRows - 1);
  right = std::min(right, kScreenColumns - 1);
  if (top > bottom || left > right) return;
  Byte* page = ShownPage();
  const int height = bottom - top + 1;
  if (lines == 0 || lines >= height) lines = height;
  for (int row = top; row + lines <= bottom; ++row) {
    std::copy_n(page + 2 * ((row + lines) * kScreenColumns + left), 2 * (right - left + 1),
                page + 2 * (row * kScreenColumns + left));
  }
  for (int row = bottom - lines + 1; row <= bottom; ++row) BlankRow(page, row, left, right, fill);
}

// One character of teletype output at the cursor of `s`, on the page shown.
void Teletype(adapter::State& s, Byte* page, Byte character, const Attribute* attribute) {
  switch (character) {
    case '\a':
      console::Bell();
      return;
    case '\r':
      s.cursorColumn = 0;
      return;
    case '\n':
      s.cursorColumn = 0;
      ++s.cursorRow;
      break;
    case '\b':
      if (s.cursorColumn > 0) --s.cursorColumn;
      return;
    default: {
      if (s.cursorRow >= kScreenRows) s.cursorRow = kScreenRows - 1;
      if (s.cursorColumn >= kScreenColumns) s.cursorColumn = kScreenColumns - 1;
      Byte* cell = page + 2 * (s.cursorRow * kScreenColumns + s.cursorColumn);
      cell[0] = character;
      if (attribute != nullptr) cell[1] = *attribute;
      if (++s.cursorColumn == kScreenColumns) {
        s.cursorColumn = 0;
        ++s.cursorRow;
      }
    }
  }
  if (s.cursorRow >= kScreenRows) {
    // The new bottom row takes the attribute of the cell the cursor stood on.
    const Attribute fill = page[2 * ((kScreenRows - 1) * kScreenColumns + s.cursorColumn) + 1];
    ScrollWindow(1, fill, 0, 0, kScreenRows - 1, kScreenColumns - 1);
    s.cursorRow = kScreenRows - 1;
  }
}

}  // namespace

Byte BiosVideoMode() { return adapter::Current().mode; }

void BiosSetCursorPosition(Byte row, Byte column) {
  adapter::Current().cursorRow = row;
  adapter::Current().cursorColumn = column;
}

void BiosSetCursorType(Word type) {
  adapter::Current().cursorType = type;
  adapter::Current().cursorTypeSet = true;
}

CursorState BiosCursor() {
  const adapter::State& s = adapter::Current();
  return CursorState{s.cursorRow, s.cursorColumn, s.cursorType};
}

void BiosScrollUp(Byte lines, Attribute fill, Byte top, Byte left, Byte bottom, Byte right) {
  ScrollWindow(lines, fill, top, left, bottom, right);
}

void FlushScreen() { console::Current().Show(adapter::Shown()); }

void ConsoleWrite(std::string_view text) {
  adapter::State& s = adapter::Current();
  Byte* const page = ShownPage();
  for (char c : text) Teletype(s, page, static_cast<Byte>(c), nullptr);
}

void ConsoleWrite(std::string_view text, Attribute attribute) {
  adapter::State& s = adapter::Current();
  Byte* const page = ShownPage();
  for (char c : text) Teletype(s, page, static_cast<Byte>(c), &attribute);
}

}  // namespace platform
