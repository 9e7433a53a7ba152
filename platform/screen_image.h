// What one flush shows on the console: the shown segment's page 0 and the cursor.
#pragma once
#include <array>

#include "platform/types.h"

namespace platform {

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kScreenCells = kScreenRows * kScreenColumns;

// The cursor type the BIOS sets up for each mode (scan lines 6..7 colour, 11..12 monochrome).
constexpr Word kColourCursorType = 0x0607;
constexpr Word kMonoCursorType = 0x0B0C;
// Bit 5 of the start scan line switches the cursor off.
constexpr Word kCursorOffBit = 0x2000;

struct ScreenImage {
  std::array<Byte, kScreenCells * 2> cells{};  // character, attribute; cell n at 2n
  Byte cursorRow = 0;
  Byte cursorColumn = 0;
  Word cursorType = kColourCursorType;
  bool cursorTypeSet = false;  // the program chose a cursor type (until then the terminal keeps its own)
};

}  // namespace platform
