/*
 * Checks the code page 437 tables through their four conversions: code to glyph, glyph or typed
 * character to code, code to line-drawing letter, and code to plain ASCII. Whole ranges are looped
 * over where a rule covers them, and picked rows pin single values. The two reverse lookups answer
 * 0 for "none".
 */
#include "platform/display/cp437.h"

#include <gtest/gtest.h>

namespace platform::display {
namespace {

TEST(Cp437, EveryCodeRoundTripsThroughItsGlyph) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  // Starts at 1 because code 0 shares the blank with 20h, so its glyph cannot lead back to 0.
  for (unsigned code = 1; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<Byte>(code));
    EXPECT_EQ(UnicodeToCp437(glyph), code) << "code " << code << " glyph U+" << std::hex << unsigned{glyph};
  }
}

TEST(Cp437, Glyphs) {
  struct Row {
    Byte code;
    char32_t glyph;
  };
  const Row rows[] = {
      {0x01, U'\u263A'}, {0x0F, U'\u263C'}, {0x14, U'\u00B6'}, {0x1F, U'\u25BC'}, {'A', U'A'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB3, U'\u2502'}, {0xC9, U'\u2554'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFF, U'\u00A0'},
  };
  for (const Row& row : rows) EXPECT_EQ(Cp437ToUnicode(row.code), row.glyph) << int{row.code};
}

TEST(Cp437, TypedCharacters) {
  // Control characters map to themselves too, so both U+0001 and the glyph U+263A give code 1.
  for (char32_t c = 1; c < 128; ++c) EXPECT_EQ(UnicodeToCp437(c), c);
  EXPECT_EQ(UnicodeToCp437(U'\u00E9'), 0x82);
  EXPECT_EQ(UnicodeToCp437(U'\u2500'), 0xC4);
  // The last value lies one past the end of Unicode, so the lookup must cope with numbers that are
  // no character.
  for (char32_t none : {U'\u20AC', U'\u0080', U'\u4E2D', U'\U0010FFFF', char32_t{0x110000}}) {
    EXPECT_EQ(UnicodeToCp437(none), 0) << std::hex << unsigned{none};
  }
}

TEST(Cp437, AlternateCharacterSet) {
  struct Row {
    Byte single, double_;
    char letter;
  };
  const Row rows[] = {
      {0xC4, 0xCD, 'q'}, {0xB3, 0xBA, 'x'}, {0xDA, 0xC9, 'l'}, {0xBF, 0xBB, 'k'}, {0xC0, 0xC8, 'm'},
      {0xD9, 0xBC, 'j'}, {0xC3, 0xCC, 't'}, {0xB4, 0xB9, 'u'}, {0xC1, 0xCA, 'v'}, {0xC2, 0xCB, 'w'},
      {0xC5, 0xCE, 'n'}, {0xB0, 0xB2, 'a'}, {0xDB, 0xDF, '0'},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Cp437ToAcs(row.single), row.letter) << int{row.single};
    EXPECT_EQ(Cp437ToAcs(row.double_), row.letter) << int{row.double_};
  }
  EXPECT_EQ(Cp437ToAcs(0xD5), 'l');  // mixed single and double
  EXPECT_EQ(Cp437ToAcs(0xD7), 'n');
  for (Byte other : {Byte{'A'}, Byte{' '}, Byte{0x01}, Byte{0x82}, Byte{0xFE}}) EXPECT_EQ(Cp437ToAcs(other), 0);
}

TEST(Cp437, AsciiStandIns) {
  for (unsigned code = 0; code < 256; ++code) {
    const char c = Cp437ToAscii(static_cast<Byte>(code));
    // Holds for all 256 codes: a control byte here would act on the terminal instead of filling
    // one cell.
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
    if (code >= 0x20 && code < 0x7F) {
      EXPECT_EQ(c, static_cast<char>(code));
    }
  }
  EXPECT_EQ(Cp437ToAscii(0x00), ' ');
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');
  EXPECT_EQ(Cp437ToAscii(0xCD), '=');
  EXPECT_EQ(Cp437ToAscii(0xB3), '|');
  EXPECT_EQ(Cp437ToAscii(0xC9), '+');
  EXPECT_EQ(Cp437ToAscii(0xB1), '#');
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');
  EXPECT_EQ(Cp437ToAscii(0x18), '^');
}

}  // namespace
}  // namespace platform::display
