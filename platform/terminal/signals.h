// Inside the terminal console: the program's signal handling. Every signal whose default action ends the
// process either goes to the program's hang-up handler at the next wait point (which releases what the
// run holds) or restores the terminal at once, and the process then ends by that signal; a fault in the
// program (a crash signal) restores the terminal and takes its default action. A stop gives the shell
// its screen until the program is continued; a resize is noted for a redraw.
#pragma once
#include <vector>

#include "platform/terminal/tty.h"

namespace platform::terminal::signals {

// Handlers installed; they give `restored` back when the process ends or stops.
void Install(terminal::Tty& restored);
// A descriptor that becomes readable when a signal has been noted, for waits to poll on.
int WakeDescriptor();
// At every wait point (key wait, input status, tick wait), outside signal context: runs the hang-up
// handler for a noted signal, takes the terminal again after a stop, redraws after a resize.
void AtWaitPoint();

// Before the screen is drawn: after a stop, the terminal is taken again first.
void AfterStop();

// The signal the hang-up handler runs for, 0 when it runs for the end of the input.
int Ending();
// The terminal restored, the signal's default action: the process ends by it.
[[noreturn]] void DefaultAction(int signal);

// Every signal whose default action ends the process, but those of a fault in the program.
std::vector<int> EndingSignals();

}  // namespace platform::terminal::signals
