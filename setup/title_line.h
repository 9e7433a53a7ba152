// The launcher's title line.
#pragma once

namespace setup {

// Clears the screen and writes the product name and ShortVersion on row 0.
void DrawTitleLine();

}  // namespace setup
