// The launcher's colours and the video memory it writes to.
#pragma once

namespace setup {

// Palette from the monochrome or the colour set; VideoSegment from the display alone, so "/M" on a
// colour display changes the colours only.
void SelectLauncherPalette(bool monochrome);

}  // namespace setup
