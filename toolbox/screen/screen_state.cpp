/*
 * Defines the shared screen globals; until Palette is filled, its entries give black on black.
 */
#include "toolbox/screen/screen_state.h"

#include "platform/display/video.h"

using platform::Attribute;
using platform::Word;

namespace toolbox {

Word VideoSegment = platform::display::kColourSegment;
std::array<Attribute, 16> Palette{};

}  // namespace toolbox
