// Inside the terminal console: the program's signal handling. Hang-up signals either go to the program's hang-up
// handler at the next wait point or restore the terminal and take their default action at once; crash
// signals restore the terminal and then take their default action; a resize is noted for a redraw.
#pragma once

namespace platform::signals {

void Install();
// A descriptor that becomes readable when a signal has been noted, for waits to poll on.
int WakeDescriptor();
// At every wait point (key wait, input status, tick wait), outside signal context: runs the hang-up
// handler for a noted hang-up, redraws after a resize.
void AtWaitPoint();

// After the hang-up handler returned although it should have ended the program, or with none: the
// terminal is restored and the signal's default action happens.
[[noreturn]] void DefaultAction(int signal);

}  // namespace platform::signals
