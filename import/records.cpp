// The conversion rules: the pieces of a client data file in, the bytes of its taxpayer file out.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "import/taxfeed.h"

// The code of the last zoom group that got a FIELD= record; carried from file to file.
char LastZoom[5];

void initialize() { std::memcpy(LastZoom, "    ", sizeof LastZoom); }

namespace {

constexpr char NullChar = '\0';
constexpr char kHeader[] = "TAXORBIT 94.0\0TAXPAYER=";
constexpr char kEndMarker[] = "END OF FILE";

// Upper case, "<" read as "-" and ">" as a blank: in one pass what repeating strisrep with the two
// pairs until neither finds anything leaves.
constexpr std::array<char, 256> kLineCase = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<char>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<char>(c - 'a' + 'A');
  table['<'] = '-';
  table['>'] = ' ';
  return table;
}();

// One record: the prefix, the text and the zero byte that ends it.
void Record(RecordStreams& streams, std::string_view prefix, std::string_view text) {
  char record[sizeof "FIELD=" + kPieceSize];
  std::copy(prefix.begin(), prefix.end(), record);
  std::copy(text.begin(), text.end(), record + prefix.size());
  record[prefix.size() + text.size()] = NullChar;
  streams.Write(record, prefix.size() + text.size() + 1);
}

// The text of a line from a 1-based column on; empty when the line is shorter.
std::string_view FromColumn(const char* line, std::size_t n, std::size_t column) {
  return n >= column ? std::string_view(line + column - 1, n - column + 1) : std::string_view();
}

}  // namespace

void ConvertRecords(RecordStreams& streams) {
  short lno = 0;
  char is[kPieceSize + 1];
  char ts[5];
  streams.Write(kHeader, sizeof kHeader - 1);
  while (streams.ReadPiece(is)) {
    std::size_t n = 0;
    for (; is[n] != '\0'; ++n) is[n] = kLineCase[static_cast<Byte>(is[n])];
    n = strtrim(is, n);
    std::size_t codeLength = n < 4 ? n : 4;
    std::memcpy(ts, is, codeLength);
    ts[codeLength] = '\0';

    if (n > 4 && std::memcmp(is, "EOF ", 4) == 0) {
      streams.Write(kEndMarker, sizeof kEndMarker - 1);
      break;
    }
    if (n >= 4 && lno > 9 && is[3] >= '0' && is[3] <= '9') {
      if (std::strcmp(ts, LastZoom) != 0) {
        std::memcpy(LastZoom, ts, sizeof ts);
        Record(streams, "FIELD=", std::string_view(ts, codeLength));
      }
      Record(streams, "ZOOM=", FromColumn(is, n, 6));
      // The value line keeps its case and its brackets; at the end of the file the zoom line stands in.
      char value[kPieceSize + 1];
      if (streams.ReadPiece(value)) {
        Record(streams, "", FromColumn(value, strtrim(value, std::strlen(value)), 6));
      } else {
        Record(streams, "", FromColumn(is, n, 6));
      }
      continue;
    }
    if (isvalid(&lno, ts) == 1) {
      // The first three codes are written whole, the code included.
      Record(streams, "", lno <= 3 ? std::string_view(is, n) : FromColumn(is, n, 5));
      if (lno == 25) {
        static constexpr char kEmptyRecords[19] = {};
        streams.Write(kEmptyRecords, sizeof kEmptyRecords);
      }
    }
  }
}
