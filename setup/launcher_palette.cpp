#include "setup/launcher_palette.h"

#include <array>

#include "platform/display/video.h"
#include "toolbox/screen/screen_output.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;

namespace setup {

using namespace toolbox;

namespace {

// Entry 1 answer fields and the critical-error lines, 2 the question popups, 3 title, questions and
// the critical-error frame, 10 the cleared screen.
constexpr std::array<Attribute, 16> kMonochromePalette = {0x07, 0x70, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x0F,
                                                          0x07, 0x0F, 0x07, 0x0F, 0x70, 0x70, 0x70, 0x00};
constexpr std::array<Attribute, 16> kColourPalette = {0x17, 0x30, 0x20, 0x1F, 0x70, 0x14, 0x1E, 0x4A,
                                                      0x70, 0x71, 0x17, 0x1E, 0x1F, 0x71, 0x71, 0x00};

}  // namespace

void SelectLauncherPalette(bool monochrome) {
  Palette = monochrome ? kMonochromePalette : kColourPalette;
  VideoSegment = IsColourDisplay() ? platform::display::kColourSegment : platform::display::kMonoSegment;
}

}  // namespace setup
