// The keys behind the escape sequences of xterm, tmux, VTE, kitty and the Linux console.
#include "platform/keyboard/key_words.h"

namespace platform::keyboard::keys {
namespace {

constexpr KeyWord Scan(int scan) { return static_cast<KeyWord>(scan << 8); }
constexpr KeyWord Word(int scan, char character) { return static_cast<KeyWord>(scan << 8 | character); }

// F1..F10 alone, with Shift, Ctrl and Alt.
constexpr KeyForms Function(int n) { return {Scan(0x3A + n), Scan(0x53 + n), Scan(0x5D + n), Scan(0x67 + n)}; }
// The Linux console's Shift+F1..F10, which it sends as F11..F20: nothing more can be held with them.
constexpr KeyForms ConsoleShiftedFunction(int n) { return {Scan(0x53 + n), 0, 0, 0}; }

constexpr KeyForms kHome{Scan(0x47), Scan(0x47), Scan(0x77), 0};
constexpr KeyForms kUp{Scan(0x48), Scan(0x48), 0, 0};
constexpr KeyForms kPageUp{Scan(0x49), Scan(0x49), Scan(0x84), 0};
constexpr KeyForms kLeft{Scan(0x4B), Scan(0x4B), Scan(0x73), 0};
constexpr KeyForms kRight{Scan(0x4D), Scan(0x4D), Scan(0x74), 0};
constexpr KeyForms kEnd{Scan(0x4F), Scan(0x4F), Scan(0x75), 0};
constexpr KeyForms kDown{Scan(0x50), Scan(0x50), 0, 0};
constexpr KeyForms kPageDown{Scan(0x51), Scan(0x51), Scan(0x76), 0};
constexpr KeyForms kInsert{Scan(0x52), Scan(0x52), 0, 0};
constexpr KeyForms kDelete{Scan(0x53), Scan(0x53), 0, 0};
constexpr KeyForms kShiftTab{Scan(0x0F), Scan(0x0F), 0, 0};

constexpr KeyForms kKeypadMultiply{Word(0x37, '*'), Word(0x37, '*'), 0, 0};
constexpr KeyForms kKeypadSubtract{Word(0x4A, '-'), Word(0x4A, '-'), 0, 0};
constexpr KeyForms kKeypadAdd{Word(0x4E, '+'), Word(0x4E, '+'), 0, 0};
constexpr KeyForms kKeypadDivide{Word(0x35, '/'), Word(0x35, '/'), 0, 0};
constexpr KeyForms kKeypadEnter{Word(0x1C, '\r'), Word(0x1C, '\r'), Word(0x1C, '\n'), 0};
constexpr KeyForms kKeypadPoint{Word(0x53, '.'), Word(0x53, '.'), 0, 0};
// Keypad 0..9 with NumLock on, by digit.
constexpr Byte kKeypadDigitScans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// The final bytes shared by CSI and SS3 forms of the cursor and editing keys.
KeyForms CursorKey(Byte final) {
  switch (final) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEnd;
    default: return {};
  }
}

}  // namespace

KeyForms CsiKey(Byte final) {
  switch (final) {
    case 'P': return Function(1);
    case 'Q': return Function(2);
    case 'R': return Function(3);
    case 'S': return Function(4);
    case 'Z': return kShiftTab;
    default: return CursorKey(final);
  }
}

KeyForms TildeKey(unsigned number) {
  switch (number) {
    case 1: case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEnd;
    case 5: return kPageUp;
    case 6: return kPageDown;
    case 11: case 12: case 13: case 14: case 15: return Function(static_cast<int>(number) - 10);
    case 17: case 18: case 19: case 20: case 21: return Function(static_cast<int>(number) - 11);
    case 23: case 24: case 25: case 26: return ConsoleShiftedFunction(static_cast<int>(number) - 22);
    case 28: case 29: return ConsoleShiftedFunction(static_cast<int>(number) - 23);
    case 31: case 32: case 33: case 34: return ConsoleShiftedFunction(static_cast<int>(number) - 24);
    default: return {};
  }
}

KeyForms Ss3Key(Byte final, KeypadStyle keypad) {
  if (final >= 'p' && final <= 'y') {
    const Byte digit = static_cast<Byte>(final - 'p');
    const KeyWord word = static_cast<KeyWord>(kKeypadDigitScans[digit] << 8 | ('0' + digit));
    return {word, word, 0, 0};
  }
  if (keypad == KeypadStyle::LinuxConsole) {
    switch (final) {
      case 'P': return {};
      case 'Q': return kKeypadDivide;
      case 'R': return kKeypadMultiply;
      case 'S': return kKeypadSubtract;
      default: break;
    }
  }
  switch (final) {
    case 'j': return kKeypadMultiply;
    case 'k': case 'l': return kKeypadAdd;
    case 'm': return kKeypadSubtract;
    case 'o': return kKeypadDivide;
    case 'M': return kKeypadEnter;
    case 'n': return kKeypadPoint;
    default: return CsiKey(final);
  }
}

KeyForms ConsoleFunctionKey(Byte letter) {
  if (letter >= 'A' && letter <= 'E') return Function(letter - 'A' + 1);
  return {};
}

}  // namespace platform::keyboard::keys
