// The keys behind the escape sequences of xterm, tmux, VTE, kitty and the Linux console.
#include "platform/keyboard/key_words.h"
#include "platform/keyboard/scan_codes.h"

namespace platform::keyboard::keys {
namespace {

// F1..F10 alone, with Shift, Ctrl and Alt.
constexpr KeyForms Function(int n) {
  // n must be 1 to 10, since each bank of scan codes is ten long. Function(5) gives 3F00, 5800,
  // 6200 and 6C00; an n of 11 would run from the Shift bank into Ctrl+F1 (54h + 10 = 5Eh).
  return {KeyWordOf(kScanF1 + n - 1), KeyWordOf(kScanShiftF1 + n - 1), KeyWordOf(kScanCtrlF1 + n - 1),
          KeyWordOf(kScanAltF1 + n - 1)};
}
// The Linux console's Shift+F1..F10, which it sends as F11..F20: nothing more can be held with them.
constexpr KeyForms ConsoleShiftedFunction(int n) { return {KeyWordOf(kScanShiftF1 + n - 1), 0, 0, 0}; }

// In these sets Shift repeats the plain word, and the 0 for Alt makes Modified return no key.
constexpr KeyForms kHome{KeyWordOf(kScanHome), KeyWordOf(kScanHome), KeyWordOf(kScanCtrlHome), 0};
// Up and Down have no Ctrl word either, so CSI 1;5A yields nothing while CSI 1;5D yields 7300.
constexpr KeyForms kUp{KeyWordOf(kScanUp), KeyWordOf(kScanUp), 0, 0};
constexpr KeyForms kPageUp{KeyWordOf(kScanPageUp), KeyWordOf(kScanPageUp), KeyWordOf(kScanCtrlPageUp), 0};
constexpr KeyForms kLeft{KeyWordOf(kScanLeft), KeyWordOf(kScanLeft), KeyWordOf(kScanCtrlLeft), 0};
constexpr KeyForms kRight{KeyWordOf(kScanRight), KeyWordOf(kScanRight), KeyWordOf(kScanCtrlRight), 0};
constexpr KeyForms kEnd{KeyWordOf(kScanEnd), KeyWordOf(kScanEnd), KeyWordOf(kScanCtrlEnd), 0};
constexpr KeyForms kDown{KeyWordOf(kScanDown), KeyWordOf(kScanDown), 0, 0};
constexpr KeyForms kPageDown{KeyWordOf(kScanPageDown), KeyWordOf(kScanPageDown), KeyWordOf(kScanCtrlPageDown), 0};
constexpr KeyForms kInsert{KeyWordOf(kScanInsert), KeyWordOf(kScanInsert), 0, 0};
constexpr KeyForms kDelete{KeyWordOf(kScanDelete), KeyWordOf(kScanDelete), 0, 0};
// CSI Z normally comes without a modifier parameter, so the plain slot itself must hold the
// Shift+Tab word 0F00.
constexpr KeyForms kShiftTab{KeyWordOf(kScanTab), KeyWordOf(kScanTab), 0, 0};

constexpr KeyForms kKeypadDivide{KeyWordOf(kScanSlash, '/'), KeyWordOf(kScanSlash, '/'), 0, 0};
constexpr KeyForms kKeypadPoint{KeyWordOf(kScanDelete, '.'), KeyWordOf(kScanDelete, '.'), 0, 0};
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

// A final byte that neither this switch nor CursorKey knows comes back as four zero words, which
// Modified turns into no key.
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

// The numbering has gaps at 16, 22, 27 and 30, so each run needs its own offset: 15 - 10 is F5,
// but 17 - 11 is F6.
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
    // The offset grows by one after each gap: 26 - 22 gives Shift+F4, 28 - 23 Shift+F5 and 31 - 24
    // Shift+F7.
    case 23: case 24: case 25: case 26: return ConsoleShiftedFunction(static_cast<int>(number) - 22);
    case 28: case 29: return ConsoleShiftedFunction(static_cast<int>(number) - 23);
    case 31: case 32: case 33: case 34: return ConsoleShiftedFunction(static_cast<int>(number) - 24);
    default: return {};
  }
}

KeyForms Ss3Key(Byte final, KeypadStyle keypad) {
  if (final >= 'p' && final <= 'y') {
    const Byte digit = static_cast<Byte>(final - 'p');
    // For 'w' the digit is 7, whose scan code is that of Home, so the word is 4737.
    const KeyWord word = KeyWordOf(kKeypadDigitScans[digit], '0' + digit);
    return {word, word, 0, 0};
  }
  if (keypad == KeypadStyle::LinuxConsole) {
    switch (final) {
      // This must return here: falling out of the switch would reach CsiKey, which reads 'P' as
      // F1.
      case 'P': return {};
      case 'Q': return kKeypadDivide;
      case 'R': return kKeypadMultiply;
      case 'S': return kKeypadSubtract;
      default: break;
    }
  }
  // The Linux console also arrives here for the letters not settled above, such as 'l' for keypad
  // + and 'M' for Enter.
  switch (final) {
    case 'j': return kKeypadMultiply;
    case 'k': case 'l': return kKeypadAdd;
    case 'm': return kKeypadSubtract;
    case 'o': return kKeypadDivide;
    case 'M': return kKeypadEnter;
    case 'n': return kKeypadPoint;
    // SS3 P to S become F1 to F4 here, and the cursor letters A to D, H and F get the same keys as
    // in CSI form.
    default: return CsiKey(final);
  }
}

KeyForms ConsoleFunctionKey(Byte letter) {
  // These letters need their own lookup because CsiKey reads a final 'A' as Up; here 'A' is F1 and
  // 'E' is F5.
  if (letter >= 'A' && letter <= 'E') return Function(letter - 'A' + 1);
  return {};
}

}  // namespace platform::keyboard::keys
