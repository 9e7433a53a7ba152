// Inside the terminal console: the screen hand-over as a memory file that the started program inherits,
// named in its environment.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/hand_over.h"
#include "platform/terminal/tty.h"

namespace platform::terminal {

inline constexpr const char* kHandOverVariable = "BLG_SCREEN_FD";

// A descriptor (inherited across exec) holding the hand-over; -1 when none could be made.
int WriteScreenHandOver(const ScreenHandOver& handOver);
// The hand-over named by the environment variable, if it names a valid one (that descriptor is then
// closed). The variable is removed in any case.
std::optional<ScreenHandOver> TakeScreenHandOver();

// Video memory, mode and cursor as a hand-over left them.
void ApplyScreenHandOver(const ScreenHandOver& handOver);

// Before the start: flush, write the screen hand-over (video memory of both segments, video mode, cursor
// position and type, the cells the terminal shows) into a descriptor that the new program inherits
// (`descriptor`, -1 when none could be made), name it in kHandOverVariable, hand the terminal over.
// Returns the environment the new program gets.
std::vector<std::string> PrepareExec(terminal::Tty& tty, int& descriptor);
// The start failed: withdraw the hand-over and take the program's terminal modes again.
void ExecFailed(terminal::Tty& tty, int& descriptor);

}  // namespace platform::terminal
