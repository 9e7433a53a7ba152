// Inside the keyboard: the BIOS words of a key alone and with Shift, Ctrl or Alt, and the keys that
// terminals name in their escape sequences and modifier reports.
#pragma once
#include <optional>

#include "platform/keyboard/key_decoder.h"
#include "platform/keyboard/scan_codes.h"

namespace platform::keyboard::keys {

// Modifier bits as terminals number them (the report's modifier parameter minus 1).
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;

// The words of one key; 0 where INT 16h function 00h gives nothing for that combination.
struct KeyForms {
  KeyWord plain = 0;
  KeyWord shift = 0;
  KeyWord ctrl = 0;
  KeyWord alt = 0;
};

// The keypad's keys that both the escape sequences and the kitty reports name.
inline constexpr KeyForms kKeypadMultiply{KeyWordOf(kScanPadStar, '*'), KeyWordOf(kScanPadStar, '*'), 0, 0};
inline constexpr KeyForms kKeypadSubtract{KeyWordOf(kScanPadMinus, '-'), KeyWordOf(kScanPadMinus, '-'), 0, 0};
inline constexpr KeyForms kKeypadAdd{KeyWordOf(kScanPadPlus, '+'), KeyWordOf(kScanPadPlus, '+'), 0, 0};
inline constexpr KeyForms kKeypadEnter{KeyWordOf(kScanEnter, '\r'), KeyWordOf(kScanEnter, '\r'),
                                       KeyWordOf(kScanEnter, '\n'), 0};

// The key with the modifiers held, the BIOS way: Alt wins over Ctrl, Ctrl over Shift.
std::optional<KeyPress> Modified(const KeyForms& forms, unsigned modifiers);

// Alt held with the key of a typed character: Alt+letter, Alt+digit, Alt+- and Alt+=, Alt+Space;
// 0 for the keys whose Alt word only the enhanced keyboard has.
KeyWord AltWord(KeyWord plain);

// The key a modifier report names by its Unicode value (xterm modifyOtherKeys, CSI u).
KeyForms CodeKey(char32_t code);

// The keys of escape sequences, by their final byte or number.
KeyForms CsiKey(Byte final);                       // CSI [1;m] final
KeyForms TildeKey(unsigned number);                // CSI number [;m] ~
KeyForms Ss3Key(Byte final, KeypadStyle keypad);   // SS3 final
KeyForms ConsoleFunctionKey(Byte letter);          // CSI [ letter

}  // namespace platform::keyboard::keys
