/*
 * Feeds hand-made bytes to the two file checks and compares counts, flags and the exact problem
 * texts. Literals that hold zero bytes carry the s suffix, which keeps their full length where a
 * conversion from a plain literal would stop at the first zero.
 */
#include "tools/mainstub/product_files.h"

#include <gtest/gtest.h>

#include "tests/support/register_record.h"

using namespace std::string_literals;
using mainstub::CheckTaxpayerFile;

// In the third case three zero bytes follow the A, so there are three records, the last two empty,
// and the marker adds none.
TEST(TaxpayerFile, AcceptsWhatTheConverterWrites) {
  struct Case {
    std::string bytes;
    std::size_t records;
    bool endMarker;
  } cases[] = {
      {"TAXORBIT 94.0\0TAXPAYER="s, 0, false},                           // empty client file
      {"TAXORBIT 94.0\0TAXPAYER=NAMEJOE\0"s, 1, false},                 // one record
      {"TAXORBIT 94.0\0TAXPAYER=A\0\0\0END OF FILE"s, 3, true},         // empty records, end line
      {"TAXORBIT 94.0\0TAXPAYER=END OF FILE"s, 0, true},
  };
  for (const Case& c : cases) {
    auto check = CheckTaxpayerFile(c.bytes);
    EXPECT_TRUE(check.valid) << check.problem;
    EXPECT_EQ(check.records, c.records);
    EXPECT_EQ(check.endMarker, c.endMarker);
  }
}

TEST(TaxpayerFile, NamesWhatIsBroken) {
  struct Case {
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"", "no TAXORBIT 94.0 header"},
      {"TAXORBIT 94.0 TAXPAYER=A\0"s, "no TAXORBIT 94.0 header"},
      {"TAXORBIT 94.0\0TAXPAYER=A\0B"s, "last record has no end"},           // cut short
      {"TAXORBIT 94.0\0TAXPAYER=A\0END OF FILEB\0"s, ""},                   // marker only counts at the end
      {"TAXORBIT 94.0\0TAXPAYER=A\r\n\0"s, "holds a line end"},
  };
  for (const Case& c : cases) {
    auto check = CheckTaxpayerFile(c.bytes);
    EXPECT_EQ(check.problem, c.problem) << c.bytes.size();
    EXPECT_EQ(check.valid, c.problem.empty());
  }
}

TEST(UserRegister, ReadsRecordsAndTrailingPiece) {
  std::string record = RecordBytes("JOE", "JOE BLOGG");
  std::string damaged = record;
  // The check wants 8 in the first byte, so this copy must be listed as damaged, not dropped, and
  // the piece after it still counted.
  damaged[0] = 0;
  auto check = mainstub::CheckUserRegister(record + damaged + "xyz");
  ASSERT_EQ(check.users.size(), 2u);
  EXPECT_EQ(check.users[0].id, "JOE     ");
  EXPECT_EQ(check.users[0].name, "JOE BLOGG");
  EXPECT_TRUE(check.users[0].active);
  EXPECT_EQ(check.users[0].problem, "");
  EXPECT_EQ(check.users[1].problem, "damaged");
  EXPECT_EQ(check.trailingBytes, 3u);
}
