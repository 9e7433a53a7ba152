// Code page 437, the character set of the text screen.
#pragma once
#include "platform/types.h"

namespace platform::display {

// The Unicode glyph of each code; 0 shows as a blank, 1..31 and 127 as the graphic glyphs of the
// adapter's character generator (smiley, arrows, house).
char32_t Cp437ToUnicode(Byte code);
// The code page 437 character for a Unicode character typed at the terminal; 0 when it has none.
Byte UnicodeToCp437(char32_t character);
// For a terminal without UTF-8: the terminal's alternate-character-set letter (VT100 line drawing,
// as in terminfo's acsc: 'q' horizontal, 'x' vertical, 'l' 'k' 'm' 'j' corners, 't' 'u' 'v' 'w' 'n'
// tees and cross, 'a' shade, '0' block...) for line and block characters; 0 for the others.
char Cp437ToAcs(Byte code);
// Plain ASCII stand-in for any code ('+', '-', '|', '#', '?'...), for terminals with neither.
char Cp437ToAscii(Byte code);

}  // namespace platform::display
