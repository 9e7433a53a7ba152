#include "toolbox/screen/screen_output.h"

#include <algorithm>
#include <string>

#include "platform/display/video.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::Byte;
using platform::Word;

namespace display = platform::display;

namespace toolbox {

namespace {

constexpr Byte kMonochromeMode = 7;
constexpr Word kCellsPerSegment = display::kVideoSegmentBytes / 2;
constexpr Word kHiddenCursor = 0x2000;
constexpr Word kMonoUnderline = 0x0B0C;    // scan lines 11..12
constexpr Word kColourUnderline = 0x0607;  // scan lines 6..7

// Palette has 16 entries; a stray entry number wraps rather than reading past them.
Attribute PaletteEntry(Byte entry) { return Palette[entry & 0x0F]; }

Byte B(int value) { return static_cast<Byte>(value); }

}  // namespace

bool IsColourDisplay() { return display::BiosVideoMode() != kMonochromeMode; }

void PutText(int row, int column, std::string_view text, Attribute attribute) {
  if (text.empty()) return;
  // Word arithmetic wraps at 65536, a multiple of 2048, so the modulo holds for any row and column.
  Word cell = static_cast<Word>(static_cast<Word>((row & 0xFF) * 80 + column) % 2048);
  Byte* video = display::VideoMemory(VideoSegment) + 2 * cell;
  // A single-threaded program has nothing to shut out while it copies; the run-on past column 79 is
  // kept, but never past the end of the segment.
  std::size_t count = std::min<std::size_t>(text.size(), kCellsPerSegment - cell);
  for (std::size_t i = 0; i < count; ++i) {
    video[2 * i] = static_cast<Byte>(text[i]);
    video[2 * i + 1] = attribute;
  }
}

void WriteAt(int row, int column, std::string_view text) { PutText(row, column, text, PaletteEntry(0)); }

void WriteAtColour(int row, int column, std::string_view text, Byte entry) {
  PutText(row, column, text, PaletteEntry(entry));
}

void WriteCentred(int row, std::string_view text, Byte entry) {
  int column = (80 - static_cast<int>(text.size())) / 2;
  PutText(row, column, text, PaletteEntry(entry));
}

void WriteMarked(int row, int column, std::string_view text) {
  Byte entry = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<') entry = 3;
    WriteAtColour(row, column + static_cast<int>(i), text.substr(i, 1), entry);
    if (text[i] == '>') entry = 0;
  }
}

void ClearSpan(int row, int column, int count) {
  WriteAt(row, column, std::string(static_cast<std::size_t>(std::clamp(count, 0, 255)), ' '));
}

void ClearRect(int top, int left, int bottom, int right) {
  display::BiosScrollUp(0, PaletteEntry(10), B(top), B(left), B(bottom), B(right));
}

void ClearScreen() {
  ClearRect(0, 0, 24, 79);
  SetCursorPos(0, 0);
}

void SetCursorPos(int row, int column) { display::BiosSetCursorPosition(B(row), B(column)); }

void HideCursor() { display::BiosSetCursorType(kHiddenCursor); }

void ShowCursor() {
  display::BiosSetCursorType(display::BiosVideoMode() == kMonochromeMode ? kMonoUnderline : kColourUnderline);
}

}  // namespace toolbox
