// A look at the screen layer on a real terminal: a framed box in colour, and a wait for one key.
#include <string_view>

#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "platform/display/video.h"

using platform::Attribute;
using platform::Byte;

namespace display = platform::display;

namespace {

// main sets this before the first Put, which writes through it without a test.
Byte* page = nullptr;
bool colour = true;

// Nothing is cut here, so callers must keep the text within the 80 columns.
void Put(int row, int column, std::string_view text, Attribute attribute) {
  for (char c : text) {
    page[2 * (row * 80 + column)] = static_cast<Byte>(c);
    page[2 * (row * 80 + column) + 1] = attribute;
    ++column;
  }
}

// All four edges are inclusive. The sides leave out the corners, which get characters of their
// own.
void Frame(int top, int left, int bottom, int right, Attribute attribute) {
  for (int column = left + 1; column < right; ++column) {
    Put(top, column, "\xCD", attribute);
    Put(bottom, column, "\xCD", attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    Put(row, left, "\xBA", attribute);
    Put(row, right, "\xBA", attribute);
  }
  Put(top, left, "\xC9", attribute);
  Put(top, right, "\xBB", attribute);
  Put(bottom, left, "\xC8", attribute);
  Put(bottom, right, "\xBC", attribute);
}

}  // namespace

int main(int argc, char** argv) {
  platform::process::StartProgram(argc, argv);
  colour = display::BiosVideoMode() != 7;
  page = display::VideoMemory(colour ? display::kColourSegment : display::kMonoSegment);
  const Attribute frame = colour ? 0x1F : 0x0F;
  const Attribute body = colour ? 0x17 : 0x07;
  display::BiosScrollUp(0, body, 5, 20, 15, 59);
  Frame(5, 20, 15, 59, frame);
  Put(5, 29, " Brightledge showcase ", colour ? 0x1E : 0x70);
  Put(7, 23, "Double frame, light lines: \xC4\xC4\xC4\xC4", body);
  Put(9, 23, "Colours:", body);
  for (int c = 0; c < 16; ++c) Put(9, 32 + c, "\xDB", static_cast<Attribute>(colour ? 0x10 | c : 0x07));
  Put(11, 23, "Blinking", static_cast<Attribute>(body | 0x80));
  Put(11, 33, "Underlined", colour ? 0x19 : 0x01);
  Put(13, 23, " Press any key ", 0x70);
  display::BiosSetCursorPosition(13, 38);
  platform::keyboard::BiosReadKey();
  platform::process::DosExit(0);
}
