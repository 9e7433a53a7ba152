// The terminal console: the layer's console on the terminal the program runs in. Input that is not a
// terminal is decoded as keys all the same; output that is not one gets nothing drawn.
#pragma once
#include "platform/console/console.h"

namespace platform::terminal {

// Once, at the program's start: takes over the screen that the starting program of the system left (if
// any), puts the terminal into the modes the layer needs and installs the signal handling.
console::Backend& Start();

}  // namespace platform::terminal
