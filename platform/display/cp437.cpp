/*
 * Translates between code page 437 bytes and the characters a terminal shows or sends, by table
 * lookup and with no state. The outward lookups share one layout: codes below 32 index a low
 * table, 32 to 126 stand for themselves, and codes from 127 index a high table at code - 127. The
 * reverse lookup searches the same glyph tables, so an edit there changes both directions at once.
 * In the reverse and line-drawing lookups a result of 0 means no match, which leaves the fallback
 * to the caller.
 */
#include "platform/display/cp437.h"

#include <array>
#include <string_view>

namespace platform::display {
namespace {

// Glyphs of codes 0..31 and 127..255; 32..126 are ASCII.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Index 0 is code 127, so every hex row starts one place later than its code suggests: 0xC4 is
// 196, index 69, the horizontal line U+2500.
constexpr std::array<char32_t, 129> kHighGlyphs = {
    U'\u2302',  // 127
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 80
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 90
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // A0
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // B0
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // C0
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // D0
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // E0
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // F0
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// Stand-ins for codes 0..31 and 127..255, in the same order as the glyphs.
constexpr std::string_view kLowAscii = " oo****.#o#oodd*><|!PS-|^v><L-^v";
constexpr std::string_view kHighAscii =
    "^"
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--?" "?!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";
// Cp437ToAscii indexes without a bounds check, and the highest index is 255 - 127 = 128. A
// character lost or added in the strings fails here.
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 129);

struct AcsLetter {
  Byte code;
  char letter;
};

// Line, shade and block characters; the double and mixed lines fall back to the single-line letters.
constexpr AcsLetter kAcs[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'},
    {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},
    {0xDA, 'l'}, {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'},
};

}  // namespace

char32_t Cp437ToUnicode(Byte code) {
  if (code < 32) return kLowGlyphs[code];
  if (code < 127) return code;
  return kHighGlyphs[code - 127];
}

// ASCII comes back unchanged, control codes included, so a typed Esc stays 27 and is not searched
// for as a glyph. The first loop starts at 1 because code 0's glyph is a space, which has already
// returned as 32.
Byte UnicodeToCp437(char32_t character) {
  if (character < 128) return static_cast<Byte>(character);
  for (unsigned code = 1; code < 32; ++code) {
    if (kLowGlyphs[code] == character) return static_cast<Byte>(code);
  }
  // For example U+00E9 stands at index 3, which gives code 130 (0x82).
  for (unsigned i = 0; i < kHighGlyphs.size(); ++i) {
    if (kHighGlyphs[i] == character) return static_cast<Byte>(127 + i);
  }
  return 0;
}

char Cp437ToAcs(Byte code) {
  for (const AcsLetter& entry : kAcs) {
    if (entry.code == code) return entry.letter;
  }
  return 0;
}

// Codes below 32 go through the table too, so no control character reaches the terminal as text.
// For example 0xCD is index 78, '='.
char Cp437ToAscii(Byte code) {
  if (code < 32) return kLowAscii[code];
  if (code < 127) return static_cast<char>(code);
  return kHighAscii[code - 127];
}

}  // namespace platform::display
