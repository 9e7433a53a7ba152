// The launcher's title line.
#pragma once

// Clears the screen and writes the product name and ShortVersion on row 0.
void DrawTitleLine();
