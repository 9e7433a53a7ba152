// The machine words every part of the system talks in.
#pragma once
#include <cstdint>

namespace platform {

using Byte = std::uint8_t;
using Word = std::uint16_t;
using DWord = std::uint32_t;

// Text-mode attribute: foreground bits 0..3, background bits 4..6, blink bit 7.
using Attribute = Byte;
// What ReadKey returns: typed characters as themselves, control keys from 128 up, 0 for ignored keys.
using KeyCode = Byte;
// Result of a DOS service: 0 for success, otherwise the DOS error code.
using Status = Word;
// BIOS key word: scan code in the high byte, character code in the low byte.
using KeyWord = Word;

// A key as the keyboard gives it: its BIOS key word, and whether Ctrl was held (a terminal tells the
// modifiers only with the key).
struct KeyPress {
  KeyWord word;
  bool ctrl = false;
};

}  // namespace platform
