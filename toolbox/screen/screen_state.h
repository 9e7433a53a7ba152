// The two globals every screen write goes through; each program's start-up fills them.
#pragma once
#include <array>

#include "platform/types.h"

namespace toolbox {

// Paragraph address of the text video memory: B800h on a colour adapter, B000h on a monochrome one.
extern platform::Word VideoSegment;
// The program's colour set: callers name a colour by entry 0..15, never by an attribute value.
extern std::array<platform::Attribute, 16> Palette;

}  // namespace toolbox
