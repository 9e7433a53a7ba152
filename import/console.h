// The converter's text console: colours, a cleared screen, a cursor placed by 1-based column and row,
// and standard output written at the cursor.
#pragma once
#include <string_view>

#include "platform/types.h"

namespace import {

void setcolours(platform::Byte text, platform::Byte background);
// The whole screen blank in the current colours, the cursor at column 1 of row 1.
void clearscreen();
void movecursor(int column, int row);
// At the cursor in the current colours; a line end moves to the start of the next row.
void writeout(std::string_view text);

}  // namespace import
