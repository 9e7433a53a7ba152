// The display adapter as the BIOS and the programs see it: text video memory and the INT 10h services.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/types.h"

namespace platform::display {

constexpr Word kColourSegment = 0xB800;
constexpr Word kMonoSegment = 0xB000;
// Each segment holds at least this many bytes; cell n of page 0 is at offset 2n.
constexpr std::size_t kVideoSegmentBytes = 0x8000;

// The bytes of a text video segment (B800h or B000h), written and read directly.
// The display shows B000h in mode 7 and B800h otherwise; what is written there is drawn at the next flush.
Byte* VideoMemory(Word segment);

// INT 10h function 0Fh: 7 on a monochrome terminal (fewer than 8 colours, or NO_COLOR set), otherwise 3.
Byte BiosVideoMode();
// INT 10h function 02h, page 0.
void BiosSetCursorPosition(Byte row, Byte column);
// INT 10h function 01h: CH start scan line (bit 5 hides the cursor), CL end scan line.
void BiosSetCursorType(Word type);
struct CursorState {
  Byte row;
  Byte column;
  Word type;
};
// INT 10h function 03h.
CursorState BiosCursor();
// INT 10h function 06h on page 0 of the current mode's segment; lines 0 blanks the whole window.
void BiosScrollUp(Byte lines, Attribute fill, Byte top, Byte left, Byte bottom, Byte right);

// Standard output to the console: characters at the cursor, which moves on; CR to column 0, LF to the
// start of the next row, BEL rings the bell, the screen scrolls up past row 24. With an attribute the
// cells take it; without one they keep the attribute already there, as DOS output does.
void ConsoleWrite(std::string_view text);
void ConsoleWrite(std::string_view text, Attribute attribute);

// Sends what changed in video memory and the cursor to the terminal now. The layer also does this itself
// before every wait for a key, every pause, every program start and at every end.
void FlushScreen();

}  // namespace platform::display
