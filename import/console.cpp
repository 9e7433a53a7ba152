// The text console on the BIOS video services and DOS console output.
#include "import/console.h"

#include "platform/display/video.h"

using platform::Attribute;
using platform::Byte;

namespace import {

namespace {

Attribute colours = 0x07;

}  // namespace

void setcolours(Byte text, Byte background) {
  colours = static_cast<Attribute>((background & 0x07) << 4 | (text & 0x0F));
}

void clearscreen() {
  platform::display::BiosScrollUp(0, colours, 0, 0, 24, 79);
  platform::display::BiosSetCursorPosition(0, 0);
}

void movecursor(int column, int row) {
  platform::display::BiosSetCursorPosition(static_cast<Byte>(row - 1), static_cast<Byte>(column - 1));
}

void writeout(std::string_view text) { platform::display::ConsoleWrite(text, colours); }

}  // namespace import
