// Text on the 80 x 25 screen: straight into video memory for text, the BIOS for clearing and the cursor.
// Rows 0..24 and columns 0..79, counted from the top left corner.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace toolbox {

// False only in video mode 7, the monochrome text mode.
bool IsColourDisplay();

// The direct writer: the cells from (row, column) on take the characters and the attribute. The start
// cell is reduced modulo 2048 (only the low 8 bits of the row count); the text runs on past column 79
// into the next row. The cursor is neither used nor moved.
void PutText(int row, int column, std::string_view text, platform::Attribute attribute);
// PutText with Palette entry 0.
void WriteAt(int row, int column, std::string_view text);
// PutText with the given Palette entry.
void WriteAtColour(int row, int column, std::string_view text, platform::Byte entry);
// Centred on the row: column (80 - length) / 2, an odd spare column falling to the right.
void WriteCentred(int row, std::string_view text, platform::Byte entry);
// Marks "<...>" in entry 3 (angle brackets included), the rest in entry 0.
void WriteMarked(int row, int column, std::string_view text);
// WriteAt of count spaces.
void ClearSpan(int row, int column, int count);
// Blanks the rectangle, corners included, in Palette entry 10; the cursor stays.
void ClearRect(int top, int left, int bottom, int right);
// Blanks the whole screen in Palette entry 10 and puts the cursor at the top left.
void ClearScreen();
void SetCursorPos(int row, int column);
void HideCursor();
// The normal underline cursor of the current mode.
void ShowCursor();

}  // namespace toolbox
