// The conversion rules: the pieces of a client data file in, the bytes of its taxpayer file out.
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "import/taxfeed.h"

namespace import {

// The code of the last zoom group that got a FIELD= record; carried from file to file.
char LastZoom[5];

void initialize() { std::memcpy(LastZoom, "    ", sizeof LastZoom); }

namespace {

constexpr char NullChar = '\0';
constexpr char kHeader[] = "TAXORBIT 94.0\0TAXPAYER=";
constexpr char kEndMarker[] = "END OF FILE";
// "EOF " as the code word of a line holds it: its first character in the lowest byte.
constexpr DWord kEofCode = 'E' | 'O' << 8 | 'F' << 16 | ' ' << 24;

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

char Mapped(char c) { return kLineCase[static_cast<Byte>(c)]; }

// The length strtrim leaves of the line once it is upper-cased and its brackets replaced. Most
// lines repeat a code and write nothing, so a line is mapped only where its code and its written
// text come from.
std::size_t MappedLength(const char* line, std::size_t n) {
  while (n > 0 && static_cast<signed char>(Mapped(line[n - 1])) <= 32) --n;
  return n;
}

// The records of one file, handed on in large blocks.
class RecordBlock {
 public:
  explicit RecordBlock(RecordStreams& streams) : streams_(streams) {}

  void Put(std::string_view bytes) {
    Reserve(bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_ + filled_);
    filled_ += bytes.size();
  }
  void PutMapped(std::string_view text) {
    Reserve(text.size());
    for (char c : text) bytes_[filled_++] = Mapped(c);
  }
  // A record: the prefix, the text and the zero byte that ends it.
  void Record(std::string_view prefix, std::string_view text, bool mapped) {
    Put(prefix);
    if (mapped) {
      PutMapped(text);
    } else {
      Put(text);
    }
    Put(std::string_view(&NullChar, 1));
  }
  void Flush() {
    if (filled_ > 0) streams_.Write(bytes_, filled_);
    filled_ = 0;
  }

 private:
  void Reserve(std::size_t size) {
    if (filled_ + size > sizeof bytes_) Flush();
  }

  RecordStreams& streams_;
  char bytes_[64 * 1024];
  std::size_t filled_ = 0;
};

// A piece as the string functions see it: up to its first zero byte.
std::size_t TextLength(const char* piece, std::size_t length) {
  const void* zero = std::memchr(piece, '\0', length);
  return zero == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(zero) - piece);
}

// The text of a line from a 1-based column on; empty when the line is shorter.
std::string_view FromColumn(const char* line, std::size_t n, std::size_t column) {
  return n >= column ? std::string_view(line + column - 1, n - column + 1) : std::string_view();
}

}  // namespace

char* RecordStreams::NextPiece(std::size_t& length) {
  if (!ReadPiece(piece_)) return nullptr;
  length = std::strlen(piece_);
  return piece_;
}

void ConvertRecords(RecordStreams& streams) {
  short lno = 0;
  char ts[5];
  RecordBlock out(streams);
  out.Put(std::string_view(kHeader, sizeof kHeader - 1));
  std::size_t length = 0;
  while (char* is = streams.NextPiece(length)) {
    std::size_t n = MappedLength(is, TextLength(is, length));
    std::size_t codeLength = n < 4 ? n : 4;
    // The code is put together in a word and stored at once, so that reading it back as a word
    // does not wait on four separate byte stores.
    DWord code = 0;
    for (std::size_t i = 0; i < codeLength; ++i) code |= static_cast<DWord>(static_cast<Byte>(Mapped(is[i]))) << (8 * i);
    std::memcpy(ts, &code, sizeof code);
    ts[4] = '\0';

    if (n > 4 && code == kEofCode) {
      out.Put(std::string_view(kEndMarker, sizeof kEndMarker - 1));
      break;
    }
    if (n >= 4 && lno > 9 && is[3] >= '0' && is[3] <= '9') {
      // Both hold four characters here, so the word compares as the string would.
      if (std::memcmp(ts, LastZoom, 4) != 0) {
        std::memcpy(LastZoom, ts, sizeof ts);
        out.Record("FIELD=", std::string_view(ts, codeLength), false);
      }
      // The next read may take the zoom line's place, and at the end of the file it stands in for
      // the value line.
      char zoom[kPieceSize];
      const std::string_view zoomText = FromColumn(is, n, 6);
      std::copy(zoomText.begin(), zoomText.end(), zoom);
      out.Record("ZOOM=", std::string_view(zoom, zoomText.size()), true);
      // The value line keeps its case and its brackets.
      if (char* value = streams.NextPiece(length)) {
        out.Record("", FromColumn(value, strtrim(value, TextLength(value, length)), 6), false);
      } else {
        out.Record("", std::string_view(zoom, zoomText.size()), true);
      }
      continue;
    }
    if (isvalid(&lno, ts) == 1) {
      // The first three codes are written whole, the code included.
      out.Record("", lno <= 3 ? std::string_view(is, n) : FromColumn(is, n, 5), true);
      if (lno == 25) {
        static constexpr char kEmptyRecords[19] = {};
        out.Put(std::string_view(kEmptyRecords, sizeof kEmptyRecords));
      }
    }
  }
  out.Flush();
}

}  // namespace import
