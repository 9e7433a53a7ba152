/*
 * Feeds keys to the field editor on the headless console and compares what they leave in the
 * buffer, on the screen, in the last key and in the cursor position. The editor works on global
 * state, so each test first sets the palette, LastKey and FieldBuffer itself. The table of cases
 * covers the editing rules, each shown before and after by ShowField; a separate test looks at the
 * field before that closing call, while it still has its editing colour.
 */
#include "signon/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signon/program_state.h"
#include "signon/startup.h"
#include "signon/tests/keys.h"
#include "tests/support/headless.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::KeyPress;
using platform::Word;

namespace signon {

using namespace toolbox;

namespace {

namespace headless = platform::headless;

constexpr int kRow = 5;
constexpr int kColumn = 10;
// This value and the next hold for the colour set only; the monochrome set has 0x0F and 0x70 at
// these entries. That is why the tests blank MonochromeSwitch before they choose the set.
constexpr Attribute kResting = 0x70;  // colour set, entry 4
constexpr Attribute kEditing = 0x3F;  // colour set, entry 14

struct EditCase {
  // Only its letters and digits reach the test's name, so two cases must not differ in punctuation
  // or blanks alone.
  const char* what;
  int width;
  bool idOnly;
  std::string start;  // positions 1.. before the edit; the rest blank
  std::vector<KeyPress> keys;
  std::string buffer;  // positions 1..width afterwards
  std::string shown;   // the field's cells after the closing ShowField
  // The key that ended the edit: 13 for Enter, 27 for Esc, 189 for F3.
  Word lastKey;
  int cursor;  // the field position the cursor stands on at the end
};

std::vector<EditCase> Cases() {
  // Code 28 moves the cursor back without blanking anything itself; the text goes when the edit
  // ends, because everything from the cursor on is dropped. "ABC" puts the cursor on 4, two steps
  // back put it on 2, and Enter leaves "A".
  const KeyPress left = headless::kCtrlBackslash;
  // Moves the cursor on and leaves the cells as they are. On an empty field it steps over a blank
  // first position, which makes the whole field count as empty at the end, even if an X follows.
  const KeyPress right = headless::kCtrlRightBracket;
  return {
      {"lower case becomes upper case", 8, true, "", Keys({"joe", headless::kEnter}), "JOE     ",
       "JOE     ", 13, 4},
      {"Enter at once keeps the default", 1, false, "N", Keys({headless::kEnter}), "N", "N", 13, 1},
      {"each character at position 1 blanks first", 1, false, "N", Keys({"yn", headless::kEnter}), "N",
       "N", 13, 1},
      {"a ninth character replaces the eighth", 8, true, "", Keys({"ABCDEFGHI", headless::kEnter}),
       "ABCDEFGI", "ABCDEFGI", 13, 8},
      {"Backspace on a full field blanks the last two", 8, true, "",
       Keys({"ABCDEFGH", headless::kBackspace, headless::kEnter}), "ABCDEF  ", "ABCDEF  ", 13, 7},
      {"text from the cursor on is dropped", 8, true, "", Keys({"ABC", left, left, headless::kEnter}),
       "A       ", "A       ", 13, 2},
      {"typing in the first cell blanks the field", 8, true, "", Keys({"AB", left, left, "X", headless::kEnter}),
       "X       ", "X       ", 13, 2},
      {"a blank first position empties the field", 8, true, "", Keys({right, "X", headless::kEnter}),
       "        ", "........", 13, 3},
      {"a blank typed first empties a general field", 8, false, "", Keys({" AB", headless::kEnter}),
       "        ", "........", 13, 4},
      {"general fields take blanks, commas and full stops", 8, false, "", Keys({"a b,c.", headless::kEnter}),
       "A B,C.  ", "A B,C.  ", 13, 7},
      {"ID fields ignore blanks, commas and full stops", 8, true, "", Keys({"a b,c.d", headless::kEnter}),
       "ABCD    ", "ABCD    ", 13, 5},
      {"'-', '/', '*' and cursor keys are ignored", 8, false, "",
       Keys({"A-/*", headless::kLeft, headless::kRight, "B", headless::kEnter}), "AB      ", "AB      ", 13, 3},
      {"Esc ends and tidies like Enter", 8, true, "", Keys({"jo", headless::kEsc}), "JO      ", "JO      ", 27,
       3},
      {"F3 ends and tidies like Enter", 8, true, "", Keys({"ABC", left, headless::kF3}), "AB      ",
       "AB      ", 189, 3},
      {"a blank first position shows as dots", 8, false, " X", Keys({headless::kEnter}), " X      ",
       "........", 13, 1},
      {"moving right does not erase", 8, true, "", Keys({"ABC", left, left, right, headless::kEnter}),
       "AB      ", "AB      ", 13, 3},
      {"28 on a full field of width 1 keeps it full", 1, false, "", Keys({"y", left, headless::kEnter}), "Y",
       "Y", 13, 1},
  };
}

class FieldEditor : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditor, KeysGiveBufferAndCells) {
  const EditCase& c = GetParam();
  headless::Reset();
  MonochromeSwitch = ' ';
  SelectColourSet();
  LastKey = 0;
  // The buffer is shared by all fields and longer than any of them, so the whole of it is blanked
  // to remove what the case before left.
  FieldBuffer.Blank(1, 80);
  // The buffer counts from 1 and the string from 0.
  for (std::size_t i = 0; i < c.start.size(); ++i) FieldBuffer[i + 1] = c.start[i];
  headless::Type(c.keys);
  headless::Run([&] {
    ShowField(kRow, kColumn, c.width);
    EditField(kRow, kColumn, c.width, c.idOnly);
    // The closing call brings back the resting colour and shows the tidied text, with dots only if
    // the first position is blank.
    ShowField(kRow, kColumn, c.width);
  });
  std::size_t width = static_cast<std::size_t>(c.width);
  EXPECT_EQ(std::string(FieldBuffer.Span(1, width)), c.buffer);
  EXPECT_EQ(headless::RowText(kRow).substr(kColumn, width), c.shown);
  std::vector<Attribute> attributes = headless::RowAttributes(kRow);
  for (std::size_t i = 0; i < width; ++i) EXPECT_EQ(attributes[kColumn + i], kResting) << "cell " << i + 1;
  EXPECT_EQ(LastKey, c.lastKey);
  // Position 1 is the field's first column, so a cursor of 4 stands in column 13.
  EXPECT_EQ(headless::Cursor().column, kColumn + c.cursor - 1);
  // A key left over would mean that the edit ended before the key meant to end it.
  EXPECT_EQ(headless::KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Edits, FieldEditor, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<EditCase>& test) {
                           std::string name;
                           for (char ch : std::string(test.param.what))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

TEST(FieldEditorColours, TheFieldIsInTheEditingColourWhileBeingEdited) {
  headless::Reset();
  MonochromeSwitch = ' ';
  SelectColourSet();
  LastKey = 0;
  FieldBuffer.Blank(1, 80);
  // A default in the field shows that typing into the first cell replaces it: the N is gone once
  // "AB" is in.
  FieldBuffer[1] = 'N';
  ShowField(kRow, kColumn, 3);
  EXPECT_EQ(headless::RowAttributes(kRow)[kColumn], kResting);
  headless::Type(Keys({"AB", headless::kEnter}));
  headless::Run([] { EditField(kRow, kColumn, 3, false); });
  // Without the closing ShowField the edit leaves its own colour behind.
  EXPECT_EQ(headless::RowText(kRow).substr(kColumn, 3), "AB.");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(headless::RowAttributes(kRow)[kColumn + i], kEditing);
}

}  // namespace

}  // namespace signon
