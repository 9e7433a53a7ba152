/*
 * Serves the BIOS and DOS keyboard calls from the console's key queue. The DOS reads hand out one
 * byte at a time, so an extended key takes two calls, with its scan code kept between them in the
 * console's OwedScanCode. DosBufferedInput builds its line editing on those reads.
 */
#include "platform/keyboard/keyboard.h"

#include "platform/console/console.h"
#include "platform/display/video.h"

namespace platform::keyboard {

KeyWord BiosReadKey() {
  console::KeyReady(true);
  return console::TakeKey().word;
}

Byte BiosShiftFlags() { return console::LastKeyCtrl() ? kCtrlShiftFlag : 0; }

// An owed scan code is checked first, so the second half of an extended key is reported without
// asking the console.
bool DosInputStatus() { return console::OwedScanCode().has_value() || console::KeyReady(false); }

Byte DosReadNoEcho() {
  if (std::optional<Byte>& owed = console::OwedScanCode(); owed) {
    const Byte scanCode = *owed;
    owed.reset();
    return scanCode;
  }
  console::KeyReady(true);
  const KeyWord word = console::TakeKey().word;
  const Byte character = static_cast<Byte>(word & 0xFF);
  // F1 (3B00) returns 0 now and 3Bh on the next call.
  if (character == 0) console::OwedScanCode() = static_cast<Byte>(word >> 8);
  return character;
}

Byte DosFlushAndReadNoEcho() {
  console::DropTypeAhead();
  return DosReadNoEcho();
}

void DosDirectOutput(Byte character) {
  if (character == 7) {
    console::Bell();
    return;
  }
  const char c = static_cast<char>(character);
  display::ConsoleWrite(std::string_view(&c, 1));
}

std::string DosBufferedInput(Byte maxLength) {
  std::string line;
  for (;;) {
    const Byte c = DosReadNoEcho();
    if (c == 0) {
      DosReadNoEcho();  // an extended key has no place in a line
      continue;
    }
    if (c == '\r') {
      display::ConsoleWrite("\r");
      return line;
    }
    if (c == '\b') {
      if (!line.empty()) {
        line.pop_back();
        display::ConsoleWrite("\b \b");
      }
      continue;
    }
    // The buffer's size counts the CR that ends the line.
    if (line.size() + 1 >= maxLength) {
      console::Bell();
      continue;
    }
    line += static_cast<char>(c);
    display::ConsoleWrite(std::string_view(&line.back(), 1));
  }
}

}  // namespace platform::keyboard
