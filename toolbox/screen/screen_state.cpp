#include "toolbox/screen/screen_state.h"

#include "platform/display/video.h"

Word VideoSegment = platform::kColourSegment;
std::array<Attribute, 16> Palette{};
