#include "platform/display/video.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/display/adapter.h"

namespace platform::display {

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

// Past the bottom row the screen scrolls up one row; the new bottom row takes the attribute of the
// cell the cursor stood on.
void ScrollIfBelow(adapter::State& s, const Byte* page) {
  if (s.cursorRow < kScreenRows) return;
  const Attribute fill = page[2 * ((kScreenRows - 1) * kScreenColumns + s.cursorColumn) + 1];
  ScrollWindow(1, fill, 0, 0, kScreenRows - 1, kScreenColumns - 1);
  s.cursorRow = kScreenRows - 1;
}

// Every printable character is past the blank, where no control character is.
bool IsControl(char c) {
  return static_cast<Byte>(c) < ' ' && (c == '\a' || c == '\r' || c == '\n' || c == '\b');
}

void Control(adapter::State& s, const Byte* page, char control) {
  switch (control) {
    case '\a':
      console::Bell();
      return;
    case '\r':
      s.cursorColumn = 0;
      return;
    case '\n':
      s.cursorColumn = 0;
      ++s.cursorRow;
      ScrollIfBelow(s, page);
      return;
    case '\b':
      if (s.cursorColumn > 0) --s.cursorColumn;
      return;
  }
}

// Characters without a control character among them, at the cursor of `s` on the page shown: as many
// cells as fit on the cursor's row at a time, then on to the start of the next row.
void PutCells(adapter::State& s, Byte* page, std::string_view run, const Attribute* attribute) {
  while (!run.empty()) {
    if (s.cursorRow >= kScreenRows) s.cursorRow = kScreenRows - 1;
    if (s.cursorColumn >= kScreenColumns) s.cursorColumn = kScreenColumns - 1;
    const std::size_t count = std::min<std::size_t>(run.size(), kScreenColumns - s.cursorColumn);
    Byte* cell = page + 2 * (s.cursorRow * kScreenColumns + s.cursorColumn);
    for (std::size_t i = 0; i < count; ++i) {
      cell[2 * i] = static_cast<Byte>(run[i]);
      if (attribute != nullptr) cell[2 * i + 1] = *attribute;
    }
    run.remove_prefix(count);
    s.cursorColumn = static_cast<Byte>(s.cursorColumn + count);
    if (s.cursorColumn == kScreenColumns) {
      s.cursorColumn = 0;
      ++s.cursorRow;
      ScrollIfBelow(s, page);
    }
  }
}

// Teletype output at the cursor, on the page shown.
void Teletype(std::string_view text, const Attribute* attribute) {
  adapter::State& s = adapter::Current();
  Byte* const page = ShownPage();
  while (!text.empty()) {
    std::size_t run = 0;
    while (run < text.size() && !IsControl(text[run])) ++run;
    PutCells(s, page, text.substr(0, run), attribute);
    if (run == text.size()) return;
    Control(s, page, text[run]);
    text.remove_prefix(run + 1);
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

void ConsoleWrite(std::string_view text) { Teletype(text, nullptr); }

void ConsoleWrite(std::string_view text, Attribute attribute) { Teletype(text, &attribute); }

}  // namespace platform::display
