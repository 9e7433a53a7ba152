#include "platform/display/colour_map.h"

namespace platform::display {

namespace {

// The monochrome adapter knows four looks: black (nothing shown), reverse (black on light), underlined
// (foreground 1) and normal; intensity and blink apply on top.
CellStyle MonochromeStyle(Attribute attribute) {
  const int foreground = attribute & 0x07;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  if (foreground == 0 && background == 0) {
    style.invisible = true;
    return style;
  }
  style.bold = (attribute & 0x08) != 0;
  if (foreground == 0 && background == 7) {
    style.reverse = true;
  } else {
    style.underline = foreground == 1;
  }
  return style;
}

}  // namespace

CellStyle StyleFor(Attribute attribute, bool monochrome, int colours) {
  if (monochrome || colours < 8) return MonochromeStyle(attribute);
  CellStyle style;
  const int foreground = attribute & 0x0F;
  if (colours >= 16) {
    style.foreground = AnsiColour(foreground);
  } else {
    style.foreground = AnsiColour(foreground & 0x07);
    style.bold = (foreground & 0x08) != 0;
  }
  style.background = AnsiColour((attribute >> 4) & 0x07);
  style.blink = (attribute & 0x80) != 0;
  return style;
}

}  // namespace platform::display
