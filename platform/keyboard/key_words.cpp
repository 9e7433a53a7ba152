/*
 * Maps typed characters and Unicode key codes to BIOS key words, and picks the word that fits the
 * modifiers held. KeyForCharacter finds the scan code of a typed byte in a US key table. CodeKey
 * builds on it: it takes the plain word and derives the Ctrl and Alt words from that word's scan
 * code. Modified then reduces such a set of four words to one key press, or to none where the
 * chosen word is 0. Nothing here keeps state between calls.
 */
#include "platform/keyboard/key_words.h"

#include "platform/display/cp437.h"
#include "platform/keyboard/scan_codes.h"

namespace platform::keyboard {
namespace {

// One key with the characters it types without and with Shift; both share the scan code, so '1'
// and '!' are both 02h.
struct KeyCap {
  char lower;
  char upper;
  Byte scan;
};

// The character keys of a US keyboard.
constexpr KeyCap kKeyCaps[] = {
    {'`', '~', 0x29},  {'1', '!', 0x02},  {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05},
    {'5', '%', 0x06},  {'6', '^', 0x07},  {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A},
    {'0', ')', 0x0B},  {'-', '_', 0x0C},  {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11},
    {'e', 'E', 0x12},  {'r', 'R', 0x13},  {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16},
    {'i', 'I', 0x17},  {'o', 'O', 0x18},  {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B},
    {'a', 'A', 0x1E},  {'s', 'S', 0x1F},  {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22},
    {'h', 'H', 0x23},  {'j', 'J', 0x24},  {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27},
    {'\'', '"', 0x28}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F},  {'b', 'B', 0x30},  {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34},  {'/', '?', 0x35},  {' ', ' ', 0x39},
};

// Gives 0 for a character that no key in the table types.
Byte ScanOf(char character) {
  for (const KeyCap& cap : kKeyCaps) {
    if (cap.lower == character || cap.upper == character) return cap.scan;
  }
  return 0;
}

bool IsLower(char32_t c) { return c >= 'a' && c <= 'z'; }
// The three ranges are the letter rows Q to P, A to L and Z to M, and hold no other keys.
bool IsLetterScan(Byte scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) || (scan >= 0x2C && scan <= 0x32);
}

// Ctrl held with the key of a typed character: Ctrl+letter, Ctrl+2, Ctrl+6, Ctrl+-, Ctrl+[ \ ],
// Ctrl+Space; 0 for the others.
KeyWord CtrlWord(KeyWord plain) {
  const Byte scan = static_cast<Byte>(plain >> 8);
  const Byte character = static_cast<Byte>(plain);
  // Setting bit 20h folds capitals, so 1E41 and 1E61 both give 1E01 and Ctrl+Shift+A equals
  // Ctrl+A.
  if (IsLetterScan(scan)) return KeyWordOf(scan, static_cast<Byte>((character | 0x20) - 'a' + 1));
  switch (scan) {
    case 0x03: return KeyWordOf(0x03, 0x00);
    case 0x07: return KeyWordOf(0x07, 0x1E);
    case 0x0C: return KeyWordOf(0x0C, 0x1F);
    case 0x1A: return KeyWordOf(0x1A, 0x1B);
    case kScanRightBracket: return KeyWordOf(kScanRightBracket, 0x1D);
    case kScanBackslash: return KeyWordOf(kScanBackslash, 0x1C);
    case kScanSpace: return KeyWordOf(kScanSpace, ' ');
    default: return 0;
  }
}

// Keys of the numeric keypad that kitty reports by private-use code points.
constexpr char32_t kKittyPrint = 57361;
constexpr char32_t kKittyKeypadMultiply = 57411;
constexpr char32_t kKittyKeypadSubtract = 57412;
constexpr char32_t kKittyKeypadAdd = 57413;
constexpr char32_t kKittyKeypadEnter = 57414;

}  // namespace

KeyPress KeyForCharacter(Byte character) {
  switch (character) {
    case 0x00: return {KeyWordOf(0x03, 0x00), true};  // Ctrl+2
    case 0x08: return kBackspacePress;
    case 0x09: return kTabPress;
    case 0x0D: return kEnterPress;
    case 0x1B: return kEscPress;
    case 0x1C: return kCtrlBackslashPress;
    case 0x1D: return kCtrlRightBracketPress;
    case 0x1E: return {KeyWordOf(0x07, 0x1E), true};  // Ctrl+6
    case 0x1F: return {KeyWordOf(0x0C, 0x1F), true};  // Ctrl+-
    case 0x7F: return {KeyWordOf(kScanBackspace, 0x7F), true};  // Ctrl+Backspace
    default: break;
  }
  // Recovers the letter from its control code: 0Ah gives 'a' + 9 = 'j', scan code 24h, hence 240A
  // with Ctrl.
  if (character < 0x20) return {KeyWordOf(ScanOf(static_cast<char>('a' + character - 1)), character), true};
  if (character < 0x80) return {KeyWordOf(ScanOf(static_cast<char>(character)), character)};
  return {KeyWordOf(0x00, character)};  // Alt+keypad entry
}

namespace keys {

// Only the three known bits are tested, so others such as CapsLock change nothing.
std::optional<KeyPress> Modified(const KeyForms& forms, unsigned modifiers) {
  const KeyWord word = (modifiers & kAlt)    ? forms.alt
                       : (modifiers & kCtrl)  ? forms.ctrl
                       : (modifiers & kShift) ? forms.shift
                                              : forms.plain;
  if (word == 0) return std::nullopt;
  // The Ctrl state is kept even when Alt chose the word: Ctrl+Alt+F9 is 7000 with ctrl set.
  return KeyPress{word, (modifiers & kCtrl) != 0};
}

KeyWord AltWord(KeyWord plain) {
  const Byte scan = static_cast<Byte>(plain >> 8);
  if (IsLetterScan(scan)) return KeyWordOf(scan, 0x00);
  // Shifts the top row to its Alt codes: '1' goes from 02h to 78h and '=' from 0Dh to 83h.
  if (scan >= 0x02 && scan <= 0x0D) return KeyWordOf(static_cast<Byte>(scan + 0x76), 0x00);  // 1..0 - =
  if (scan == kScanSpace) return KeyWordOf(kScanSpace, ' ');
  return 0;
}

// The named keys must be settled before the printable range; control codes without a case, such as
// 08h, give no key.
KeyForms CodeKey(char32_t code) {
  switch (code) {
    case 0x0D: return kKeypadEnter;
    // The Ctrl slot is 0, so a report of Ctrl+Tab is dropped.
    case 0x09: return {KeyWordOf(kScanTab, '\t'), KeyWordOf(kScanTab), 0, 0};
    case 0x1B: return {kEscPress.word, kEscPress.word, 0, 0};
    case 0x7F: return {kBackspacePress.word, kBackspacePress.word, KeyWordOf(kScanBackspace, 0x7F), 0};
    case kKittyKeypadMultiply: return kKeypadMultiply;
    case kKittyKeypadSubtract: return kKeypadSubtract;
    case kKittyKeypadAdd: return kKeypadAdd;
    case kKittyKeypadEnter: return kKeypadEnter;
    case kKittyPrint: return {0, 0, KeyWordOf(kScanCtrlPrtSc), 0};
    default: break;
  }
  if (code >= 0x20 && code < 0x7F) {
    const KeyWord plain = KeyForCharacter(static_cast<Byte>(code)).word;
    // The report names the unshifted key; Shift+letter types the capital.
    const KeyWord shift = IsLower(code) ? KeyForCharacter(static_cast<Byte>(code - 0x20)).word : plain;
    // For 'a' this gives 1E61, 1E41, 1E01 and 1E00.
    return {plain, shift, CtrlWord(plain), AltWord(plain)};
  }
  if (code < 0x80) return {};
  const Byte character = display::UnicodeToCp437(code);
  // A character without a code page 437 equivalent gives no key instead of a word of 0000.
  if (character == 0) return {};
  return {KeyWordOf(0x00, character), KeyWordOf(0x00, character), 0, 0};
}

}  // namespace keys
}  // namespace platform::keyboard
