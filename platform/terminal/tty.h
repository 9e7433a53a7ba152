// Inside the terminal console: the tty. Reads the terminal's capabilities, keeps its modes and draws the
// screen through the renderer. Standard output that is not a terminal gets nothing drawn.
#pragma once
#include <bitset>
#include <string>

#include "platform/console/screen_image.h"

namespace platform::tty {

// Reads terminfo, the locale and the tty settings (once, at program start).
void Open();
// 7 when the terminal has fewer than 8 colours or NO_COLOR is set, otherwise 3.
Byte VideoModeForTerminal();
// The terminal begins by showing `image` (in its `known` cells, and the cursor where it stands) in
// the given video mode.
void Assume(const ScreenImage& image, const std::bitset<kScreenCells>& known, Byte videoMode);
std::bitset<kScreenCells> KnownCells();

// Raw input, keypad mode. Restore gives back what Open found (idempotent, safe in a signal handler).
void EnterModes();
void Restore();

void Draw(const ScreenImage& image);
// The terminal changed size: everything known is drawn again at the next Draw.
void Resized();
void Bell();

// The tty's erase character (the byte Backspace sends); DEL where input is not a terminal.
Byte EraseCharacter();

}  // namespace platform::tty
