// Inside the layer: the screen hand-over as a memory file that the started program inherits.
#pragma once
#include <optional>

#include "platform/hand_over.h"

namespace platform {

// A descriptor (inherited across exec) holding the hand-over; -1 when none could be made.
int WriteScreenHandOver(const ScreenHandOver& handOver);
// The hand-over named by the environment variable, if it names a valid one (that descriptor is then
// closed). The variable is removed in any case.
std::optional<ScreenHandOver> TakeScreenHandOver();

}  // namespace platform
