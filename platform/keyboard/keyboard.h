// The keyboard as the BIOS (INT 16h) and DOS console services (INT 21h) give it.
#pragma once
#include <string>

#include "platform/types.h"

namespace platform::keyboard {

constexpr Byte kCtrlShiftFlag = 0x04;

// INT 16h function 00h: waits (without using the CPU) for the next key and takes it: scan code high,
// character low. The screen is flushed first.
KeyWord BiosReadKey();
// INT 16h function 02h: shift flags as they are now; bit 2 (kCtrlShiftFlag) is Ctrl, reported as it was
// for the last key taken, since a terminal tells modifiers only with the key.
Byte BiosShiftFlags();

// INT 21h function 0Bh: true when a character is waiting. When none is, it idles for up to one timer
// tick first, so that a loop over it does not spin the CPU.
bool DosInputStatus();
// INT 21h function 08h: one character without echo; an extended key gives 0 and then its scan code.
Byte DosReadNoEcho();
// INT 21h function 0Ch with 07h: flushes the type-ahead, then reads one character without echo.
Byte DosFlushAndReadNoEcho();
// INT 21h function 06h with a character other than FFh: direct console output; 7 rings the bell.
void DosDirectOutput(Byte character);
// INT 21h function 0Ah: reads a line with echo until Enter; returns it without the CR.
std::string DosBufferedInput(Byte maxLength);

}  // namespace platform::keyboard
