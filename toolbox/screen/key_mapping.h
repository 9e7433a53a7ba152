// How a BIOS key word and the Ctrl state become the one-byte key code the screens compare.
#pragma once
#include "platform/keyboard/scan_codes.h"
#include "platform/types.h"

namespace toolbox {

platform::KeyCode MapKey(platform::KeyWord word, bool ctrl);

// The codes of the keys the screens name: a control character as itself, a key without a character
// as its scan code + 128.
constexpr platform::KeyCode kBackspaceKey = 8;
constexpr platform::KeyCode kEnterKey = 13;
constexpr platform::KeyCode kEscKey = 27;
constexpr platform::KeyCode kCursorLeftKey = 28;   // Ctrl+Backslash
constexpr platform::KeyCode kCursorRightKey = 29;  // Ctrl+Right bracket
constexpr platform::KeyCode kF3Key = platform::keyboard::kScanF3 + 128;

}  // namespace toolbox
