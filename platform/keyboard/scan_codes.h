// The keys by name: their scan codes (the high byte of a BIOS key word) on a US keyboard, and the words
// of the keys that the programs and their tests name. A new key gets its scan code here; the escape
// sequences that terminals send for it go into key_sequences.cpp, and the code a screen reads for it
// into toolbox/screen/key_mapping.h.
#pragma once
#include "platform/types.h"

namespace platform::keyboard {

enum : Byte {
  kScanEsc = 0x01,
  kScanBackspace = 0x0E,
  kScanTab = 0x0F,
  kScanQ = 0x10,
  kScanRightBracket = 0x1B,
  kScanEnter = 0x1C,
  kScanBackslash = 0x2B,
  kScanSlash = 0x35,
  kScanPadStar = 0x37,
  kScanSpace = 0x39,
  kScanF1 = 0x3B,  // F2..F10 follow
  kScanF3 = 0x3D,
  kScanHome = 0x47,
  kScanUp = 0x48,
  kScanPageUp = 0x49,
  kScanPadMinus = 0x4A,
  kScanLeft = 0x4B,
  kScanPad5 = 0x4C,
  kScanRight = 0x4D,
  kScanPadPlus = 0x4E,
  kScanEnd = 0x4F,
  kScanDown = 0x50,
  kScanPageDown = 0x51,
  kScanInsert = 0x52,
  kScanDelete = 0x53,
  kScanShiftF1 = 0x54,  // Shift, Ctrl and Alt with F1; F2..F10 follow each
  kScanCtrlF1 = 0x5E,
  kScanAltF1 = 0x68,
  kScanAltF9 = 0x70,
  kScanAltF10 = 0x71,
  kScanCtrlPrtSc = 0x72,
  kScanCtrlLeft = 0x73,
  kScanCtrlRight = 0x74,
  kScanCtrlEnd = 0x75,
  kScanCtrlPageDown = 0x76,
  kScanCtrlHome = 0x77,
  kScanCtrlPageUp = 0x84,
};

constexpr KeyWord KeyWordOf(int scan, int character = 0) { return static_cast<KeyWord>(scan << 8 | character); }

// The keys that a typed control character stands for.
inline constexpr KeyPress kEnterPress{KeyWordOf(kScanEnter, '\r')};
inline constexpr KeyPress kEscPress{KeyWordOf(kScanEsc, 0x1B)};
inline constexpr KeyPress kBackspacePress{KeyWordOf(kScanBackspace, 0x08)};
inline constexpr KeyPress kTabPress{KeyWordOf(kScanTab, '\t')};
inline constexpr KeyPress kCtrlBackslashPress{KeyWordOf(kScanBackslash, 0x1C), true};
inline constexpr KeyPress kCtrlRightBracketPress{KeyWordOf(kScanRightBracket, 0x1D), true};

}  // namespace platform::keyboard
