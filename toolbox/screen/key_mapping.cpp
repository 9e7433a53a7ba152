/*
 * Turns a BIOS key word, scan code in the high byte and character in the low, into a one-byte
 * code. MapKey decides by the character and hands keys without one, and three keypad keys, to
 * MapExtended. Codes are not unique: Alt+M and Alt+F9 both give 178.
 */
#include "toolbox/screen/key_mapping.h"

#include "platform/keyboard/scan_codes.h"

using platform::Byte;
using platform::KeyCode;
using platform::KeyWord;

namespace toolbox {

namespace {

using namespace platform::keyboard;

KeyCode Code(int value) { return static_cast<KeyCode>(value & 0xFF); }

// Keys without a character, and the keypad keys that are read as such.
KeyCode MapExtended(Byte scan, bool ctrl) {
  if (scan == kScanTab) return 143;  // Shift+Tab
  if (scan == kScanQ) return 182;    // Alt+Q
  // Tab and Q must be tested first, or they would end here as 0.
  if (scan < 0x32) return 0;
  if (scan < kScanAltF1) return Code(scan + 128);
  if (scan < kScanAltF9) return Code(scan + 66);  // Alt+F1..Alt+F8
  if (scan == kScanAltF9) return ctrl ? 252 : 178;
  if (scan == kScanAltF10) return ctrl ? 254 : 179;
  if (scan == kScanCtrlPrtSc) return ctrl ? 254 : 180;
  if (scan == kScanCtrlPageUp) return 165;
  return Code(scan + 45);
}

}  // namespace

KeyCode MapKey(KeyWord word, bool ctrl) {
  Byte scan = static_cast<Byte>(word >> 8);
  Byte character = static_cast<Byte>(word & 0xFF);
  if (character == 0) return MapExtended(scan, ctrl);
  // As signed values, characters from 128 up are negative and land here too: 130 + 128 wraps to 2.
  if (static_cast<signed char>(character) < 27) {
    if (scan == kScanBackspace || scan == kScanTab || scan == kScanEnter) return character;
    return Code(character + 128);
  }
  if (scan == kScanPadStar || scan == kScanPadMinus || scan == kScanPadPlus) return MapExtended(scan, ctrl);
  if (scan == kScanSpace) return ctrl ? 253 : 32;
  return character;
}

}  // namespace toolbox
