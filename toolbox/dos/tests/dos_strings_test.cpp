/*
 * Checks which pieces Concat joins and where it cuts the result, and which characters Trim strips
 * from a PString in place.
 */
#include "toolbox/dos/dos_strings.h"

#include <gtest/gtest.h>

#include <string>

using platform::runtime::PString;

namespace toolbox {

TEST(Concat, PieceListEndsAtTheFirstEmptyPieceAfterTheFirst) {
  EXPECT_EQ(Concat("Ver ", "a", "b", "").view(), "Ver ab");
  EXPECT_EQ(Concat("Ver ", "", "b", "").view(), "Ver ");
  EXPECT_EQ(Concat("alone", "").view(), "alone");
  // An empty first piece does not end the list; joining goes on with the second.
  EXPECT_EQ(Concat("", "second", "").view(), "second");
  EXPECT_EQ(Concat("", "").view(), "");
  EXPECT_EQ(Concat("1", "2", "3", "4", "5", "6", "7").view(), "1234567");
}

TEST(Concat, CutsAt132Characters) {
  std::string a(80, 'a');
  std::string b(52, 'b');
  EXPECT_EQ(Concat(a, b, "").view(), a + b);  // exactly 132: all of it
  std::string c(80, 'c');
  // 4 + 80 + 80 makes 164 characters, so only the first 48 of c survive.
  EXPECT_EQ(Concat("Ver ", a, c, "").view(), ("Ver " + a + c).substr(0, 132));
}

TEST(Trim, RemovesBlanksAndControlCharactersFromBothEnds) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  // The explicit length 8 keeps the embedded NUL characters in the text. 0x80 and 0xFF must stay,
  // though as signed characters they would compare below a blank.
  const Case cases[] = {
      {"  A B  ", "A B"},
      {std::string("\t\0 A B\0\t", 8), "A B"},
      {"    ", ""},
      {"", ""},
      {"\x1F" "x" "\x20", "x"},
      {"\xFF" "x" "\x80", "\xFF" "x" "\x80"},
      {"inner  \t  kept", "inner  \t  kept"},
  };
  for (const Case& c : cases) {
    PString<20> s = std::string_view(c.text);
    Trim(s);
    EXPECT_EQ(s.view(), c.trimmed) << c.text;
  }
}

}  // namespace toolbox
