#include "platform/display/colour_map.h"

#include <gtest/gtest.h>

namespace platform::display {
namespace {

TEST(ColourMap, DosColoursSwapRedAndBlue) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColour(dos), expected[dos]) << dos;
}

TEST(ColourMap, ColourTerminals) {
  struct Case {
    Attribute attribute;
    int colours;
    CellStyle style;
  };
  const Case cases[] = {
      {0x17, 16, {7, 4}},                          // white on blue
      {0x1F, 16, {15, 4}},                         // bright white: colour 15
      {0x1F, 8, {7, 4, true}},                     // bright white on 8 colours: bold
      {0x4E, 256, {11, 1}},                        // yellow on red
      {0x9C, 16, {9, 4, false, true}},             // blinking light red on blue
      {0x70, 16, {0, 7}},                          // black on light grey
  };
  for (const Case& c : cases) EXPECT_EQ(StyleFor(c.attribute, false, c.colours), c.style) << int(c.attribute);
}

TEST(ColourMap, MonochromeAdapterRules) {
  struct Case {
    Attribute attribute;
    CellStyle style;
  };
  CellStyle normal, bright, underline, brightUnderline, reverse, invisible, blinkInvisible, blinkReverse;
  bright.bold = true;
  underline.underline = true;
  brightUnderline.underline = brightUnderline.bold = true;
  reverse.reverse = true;
  invisible.invisible = true;
  blinkInvisible.invisible = blinkInvisible.blink = true;
  blinkReverse.reverse = blinkReverse.blink = true;
  const Case cases[] = {
      {0x07, normal},    {0x0F, bright},         {0x01, underline}, {0x09, brightUnderline},
      {0x70, reverse},   {0x00, invisible},      {0x08, invisible}, {0x88, blinkInvisible},
      {0xF0, blinkReverse}, {0x17, normal},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StyleFor(c.attribute, true, 256), c.style) << int(c.attribute);
    // A terminal with fewer than 8 colours follows the same rules in any mode.
    EXPECT_EQ(StyleFor(c.attribute, false, 2), c.style) << int(c.attribute);
  }
}

}  // namespace
}  // namespace platform::display
