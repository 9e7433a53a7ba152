// The terminal console: the layer's console on the terminal the program runs in. Input that is not a
// terminal is decoded as keys all the same; output that is not one gets nothing drawn.
#pragma once
#include <vector>

#include "platform/console/console.h"

namespace platform::terminal {

// Once, at the program's start: takes over the screen that the starting program of the system left (if
// any), puts the terminal into the modes the layer needs and installs the signal handling. `chainFlags`
// is the descriptor of what the terminal shows as the programs of a chain share it, -1 outside one.
console::Backend& Start(int chainFlags);

// For the next program of a chain: the descriptor of what the terminal shows, made now when there is
// none yet (close-on-exec: the start lets it through); -1 when none can be made.
int ShareChainFlags();

// Every signal whose default action ends the process, but those of a fault in the program: the ones
// the chain's head passes on.
std::vector<int> EndingSignals();

}  // namespace platform::terminal
