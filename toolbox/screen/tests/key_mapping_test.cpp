/*
 * Checks MapKey against tables of key words as the BIOS delivers them, scan code high and
 * character low. ExpectCodes runs the single cases and names the key on failure, while RunsOfKeys
 * covers keys whose scan codes follow one another. The last test gathers keys that share a
 * character or a scan code with another key but need their own result.
 */
#include "toolbox/screen/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Byte;
using platform::KeyCode;
using platform::KeyWord;

namespace toolbox {

namespace {

struct KeyCase {
  const char* key;
  KeyWord word;
  bool ctrl;
  KeyCode code;
};

void ExpectCodes(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) EXPECT_EQ(MapKey(c.word, c.ctrl), c.code) << c.key;
}

// Scan codes of the letter keys A..Z on a US keyboard.
constexpr Byte kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The scan code goes to the high byte: scan 0x3B with character 0 makes 0x3B00, the word of F1.
KeyWord Word2(int scan, int character) { return static_cast<KeyWord>(scan << 8 | character); }

}  // namespace

TEST(MapKey, UsualKeys) {
  // Enter and Ctrl+M both carry character 13 and differ in the scan code alone: Enter keeps 13,
  // Ctrl+M becomes 13 + 128 = 141. Keypad * ignores its character and gives 0x37 + 128 = 183.
  // Ctrl+Left gives 0x73 + 45 = 160.
  ExpectCodes({
      {"Enter", 0x1C0D, false, 13},
      {"Esc", 0x011B, false, 27},
      {"Backspace", 0x0E08, false, 8},
      {"Tab", 0x0F09, false, 9},
      {"Shift+Tab", 0x0F00, false, 143},
      {"Ctrl+Enter", 0x1C0A, true, 10},
      {"Ctrl+H", 0x2308, true, 136},
      {"Ctrl+I", 0x1709, true, 137},
      {"Ctrl+M", 0x320D, true, 141},
      {"Space", 0x3920, false, 32},
      {"Ctrl+Space", 0x3920, true, 253},
      {"keypad *", 0x372A, false, 183},
      {"keypad -", 0x4A2D, false, 202},
      {"keypad +", 0x4E2B, false, 206},
      {"Alt+Q", 0x1000, false, 182},
      {"Alt+M", 0x3200, false, 178},
      {"Alt+-", 0x8200, false, 175},
      {"Alt+=", 0x8300, false, 176},
      {"Ctrl+Left", 0x7300, true, 160},
      {"Ctrl+Right", 0x7400, true, 161},
      {"Ctrl+End", 0x7500, true, 162},
      {"Ctrl+PgDn", 0x7600, true, 163},
      {"Ctrl+Home", 0x7700, true, 164},
      {"Alt+F9", 0x7000, false, 178},
      {"Alt+F10", 0x7100, false, 179},
      {"Home", 0x4700, false, 199},
      {"Up", 0x4800, false, 200},
      {"PgUp", 0x4900, false, 201},
      {"Left", 0x4B00, false, 203},
      {"Right", 0x4D00, false, 205},
      {"End", 0x4F00, false, 207},
      {"Down", 0x5000, false, 208},
      {"Ins", 0x5200, false, 210},
      {"PgDn", 0x5100, false, 209},
      {"Del", 0x5300, false, 211},
      {"Ctrl+PgUp", 0x8400, true, 165},
      {"Ctrl+Alt+F9", 0x7000, true, 252},
      {"Ctrl+Alt+F10", 0x7100, true, 254},
      {"Ctrl+PrtSc", 0x7200, true, 254},
  });
}

TEST(MapKey, RunsOfKeys) {
  for (int i = 0; i < 26; ++i) {
    // Ctrl with a letter yields characters 1..26, all below the limit of 27, so the codes run from
    // 129 to 154.
    EXPECT_EQ(MapKey(Word2(kLetterScan[i], i + 1), true), 129 + i) << "Ctrl+" << char('A' + i);
  }
  for (int i = 0; i < 10; ++i) {
    // F1 has scan code 59, and 59 + 128 = 187.
    EXPECT_EQ(MapKey(Word2(0x3B + i, 0), false), 187 + i) << "F" << i + 1;
    EXPECT_EQ(MapKey(Word2(0x54 + i, 0), false), 212 + i) << "Shift+F" << i + 1;
    // The tenth key has scan code 0x67, the last one that gets 128 added; 0x68 is already Alt+F1.
    EXPECT_EQ(MapKey(Word2(0x5E + i, 0), true), 222 + i) << "Ctrl+F" << i + 1;
    // Alt+1 .. Alt+9, Alt+0
    EXPECT_EQ(MapKey(Word2(0x78 + i, 0), false), 165 + i) << "Alt+digit " << i;
  }
  // Here 66 is added: 0x68 + 66 = 170. Alt+F9 and Alt+F10 are not in this run because their codes
  // depend on Ctrl.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(MapKey(Word2(0x68 + i, 0), false), 170 + i) << "Alt+F" << i + 1;
}

TEST(MapKey, KeysThatLookAlikeStayApart) {
  // Characters typed as Alt+keypad numbers wrap: 136 + 128 = 264 leaves 8, the same code as
  // Backspace. Characters 27 to 31 pass unchanged, so Ctrl+[ equals Esc. Letters with Alt have
  // scan codes below 0x32 and give 0, apart from Q and M.
  ExpectCodes({
      {"main keyboard *", 0x092A, false, 42},
      {"main keyboard -", 0x0C2D, false, 45},
      {"main keyboard +", 0x0D2B, false, 43},
      {"keypad * with Ctrl", 0x372A, true, 183},
      {"Alt+keypad 130", 0x0082, false, 2},
      {"Alt+keypad 255", 0x00FF, false, 127},
      {"Alt+keypad 136", 0x0088, false, 8},
      {"Ctrl+J", 0x240A, true, 138},
      {"Ctrl+[", 0x1A1B, true, 27},
      {"Ctrl+\\", 0x2B1C, true, 28},
      {"Ctrl+]", 0x1B1D, true, 29},
      {"Ctrl+6", 0x071E, true, 30},
      {"Ctrl+-", 0x0C1F, true, 31},
      {"Ctrl+Backspace", 0x0E7F, true, 127},
      {"Ctrl+2", 0x0300, true, 0},
      {"Alt+W", 0x1100, false, 0},
      {"Alt+A", 0x1E00, false, 0},
      {"Alt+Z", 0x2C00, false, 0},
      {"letter a with Ctrl flag", 0x1E61, true, 'a'},
      {"tilde", 0x297E, false, '~'},
      {"Alt+F1 with Ctrl", 0x6800, true, 170},
  });
}

}  // namespace toolbox
