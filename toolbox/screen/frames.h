// Framed boxes drawn with code page 437 line characters, the inside cleared to blanks in the frame's
// colour. Frames save nothing.
#pragma once
#include "platform/types.h"

namespace toolbox {

// Double lines all round; divider (1..height - 2, counted from the top row) adds a row across.
void DrawDoubleBox(int row, int column, int width, int height, int divider, platform::Byte entry);
// Double sides, single top and bottom; always Palette entry 5.
void DrawDoubleSideBox(int row, int column, int width, int height, int divider);
// One divider row for a frame with double sides.
void DrawDivider(int row, int column, int width, platform::Byte entry);

}  // namespace toolbox
