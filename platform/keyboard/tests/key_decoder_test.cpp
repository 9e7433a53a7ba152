/*
 * Checks the key decoder by feeding it the byte sequences of several terminals and comparing the
 * resulting BIOS words and Ctrl states. Most tests are tables run through ExpectKeys, which gives
 * each row to a new decoder by way of Decode, so no row depends on the one before. The tests on
 * delays and split reads drive one decoder by hand with Feed, Waiting, Timeout and Next. Timeout
 * is called directly, so no test sleeps. KeyForCharacter and EscDelayMilliseconds are checked on
 * their own at the end.
 */
#include "platform/keyboard/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

// Beside KeyPress, where the tests' comparisons and messages find them.
bool operator==(const KeyPress& a, const KeyPress& b) { return a.word == b.word && a.ctrl == b.ctrl; }

// googletest finds this by argument-dependent lookup, so a failed comparison shows a key as 1E:01
// ctrl instead of raw bytes.
void PrintTo(const KeyPress& key, std::ostream* os) {
  char text[32];
  // The longest text, such as 0E:7F ctrl, is ten characters and fits the buffer well.
  std::snprintf(text, sizeof text, "%02X:%02X%s", key.word >> 8, key.word & 0xFF, key.ctrl ? " ctrl" : "");
  *os << text;
}

}  // namespace platform

namespace platform::keyboard {

namespace {

// Being separate literals, these join the next string only after escapes are read. Written as one
// literal, ESC followed by "1" would be \x1b1, a single longer hex escape.
#define ESC "\x1b"
#define CSI "\x1b["
#define SS3 "\x1bO"

// Empties the decoder's queue, so a second call returns just the keys that came since the first.
std::vector<KeyPress> Drain(KeyDecoder& decoder) {
  std::vector<KeyPress> keys;
  KeyPress key{};
  while (decoder.Next(key)) keys.push_back(key);
  return keys;
}

// Everything one read brings, then the Esc delay running out.
std::vector<KeyPress> Decode(std::string_view bytes, Byte erase = 0x7F, KeypadStyle keypad = KeypadStyle::Vt) {
  // A new decoder per call keeps held bytes or a discard in progress from leaking into the next
  // case.
  KeyDecoder decoder(erase, keypad);
  decoder.Feed(bytes);
  // A lone Esc is the one input here allowed to stay undecided. Without this check the Timeout
  // below would hide a decoder that goes on waiting after a complete key, because it drops what is
  // held.
  if (bytes != ESC) {
    EXPECT_FALSE(decoder.Waiting()) << "still held after a complete key";
  }
  decoder.Timeout();
  return Drain(decoder);
}

// bytes is a std::string because Ctrl+Space sends a NUL, which would end a C string at once.
struct Case {
  const char* key;
  std::string bytes;
  KeyWord word;
  bool ctrl = false;
};

// Compares the whole list of keys, so a missing key, a surplus one or a wrong Ctrl state fails the
// row; the row's key name goes into the message.
void ExpectKeys(const std::vector<Case>& cases, KeypadStyle keypad = KeypadStyle::Vt) {
  for (const Case& c : cases) {
    EXPECT_EQ(Decode(c.bytes, 0x7F, keypad), std::vector<KeyPress>({{c.word, c.ctrl}})) << c.key;
  }
}

// The second CSI parameter is the modifier bits plus 1: 2 is Shift, 3 is Alt and 5 is Ctrl, so CSI
// 1;5D is Ctrl+Left, 7300. The Alt rows with two bytes are 8-bit input, the character plus 80h in
// UTF-8: 'q' is 71h, which gives U+00F1, sent as C3 B1. U+00C7 would be 'G' plus 80h by the same
// sum, yet it must stay the character 80h of code page 437.
TEST(KeyDecoder, Xterm) {
  ExpectKeys({
      {"Enter", "\r", 0x1C0D},
      {"Esc", ESC, 0x011B},
      {"Backspace", "\x7f", 0x0E08},
      {"Ctrl+H", "\b", 0x2308, true},
      {"Tab", "\t", 0x0F09},
      {"Shift+Tab", CSI "Z", 0x0F00},
      {"Ctrl+J", "\n", 0x240A, true},
      {"Space", " ", 0x3920},
      {"Ctrl+Space", std::string(1, '\0'), 0x3920, true},
      {"keypad * (DECKPAM)", SS3 "j", 0x372A},
      {"keypad - (DECKPAM)", SS3 "m", 0x4A2D},
      {"keypad + (DECKPAM)", SS3 "k", 0x4E2B},
      {"keypad Enter (DECKPAM)", SS3 "M", 0x1C0D},
      {"keypad 7 with NumLock (DECKPAM)", SS3 "w", 0x4737},
      {"main *", "*", 0x092A},
      {"main -", "-", 0x0C2D},
      {"main +", "+", 0x0D2B},
      {"Alt+Q", "\xc3\xb1", 0x1000},
      {"Alt+M", "\xc3\xad", 0x3200},
      {"Alt+W", "\xc3\xb7", 0x1100},
      {"Alt+1", "\xc2\xb1", 0x7800},
      {"Alt+9", "\xc2\xb9", 0x8000},
      {"Alt+0", "\xc2\xb0", 0x8100},
      {"Alt+-", "\xc2\xad", 0x8200},
      {"Alt+=", "\xc2\xbd", 0x8300},
      {"F1", SS3 "P", 0x3B00},
      {"F2", SS3 "Q", 0x3C00},
      {"F3", SS3 "R", 0x3D00},
      {"F4", SS3 "S", 0x3E00},
      {"F5", CSI "15~", 0x3F00},
      {"F6", CSI "17~", 0x4000},
      {"F9", CSI "20~", 0x4300},
      {"F10", CSI "21~", 0x4400},
      {"Shift+F1", CSI "1;2P", 0x5400},
      {"Shift+F4", CSI "1;2S", 0x5700},
      {"Shift+F5", CSI "15;2~", 0x5800},
      {"Shift+F10", CSI "21;2~", 0x5D00},
      {"Ctrl+F1", CSI "1;5P", 0x5E00, true},
      {"Ctrl+F10", CSI "21;5~", 0x6700, true},
      {"Alt+F1", CSI "1;3P", 0x6800},
      {"Alt+F8", CSI "19;3~", 0x6F00},
      {"Alt+F9", CSI "20;3~", 0x7000},
      {"Alt+F10", CSI "21;3~", 0x7100},
      {"Home", CSI "H", 0x4700},
      {"Up", CSI "A", 0x4800},
      {"PgUp", CSI "5~", 0x4900},
      {"Left", CSI "D", 0x4B00},
      {"Right", CSI "C", 0x4D00},
      {"End", CSI "F", 0x4F00},
      {"Down", CSI "B", 0x5000},
      {"PgDn", CSI "6~", 0x5100},
      {"Ins", CSI "2~", 0x5200},
      {"Del", CSI "3~", 0x5300},
      {"Up (DECCKM)", SS3 "A", 0x4800},
      {"Home (DECCKM)", SS3 "H", 0x4700},
      {"End (DECCKM)", SS3 "F", 0x4F00},
      {"Shift+Home", CSI "1;2H", 0x4700},
      {"Ctrl+Left", CSI "1;5D", 0x7300, true},
      {"Ctrl+Right", CSI "1;5C", 0x7400, true},
      {"Ctrl+End", CSI "1;5F", 0x7500, true},
      {"Ctrl+PgDn", CSI "6;5~", 0x7600, true},
      {"Ctrl+Home", CSI "1;5H", 0x7700, true},
      {"Ctrl+PgUp", CSI "5;5~", 0x8400, true},
      {"Ctrl+\\", "\x1c", 0x2B1C, true},
      {"Ctrl+]", "\x1d", 0x1B1D, true},
      {"Ctrl+6", "\x1e", 0x071E, true},
      {"a", "a", 0x1E61},
      {"A", "A", 0x1E41},
      {"~", "~", 0x297E},
      {"?", "?", 0x353F},
      {"\xc3\x87 (CP437 80h)", "\xc3\x87", 0x0080},
      {"\xc3\xbc (CP437 81h)", "\xc3\xbc", 0x0081},
      {"\xc3\x89 (CP437 90h)", "\xc3\x89", 0x0090},
      {"\xe2\x96\x91 (CP437 B0h)", "\xe2\x96\x91", 0x00B0},
      {"\xe2\x98\xba (CP437 01h)", "\xe2\x98\xba", 0x0001},
  });
}

// The form is CSI 27;modifier;code~, so 27;5;109 is Ctrl with 'm' and gives 320D, not Enter.
// Shifted keys arrive as the character they type: Shift+1 is code 33, '!', hence 0221. The last
// row has the other form, with the code first and a final u.
TEST(KeyDecoder, XtermModifyOtherKeys) {
  ExpectKeys({
      {"Ctrl+Enter", CSI "27;5;13~", 0x1C0A, true},
      {"Shift+Enter", CSI "27;2;13~", 0x1C0D},
      {"Ctrl+M", CSI "27;5;109~", 0x320D, true},
      {"Ctrl+[", CSI "27;5;91~", 0x1A1B, true},
      {"Ctrl+H", CSI "27;5;104~", 0x2308, true},
      {"Ctrl+I", CSI "27;5;105~", 0x1709, true},
      {"Ctrl+A", CSI "27;5;97~", 0x1E01, true},
      {"Ctrl+Z", CSI "27;5;122~", 0x2C1A, true},
      {"Ctrl+Shift+A", CSI "27;6;65~", 0x1E01, true},
      {"Ctrl+Space", CSI "27;5;32~", 0x3920, true},
      {"Ctrl+2", CSI "27;5;50~", 0x0300, true},
      {"Alt+Q", CSI "27;3;113~", 0x1000},
      {"Alt+M", CSI "27;3;109~", 0x3200},
      {"Alt+Shift+Q", CSI "27;4;81~", 0x1000},
      {"Ctrl+Alt+A", CSI "27;7;97~", 0x1E00, true},
      {"Alt+1", CSI "27;3;49~", 0x7800},
      {"Alt+0", CSI "27;3;48~", 0x8100},
      {"Alt+-", CSI "27;3;45~", 0x8200},
      {"Alt+=", CSI "27;3;61~", 0x8300},
      {"Ctrl+\\", CSI "27;5;92~", 0x2B1C, true},
      {"Ctrl+]", CSI "27;5;93~", 0x1B1D, true},
      {"Ctrl+6", CSI "27;5;54~", 0x071E, true},
      {"Ctrl+-", CSI "27;5;45~", 0x0C1F, true},
      {"Shift+A", CSI "27;2;65~", 0x1E41},
      {"Shift+1", CSI "27;2;33~", 0x0221},
      {"formatOtherKeys Ctrl+A", CSI "97;5u", 0x1E01, true},
  });
}

// Here Alt comes as an Esc prefix in the same read, and the key after it supplies the scan code:
// Esc with 01h is Ctrl+Alt+A, 1E00 with ctrl set. In CSI 20;7~ the bits are 6, Alt and Ctrl
// together, so the word is that of Alt+F9 while the Ctrl state remains.
TEST(KeyDecoder, Tmux) {
  ExpectKeys({
      {"Esc", ESC, 0x011B},
      {"Home", CSI "1~", 0x4700},
      {"End", CSI "4~", 0x4F00},
      {"Ctrl+Alt+F9", CSI "20;7~", 0x7000, true},
      {"Ctrl+Alt+F10", CSI "21;7~", 0x7100, true},
      {"Alt+Q", ESC "q", 0x1000},
      {"Alt+M", ESC "m", 0x3200},
      {"Alt+Shift+M", ESC "M", 0x3200},
      {"Alt+1", ESC "1", 0x7800},
      {"Alt+0", ESC "0", 0x8100},
      {"Alt+-", ESC "-", 0x8200},
      {"Alt+=", ESC "=", 0x8300},
      {"Ctrl+Alt+A", ESC "\x01", 0x1E00, true},
      {"Ctrl+-", "\x1f", 0x0C1F, true},
      {"keypad Enter", "\n", 0x240A, true},
      {"keypad Enter (DECKPAM)", SS3 "M", 0x1C0D},
      // extended-keys on
      {"Ctrl+Enter", CSI "13;5u", 0x1C0A, true},
      {"Shift+Enter", CSI "13;2u", 0x1C0D},
      {"S-Tab", CSI "9;2u", 0x0F00},
      {"Ctrl+Backspace", CSI "127;5u", 0x0E7F, true},
      {"Ctrl+6", CSI "54;5u", 0x071E, true},
      {"Ctrl+-", CSI "45;5u", 0x0C1F, true},
      {"Ctrl+2", CSI "50;5u", 0x0300, true},
      {"Ctrl+Shift+A", CSI "65;6u", 0x1E01, true},
  });
}

// Shift+F1 to Shift+F10 use the numbers 23 to 34 with gaps, so the rows cover both sides of each
// gap. SS3 Q, R and S must be keypad keys in this style, though the same bytes are F2 to F4 in the
// Vt style. Esc with a tab gives Shift+Tab, not an Alt key.
TEST(KeyDecoder, LinuxConsole) {
  ExpectKeys(
      {
          {"F1", CSI "[A", 0x3B00},
          {"F4", CSI "[D", 0x3E00},
          {"F5", CSI "[E", 0x3F00},
          {"F6", CSI "17~", 0x4000},
          {"F10", CSI "21~", 0x4400},
          {"Shift+F1", CSI "23~", 0x5400},
          {"Shift+F2", CSI "24~", 0x5500},
          {"Shift+F3", CSI "25~", 0x5600},
          {"Shift+F4", CSI "26~", 0x5700},
          {"Shift+F5", CSI "28~", 0x5800},
          {"Shift+F6", CSI "29~", 0x5900},
          {"Shift+F7", CSI "31~", 0x5A00},
          {"Shift+F8", CSI "32~", 0x5B00},
          {"Shift+F9", CSI "33~", 0x5C00},
          {"Shift+F10", CSI "34~", 0x5D00},
          {"keypad * (DECKPAM)", SS3 "R", 0x372A},
          {"keypad - (DECKPAM)", SS3 "S", 0x4A2D},
          {"keypad + (DECKPAM)", SS3 "l", 0x4E2B},
          {"keypad / (DECKPAM)", SS3 "Q", 0x352F},
          {"keypad Enter (DECKPAM)", SS3 "M", 0x1C0D},
          {"keypad 0 (DECKPAM)", SS3 "p", 0x5230},
          {"Home", CSI "1~", 0x4700},
          {"End", CSI "4~", 0x4F00},
          {"Up", CSI "A", 0x4800},
          {"Alt+Q", ESC "q", 0x1000},
          {"Shift+Tab (Debian keymap)", ESC "\t", 0x0F00},
          {"Ctrl+PrtSc", "\x1c", 0x2B1C, true},
          {"Ctrl+-", "\x1f", 0x0C1F, true},
      },
      KeypadStyle::LinuxConsole);
}

// CSI 15;5~ is F5 with Ctrl: 5Eh + 4 = 62h.
TEST(KeyDecoder, Vte) {
  ExpectKeys({
      {"Home", CSI "H", 0x4700},
      {"End", CSI "F", 0x4F00},
      {"F1", SS3 "P", 0x3B00},
      {"Ctrl+F5", CSI "15;5~", 0x6200, true},
      {"keypad * (DECKPAM)", SS3 "j", 0x372A},
      {"Alt+Q", ESC "q", 0x1000},
      {"Alt+M", ESC "m", 0x3200},
      {"Ctrl+Space", std::string(1, '\0'), 0x3920, true},
  });
}

// The final byte decides what a number means: CSI 13u is Enter, CSI 13~ is F3. In 97;69u the bits
// are 68, CapsLock (64) plus Ctrl (4), and CapsLock must not disturb the result. Parts after a
// colon carry extras: 97:65 adds the shifted key, and 5:1 marks a press.
TEST(KeyDecoder, KittyKeyboardProtocol) {
  ExpectKeys({
      {"Esc", CSI "27u", 0x011B},
      {"Ctrl+A", CSI "97;5u", 0x1E01, true},
      {"Ctrl+I", CSI "105;5u", 0x1709, true},
      {"Ctrl+M", CSI "109;5u", 0x320D, true},
      {"Ctrl+H", CSI "104;5u", 0x2308, true},
      {"Ctrl+Enter", CSI "13;5u", 0x1C0A, true},
      {"Shift+Tab", CSI "9;2u", 0x0F00},
      {"Ctrl+Space", CSI "32;5u", 0x3920, true},
      {"Ctrl+Backspace", CSI "127;5u", 0x0E7F, true},
      {"Ctrl+[", CSI "91;5u", 0x1A1B, true},
      {"Alt+Q", CSI "113;3u", 0x1000},
      {"Ctrl+A with CapsLock", CSI "97;69u", 0x1E01, true},
      {"Shift+A with alternate keys", CSI "97:65;2u", 0x1E41},
      {"Ctrl+A press event", CSI "97;5:1u", 0x1E01, true},
      {"Enter (all keys as codes)", CSI "13u", 0x1C0D},
      {"Backspace (all keys as codes)", CSI "127u", 0x0E08},
      {"F1", CSI "P", 0x3B00},
      {"F3", CSI "R", 0x3D00},
      {"F3 (later versions)", CSI "13~", 0x3D00},
      {"keypad * (all keys as codes)", CSI "57411u", 0x372A},
      {"keypad - (all keys as codes)", CSI "57412u", 0x4A2D},
      {"keypad + (all keys as codes)", CSI "57413u", 0x4E2B},
      {"keypad Enter", CSI "57414u", 0x1C0D},
      {"Ctrl+Print", CSI "57361;5u", 0x7200, true},
      {"e acute", CSI "233u", 0x0082},
  });
}

// Walks the three letter rows and works out the expected words independently of the table in
// key_words.cpp, which also catches a wrong scan code there.
TEST(KeyDecoder, ControlCharactersAreCtrlLetters) {
  const char* const rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  // Scan codes rise by one along a row, so the first of each row is enough: 'W' is 10h + 1 = 11h.
  const Byte firstScan[] = {0x10, 0x1E, 0x2C};
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; rows[row][i] != 0; ++i) {
      const char letter = rows[row][i];
      const Byte control = static_cast<Byte>(letter - 'A' + 1);
      const Byte scan = static_cast<Byte>(firstScan[row] + i);
      // ^H, ^I and ^M are Backspace's neighbour, Tab and Enter.
      if (letter != 'H' && letter != 'I' && letter != 'M') {
        EXPECT_EQ(Decode(std::string(1, static_cast<char>(control))),
                  std::vector<KeyPress>({{static_cast<KeyWord>(scan << 8 | control), true}}))
            << "Ctrl+" << letter;
      }
      // An Alt word has the character byte 0 and the Ctrl state clear, whichever of the two input
      // forms brought it.
      const std::vector<KeyPress> alt{{static_cast<KeyWord>(scan << 8)}};
      const char lower = static_cast<char>(letter | 0x20);
      EXPECT_EQ(Decode(std::string(ESC) + lower), alt) << "Alt+" << letter << " as Esc prefix";
      // Builds the UTF-8 form of the letter plus 80h: for 'q' (71h) the second byte is 80h | 31h =
      // B1h, after the lead byte C3h.
      const char meta[] = {static_cast<char>(0xC3), static_cast<char>(0x80 | (lower - 0x40)), 0};
      EXPECT_EQ(Decode(meta), alt) << "Alt+" << letter << " as 8-bit input";
    }
  }
}

// The same byte changes its meaning with the erase character: 08h is Ctrl+H when erase is 7Fh, but
// Backspace when erase is 08h, and 7Fh then becomes Ctrl+Backspace. With an erase of 0, 7Fh still
// has to work as Backspace.
TEST(KeyDecoder, BackspaceFollowsTheEraseCharacter) {
  struct Row {
    Byte erase;
    char byte;
    KeyPress key;
  };
  const Row rows[] = {
      {0x7F, '\x7f', {0x0E08}},        // Backspace
      {0x7F, '\b', {0x2308, true}},    // Ctrl+H
      {0x08, '\b', {0x0E08}},          // Backspace on a terminal that sends BS
      {0x08, '\x7f', {0x0E7F, true}},  // Ctrl+Backspace there
      {0x00, '\x7f', {0x0E08}},        // an erase character that no key sends
  };
  for (const Row& row : rows) {
    // The braces turn the bytes into int, so the message shows numbers instead of raw characters.
    EXPECT_EQ(Decode(std::string(1, row.byte), row.erase), std::vector<KeyPress>({row.key}))
        << "erase " << int{row.erase} << ", byte " << int{static_cast<Byte>(row.byte)};
  }
}

// The cases are reports and keys without a BIOS word, plus malformed input. None may produce a
// key, and none may leave bytes behind that would appear as typed text.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
  const std::string sequences[] = {
      CSI "24;80R",                  // cursor position report
      CSI "?1;2c",                   // device attributes reply
      CSI ">4;0m",                   // modifyOtherKeys reply
      CSI "?1u",                     // kitty flags reply
      CSI "200~",                    // bracketed paste start
      CSI "99~",                     // no such key
      CSI "1;5A",                    // Ctrl+Up: the BIOS call drops it
      CSI "1;3D",                    // Alt+Left
      CSI "2;5~",                    // Ctrl+Ins
      CSI "23;2~",                   // xterm Shift+F11
      CSI "27;5;9~",                 // Ctrl+Tab
      CSI "9;5u",                    // Ctrl+Tab
      CSI "27;5u",                   // Ctrl+Esc
      CSI "97;5:3u",                 // a key release
      CSI "57441u",                  // left Shift alone
      CSI "1;2;3;4;5A",              // too many parameters
      CSI "1:2:3:4u",                // too many parts
      CSI "1$x",                     // intermediate byte
      CSI + std::string(100, '9') + "A",  // over-long
      CSI "[Z",                      // console form of no key
      SS3 "E",                       // keypad 5
      ESC "\x7f",                    // Alt+Backspace
      ESC "\r",                      // Alt+Enter
      ESC "\xc3\x87",                // Alt+a non-ASCII character
      "\xe2\x82\xac",                // a character code page 437 lacks
      "\xc2\x80",                    // C1 control
      "\x80",                        // stray continuation byte
      "\xff",                        // never in UTF-8
      "\xc3",                        // a lead byte broken off
      "\xe0\x80\x80",                // overlong
      "\xed\xa0\x80",                // surrogate
      "\xf4\x90\x80\x80",            // beyond U+10FFFF
  };
  for (const std::string& sequence : sequences) {
    // The added x shows where decoding resumes: exactly one key, 2D78, means the sequence was
    // consumed to its end and no further. For a broken-off lead byte such as C3h, the x itself
    // ends the character and must still be typed.
    EXPECT_EQ(Decode(sequence + "x"), std::vector<KeyPress>({{0x2D78}})) << testing::PrintToString(sequence);
  }
  // An Esc inside an unfinished sequence starts a new one, so the half CSI vanishes and Up still
  // arrives.
  EXPECT_EQ(Decode(CSI "1;" CSI "A"), std::vector<KeyPress>({{0x4800}})) << "a sequence broken off by Esc";
}

// One decoder goes through all the steps, so each step must leave it with nothing held and its
// queue drained for the next.
TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder;
  decoder.Feed(ESC);
  // The Esc is held but not yet queued, since it may still begin a sequence or an Alt key.
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_TRUE(Drain(decoder).empty());
  decoder.Timeout();
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x011B}}));

  decoder.Feed(ESC);  // a letter within the delay: Alt
  decoder.Feed("q");
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x1000}}));

  decoder.Feed(ESC);  // a letter after it: Esc, then the letter
  // The same bytes as in the step before, Esc and q, now make two keys, because the Timeout
  // between them settles the Esc first.
  decoder.Timeout();
  decoder.Feed("q");
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x011B}, {0x1071}}));

  // The second Esc settles the first as a key and is then held itself, which is why Waiting stays
  // true after the first key is drained.
  decoder.Feed(ESC ESC);  // Esc twice: the first at once, the second after the delay
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x011B}}));
  EXPECT_TRUE(decoder.Waiting());
  decoder.Timeout();
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x011B}}));

  // The first Esc is followed by another, so it becomes a key at once and the second one opens the
  // CSI sequence; no Timeout is needed.
  decoder.Feed(ESC CSI "A");  // Esc and a key in one read
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x011B}, {0x4800}}));
  EXPECT_FALSE(decoder.Waiting());
}

// Bytes may be cut at any point between reads, so the decoder has to carry its state from one Feed
// to the next.
TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReads) {
  KeyDecoder decoder;
  for (const char* part : {ESC, "[", "1;", "5", "D"}) {
    // Drained before each part is fed, which proves that no prefix yields a key early; the key
    // completed by D is left for the check after the loop.
    EXPECT_TRUE(Drain(decoder).empty());
    decoder.Feed(part);
  }
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x7300, true}}));
  EXPECT_FALSE(decoder.Waiting());

  // The three bytes form U+2591, B0h in code page 437; after one or two of them there must be
  // neither a key nor a dropped character.
  for (const char* part : {"\xe2", "\x96"}) {
    decoder.Feed(part);
    EXPECT_TRUE(decoder.Waiting());
    EXPECT_TRUE(Drain(decoder).empty());
  }
  decoder.Feed("\x91");
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x00B0}}));

  // Alt with a non-ASCII character is no key, but its second byte must still be consumed as part
  // of the sequence, leaving nothing held.
  decoder.Feed(ESC "\xc3");  // Alt prefix, then half a character
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("\x87");
  EXPECT_TRUE(Drain(decoder).empty());
  EXPECT_FALSE(decoder.Waiting());

  // The discard has to outlast the read that started it: 1;5 is dropped, A ends the sequence as
  // its final byte, and just the x is typed.
  decoder.Feed(CSI + std::string(40, '1'));  // over-long: dropped up to its final byte, however it comes
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("1;5");
  decoder.Feed("Ax");
  EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x2D78}}));
}

// Covers each kind of unfinished input: CSI, SS3, the console's form, a UTF-8 character, the same
// after Esc, and an over-long sequence.
TEST(KeyDecoder, TimeoutDropsWhatIsHalfReceived) {
  const std::string halves[] = {CSI "1;", SS3, CSI "[", "\xe2\x96", ESC "\xc3", CSI + std::string(40, '1')};
  for (const std::string& held : halves) {
    KeyDecoder decoder;
    decoder.Feed(held);
    EXPECT_TRUE(decoder.Waiting());
    decoder.Timeout();
    EXPECT_FALSE(decoder.Waiting());
    // After the Timeout this x must be plain text. In the over-long case the discard has to end
    // too, since x would otherwise count as the final byte and be lost.
    decoder.Feed("x");
    EXPECT_EQ(Drain(decoder), std::vector<KeyPress>({{0x2D78}})) << testing::PrintToString(held);
  }
}

// Some characters differ from what the decoder makes of the same byte: 08h is Backspace here but
// Ctrl+H from a terminal whose erase is 7Fh, and 00h is Ctrl+2 here but Ctrl+Space there.
TEST(KeyForCharacter, UsKeyboard) {
  struct Row {
    Byte character;
    KeyPress key;
  };
  const Row rows[] = {
      {'a', {0x1E61}},  {'A', {0x1E41}},        {'1', {0x0231}},       {'!', {0x0221}},
      {' ', {0x3920}},  {'\r', {0x1C0D}},       {'\b', {0x0E08}},      {'\t', {0x0F09}},
      {0x1B, {0x011B}}, {0x01, {0x1E01, true}}, {0x0A, {0x240A, true}}, {0x00, {0x0300, true}},
      {0x1F, {0x0C1F, true}}, {0x7F, {0x0E7F, true}}, {0x82, {0x0082}}, {0xFF, {0x00FF}},
  };
  for (const Row& row : rows) EXPECT_EQ(KeyForCharacter(row.character), row.key) << int{row.character};
  // Runs through printable ASCII to prove that the key table has no hole; a character without a
  // key would get scan code 0, the mark of an Alt+keypad entry.
  for (unsigned c = 0x20; c < 0x7F; ++c) {
    const KeyPress key = KeyForCharacter(static_cast<Byte>(c));
    EXPECT_EQ(key.word & 0xFF, c);
    EXPECT_NE(key.word >> 8, 0) << "no key for " << static_cast<char>(c);
    EXPECT_FALSE(key.ctrl);
  }
}

TEST(EscDelay, FromTheEnvironment) {
  const char* saved = std::getenv("ESCDELAY");
  // Copied because the setenv calls below may invalidate the text that getenv returned.
  const std::string keep = saved ? saved : "";
  struct Row {
    const char* value;
    int milliseconds;
  };
  // Only a whole non-negative number is taken: 0 is valid, while a sign, trailing letters, an
  // empty value or an unset variable fall back to 25.
  for (const Row& row : {Row{nullptr, 25}, Row{"100", 100}, Row{"0", 0}, Row{"abc", 25}, Row{"-5", 25},
                         Row{"10ms", 25}, Row{"", 25}}) {
    // A null value stands for an unset variable, which is a different case from one set to an
    // empty string.
    if (row.value) {
      setenv("ESCDELAY", row.value, 1);
    } else {
      unsetenv("ESCDELAY");
    }
    EXPECT_EQ(EscDelayMilliseconds(), row.milliseconds) << (row.value ? row.value : "unset");
  }
  // Puts the variable back for later tests in the process. Only whether saved was null is used
  // here, so a variable that was set but empty is restored as empty and not removed.
  if (saved) {
    setenv("ESCDELAY", keep.c_str(), 1);
  } else {
    unsetenv("ESCDELAY");
  }
}

}  // namespace
}  // namespace platform::keyboard
