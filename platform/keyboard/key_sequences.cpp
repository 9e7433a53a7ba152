// The keys behind the escape sequences of xterm, tmux, VTE, kitty and the Linux console.
#include "platform/keyboard/key_words.h"
#include "platform/keyboard/scan_codes.h"

namespace platform::keyboard::keys {
namespace {

constexpr KeyWord Scan(int scan) { return static_cast<KeyWord>(scan << 8); }
constexpr KeyWord Word(int scan, char character) { return static_cast<KeyWord>(scan << 8 | character); }

// F1..F10 alone, with Shift, Ctrl and Alt.
constexpr KeyForms Function(int n) {
  return {Scan(kScanF1 + n - 1), Scan(kScanShiftF1 + n - 1), Scan(kScanCtrlF1 + n - 1),
          Scan(kScanAltF1 + n - 1)};
}
// The Linux console's Shift+F1..F10, which it sends as F11..F20: nothing more can be held with them.
constexpr KeyForms ConsoleShiftedFunction(int n) { return {Scan(kScanShiftF1 + n - 1), 0, 0, 0}; }

constexpr KeyForms kHome{Scan(kScanHome), Scan(kScanHome), Scan(kScanCtrlHome), 0};
constexpr KeyForms kUp{Scan(kScanUp), Scan(kScanUp), 0, 0};
constexpr KeyForms kPageUp{Scan(kScanPageUp), Scan(kScanPageUp), Scan(kScanCtrlPageUp), 0};
constexpr KeyForms kLeft{Scan(kScanLeft), Scan(kScanLeft), Scan(kScanCtrlLeft), 0};
constexpr KeyForms kRight{Scan(kScanRight), Scan(kScanRight), Scan(kScanCtrlRight), 0};
constexpr KeyForms kEnd{Scan(kScanEnd), Scan(kScanEnd), Scan(kScanCtrlEnd), 0};
constexpr KeyForms kDown{Scan(kScanDown), Scan(kScanDown), 0, 0};
constexpr KeyForms kPageDown{Scan(kScanPageDown), Scan(kScanPageDown), Scan(kScanCtrlPageDown), 0};
constexpr KeyForms kInsert{Scan(kScanInsert), Scan(kScanInsert), 0, 0};
constexpr KeyForms kDelete{Scan(kScanDelete), Scan(kScanDelete), 0, 0};
constexpr KeyForms kShiftTab{Scan(kScanTab), Scan(kScanTab), 0, 0};

constexpr KeyForms kKeypadMultiply{Word(kScanPadStar, '*'), Word(kScanPadStar, '*'), 0, 0};
constexpr KeyForms kKeypadSubtract{Word(kScanPadMinus, '-'), Word(kScanPadMinus, '-'), 0, 0};
constexpr KeyForms kKeypadAdd{Word(kScanPadPlus, '+'), Word(kScanPadPlus, '+'), 0, 0};
constexpr KeyForms kKeypadDivide{Word(kScanSlash, '/'), Word(kScanSlash, '/'), 0, 0};
constexpr KeyForms kKeypadEnter{Word(kScanEnter, '\r'), Word(kScanEnter, '\r'), Word(kScanEnter, '\n'), 0};
constexpr KeyForms kKeypadPoint{Word(kScanDelete, '.'), Word(kScanDelete, '.'), 0, 0};
// Keypad 0..9 with NumLock on, by digit.
constexpr Byte kKeypadDigitScans[] = {kScanInsert, kScanEnd,   kScanDown, kScanPageDown, kScanLeft,
                                      kScanPad5,   kScanRight, kScanHome, kScanUp,       kScanPageUp};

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
