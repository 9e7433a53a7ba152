// The .TXP bytes written for small client data files, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "import/conversion.h"
#include "import/taxfeed.h"
#include "import/tests/fgets_conversion.h"

namespace import {

namespace {

using namespace std::string_literals;

// The s suffix keeps the zero byte after "94.0"; as a plain C string the constant would end there.
// No zero follows "TAXPAYER=", so the first record joins straight on to it, and a file without
// records is exactly these bytes.
const std::string kHeader = "TAXORBIT 94.0\0TAXPAYER="s;

// The bytes, converted from pieces as fgets(is, 127, ...) cuts them from text already read in text
// mode; `lastZoom`, if given, the code of the file before, and then the code the next file follows.
std::string Convert(std::string_view text, ZoomCode* lastZoom = nullptr) {
  // Declared outside the lambda because the pointer it returns must stay valid until ConvertPieces
  // has copied the piece; the next call overwrites it.
  std::string is;
  auto next = [&](std::size_t& length) -> const char* {
    if (text.empty()) return nullptr;
    // One byte of the piece size goes to the terminator fgets adds, so a piece has at most 126
    // characters. A line of 200 and its line feed comes out as 126 bytes, then 75.
    length = std::min<std::size_t>(text.size(), kPieceSize - 1);
    // Only the current piece is searched, and the line feed found stays part of it, as with fgets.
    if (const std::size_t lf = text.substr(0, length).find('\n'); lf != std::string_view::npos)
      length = lf + 1;
    is.assign(text.substr(0, length));
    text.remove_prefix(length);
    // The length covers the whole piece, zero bytes included; ConvertPieces does the cutting at
    // the first one. For "NAME x\0junk\n" the junk is thus used up with its line instead of
    // starting another.
    return is.c_str();
  };
  // Without a code passed in, the text is converted as the first file of a run.
  Reference converted = ConvertPieces(next, lastZoom != nullptr ? *lastZoom : kNoZoom);
  if (lastZoom != nullptr) *lastZoom = converted.lastZoom;
  return converted.txp;
}

// Each text followed by its zero byte.
std::string Records(const std::vector<std::string>& texts) {
  std::string bytes;
  // An empty text adds a lone zero byte, which is how an empty record looks in the output; an
  // empty list adds nothing.
  for (const std::string& text : texts) bytes += text + '\0';
  return bytes;
}

// Ten distinct codes, written whole or from column 5: afterwards a fourth-column digit makes a zoom line.
const std::string kTenCodes = "NAMEJane\nADDR1 Elm St\nCITYOak\nAAAAa\nBBBBb\nCCCCc\nDDDDd\nEEEEe\nFFFFf\nGGGGg\n";
// The first three codes keep their four columns and the other seven lose them, so "AAAAa" leaves
// just "A".
const std::string kTenRecords = Records({"NAMEJANE", "ADDR1 ELM ST", "CITYOAK", "A", "B", "C", "D", "E", "F", "G"});

struct Case {
  const char* what;
  std::string input;
  std::string expected;  // after the header
};

// GoogleTest finds this by its name and argument type, and shows a failing case by its description
// instead of a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class RecordsTest : public ::testing::TestWithParam<Case> {};

TEST_P(RecordsTest, WritesTheExpectedBytes) {
  EXPECT_EQ(Convert(GetParam().input), kHeader + GetParam().expected) << GetParam().what;
}

// Lines of distinct letter codes, each with the value "v" and its number.
std::string Codes(int first, int count) {
  std::string lines;
  for (int i = first; i < first + count; ++i) {
    // The number is written as three base-26 letters: 1 gives QAAB, 26 gives QABA. With a letter
    // in the fourth column these lines can't turn into zoom lines, even after ten codes.
    lines += {'Q', static_cast<char>('A' + i / 676), static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26)};
    lines += "v" + std::to_string(i) + "\n";
  }
  return lines;
}

// The record for a code written whole, as the first three of a file are: number 1 gives "QAABV1".
// Later ones keep only the "V1" part, so the expected tails below build those themselves.
std::string CodeRecord(int i) {
  return std::string{'Q', static_cast<char>('A' + i / 676), static_cast<char>('A' + i / 26 % 26),
                     static_cast<char>('A' + i % 26)} +
         "V" + std::to_string(i);
}

// The header is left out of the expected bytes because the test body adds it. "END OF FILE" is
// appended outside Records since no zero byte follows it. Zoom titles and value lines both start
// at column 6, but only the title is upper-cased and has its brackets replaced: "W201 Acme <Ltd>"
// gives "ACME -LTD", while "<120> gross" keeps its case and brackets.
INSTANTIATE_TEST_SUITE_P(
    Rules, RecordsTest,
    ::testing::Values(
        Case{"an empty file: the header only", "", ""},
        Case{"the first three codes whole, then from column 5",
             "NAMEJohn Smith\nSSN 123\nDOB 1950\nWAGE 50000\nTAX x\nTOT\n",
             Records({"NAMEJOHN SMITH", "SSN 123", "DOB 1950", " 50000", "X", ""})},
        Case{"a repeated code writes nothing", "NAMEa\nNAMEb\nADDRc\nNAMEd\n", Records({"NAMEA", "ADDRC"})},
        Case{"brackets in an amount, trailing blanks trimmed", "AMT <120>\nAMT2<5>\nX1  x<y>z  \t\nPAY <7>\n",
             Records({"AMT -120", "AMT2-5", "X1  X-Y Z", "-7"})},
        Case{"a short line after the third code is an empty record", "AAAA\nBBBB\nCCCC\nDD\nEEEE\nFFFFf\n",
             Records({"AAAA", "BBBB", "CCCC", "", "", "F"})},
        Case{"an empty line is the empty code", "\nNAMEx\n\n", Records({"", "NAMEX"})},
        Case{"an EOF line ends the data", "NAMEx\neof and more\nLATEy\n", Records({"NAMEX"}) + "END OF FILE"},
        Case{"EOF alone or with trailing blanks is an ordinary code", "EOF\nNAMEx\nEOF   \nEOF \n",
             Records({"EOF", "NAMEX"})},
        Case{"a high code at the end is trimmed, inside it stays", "NAMEab\xE9\xFF\nADDR\xE9x\n",
             Records({"NAMEAB", "ADDR\xE9X"})},
        Case{"a line of 200 characters is 126 then 74", std::string(126, 'a') + std::string(74, 'b') + "\n",
             Records({std::string(126, 'A'), std::string(74, 'B')})},
        Case{"a zero byte ends the line's text", "NAME x\0junk\nADDRy\n"s, Records({"NAME X", "ADDRY"})},
        Case{"25th code followed by 19 empty records", Codes(1, 26),
             Records({CodeRecord(1), CodeRecord(2), CodeRecord(3)}) + [] {
               std::string tail;
               for (int i = 4; i <= 26; ++i) {
                 tail += "V" + std::to_string(i) + '\0';
                 // The padding comes right after the 25th record and before the 26th, so a
                 // conversion that padded at the end of the file would fail here.
                 if (i == 25) tail += std::string(19, '\0');
               }
               return tail;
             }()},
        Case{"no code after the 500th", Codes(1, 501) + "QAABagain\n", [] {
               std::string bytes = Records({CodeRecord(1), CodeRecord(2), CodeRecord(3)});
               // The input runs to number 501, whose line must leave nothing. The closing QAAB
               // line repeats code 1 and must leave nothing either.
               for (int i = 4; i <= 500; ++i) {
                 bytes += "V" + std::to_string(i) + '\0';
                 if (i == 25) bytes += std::string(19, '\0');
               }
               return bytes;
             }()},
        Case{"a fourth-column digit before ten codes is an ordinary line", "W201 Acme\nW201 Other\n     <9>\n",
             Records({"W201 ACME", "     -9"})},
        Case{"a zoom group: FIELD=, ZOOM=, the value line raw", kTenCodes + "W201 Acme <Ltd>\n     <120> gross \nHHHHh\n",
             kTenRecords + Records({"FIELD=W201", "ZOOM=ACME -LTD", "<120> gross", "H"})},
        Case{"two zoom groups of one code: one FIELD= only",
             kTenCodes + "W201 Acme\n     1\nW201 Bolt\n     2\nW202 Cog\nab\n",
             kTenRecords + Records({"FIELD=W201", "ZOOM=ACME", "1", "ZOOM=BOLT", "2", "FIELD=W202", "ZOOM=COG", ""})},
        Case{"zoom lines do not raise the count", kTenCodes + "W201 A\n     1\n" + Codes(1, 15),
             kTenRecords + Records({"FIELD=W201", "ZOOM=A", "1"}) + [] {
               std::string tail;
               for (int i = 1; i <= 15; ++i) {
                 tail += "V" + std::to_string(i) + '\0';
                 // The ten codes before the group and these fifteen make 25, so the padding falls
                 // after the fifteenth. Had the zoom line or its value been counted, it would come
                 // earlier.
                 if (i == 15) tail += std::string(19, '\0');
               }
               return tail;
             }()},
        Case{"a short zoom line", kTenCodes + "W201\nvalue\nW2015\n     x\n",
             kTenRecords + Records({"FIELD=W201", "ZOOM=", "", "ZOOM=", "x"})},
        Case{"a zoom line at the end stands in for its value", kTenCodes + "W201 Acme",
             kTenRecords + Records({"FIELD=W201", "ZOOM=ACME", "ACME"})},
        Case{"an EOF line after a zoom line is its value", kTenCodes + "W201 Acme\nEOF  tail\nHHHHh\n",
             kTenRecords + Records({"FIELD=W201", "ZOOM=ACME", "tail", "H"})}));

// Each Convert call stands for one file, and the calls depend on their order: the variable holds
// the code one file leaves for the next. The second file opens with W201 again and so gets no
// FIELD= record, while its W305 group does.
TEST(LastZoom, IsCarriedFromFileToFile) {
  ZoomCode zoom = kNoZoom;
  EXPECT_EQ(Convert(kTenCodes + "W201 A\n     1\n", &zoom),
            kHeader + kTenRecords + Records({"FIELD=W201", "ZOOM=A", "1"}));
  // The code table starts afresh, the last zoom code does not.
  EXPECT_EQ(Convert(kTenCodes + "W201 B\n     2\nW305 C\n     3\n", &zoom),
            kHeader + kTenRecords + Records({"ZOOM=B", "2", "FIELD=W305", "ZOOM=C", "3"}));
  // A file without zoom lines passes the code on unchanged, so W305 is still there afterwards.
  EXPECT_EQ(Convert(kTenCodes + "HHHHh\n", &zoom), kHeader + kTenRecords + Records({"H"}));
  EXPECT_EQ(zoom, (ZoomCode{'W', '3', '0', '5'}));
  // No variable is passed here, so W305 gets its FIELD= record although the variable still holds
  // that code.
  EXPECT_EQ(Convert(kTenCodes + "W305 D\n     4\n"), kHeader + kTenRecords + Records({"FIELD=W305", "ZOOM=D", "4"}));
}

// The text must be a writable array, as it is changed in place. The whole string is upper-cased,
// not just the part up to the match, and the second "<" stays. A search that finds nothing returns
// false and leaves this already upper-case text as it was.
TEST(Strings, StrisrepUpperCasesAndReplacesTheFirstOccurrence) {
  char s[] = "data\\a<b<c.int";
  EXPECT_TRUE(strisrep(s, "<", "-"));
  EXPECT_STREQ(s, "DATA\\A-B<C.INT");
  EXPECT_FALSE(strisrep(s, ">", " "));
  EXPECT_STREQ(s, "DATA\\A-B<C.INT");
}

}  // namespace

}  // namespace import
