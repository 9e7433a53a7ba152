// How an attribute byte looks on a terminal: DOS colours on the terminal's palette, or the
// monochrome adapter's rules in mode 7.
#pragma once
#include "platform/types.h"

namespace platform::display {

struct CellStyle {
  int foreground = -1;  // terminal colour number; -1 keeps the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;
  bool operator==(const CellStyle&) const = default;
};

// The terminal's colour number for a DOS colour number 0..15: red and blue change places.
constexpr int AnsiColour(int dosColour) {
  return ((dosColour & 1) << 2) | (dosColour & 2) | ((dosColour & 4) >> 2) | (dosColour & 8);
}

// colours: the terminal's number of colours. Bright foregrounds use colours 8..15 where there are
// 16, bold otherwise. With monochrome set, or fewer than 8 colours, the monochrome adapter's rules.
CellStyle StyleFor(Attribute attribute, bool monochrome, int colours);

}  // namespace platform::display
