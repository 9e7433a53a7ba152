// The conversion rules: the pieces of a client data file in, the bytes of its taxpayer file out.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "import/conversion.h"
#include "platform/runtime/byte_blocks.h"

using platform::DWord;

namespace import {

using platform::runtime::ByteMask;
using platform::runtime::Bytes16;
using platform::runtime::LoadBlock;
using platform::runtime::Splat;
using platform::runtime::StoreBlock;

namespace {

constexpr std::string_view kHeader("TAXORBIT 94.0\0TAXPAYER=", 23);
constexpr std::string_view kEndMarker = "END OF FILE";
// "EOF " as the code word of a line holds it: its first character in the lowest byte.
constexpr DWord kEofCode = 'E' | 'O' << 8 | 'F' << 16 | ' ' << 24;
// The most one piece puts out, blocks written past its end included: a FIELD= and a ZOOM= record, or
// a value record and the 19 empty ones.
constexpr std::size_t kMostPerPiece = 192;

// Sixteen bytes upper-cased, "<" read as "-" and ">" as a blank: in one pass what repeating strisrep
// with the two pairs until neither finds anything leaves.
Bytes16 MapBlock(Bytes16 b) {
  const Bytes16 lower = (b >= Splat('a')) & (b <= Splat('z'));
  b -= lower & Splat(0x20);
  b ^= (b == Splat('<')) & Splat('<' ^ '-');
  b ^= (b == Splat('>')) & Splat('>' ^ ' ');
  return b;
}

// What the trimming of a line leaves of its first n characters: every trailing code that, as a
// signed byte, is 32 or less goes.
bool Trimmed(char c) { return static_cast<signed char>(c) <= 32; }

std::size_t TrimmedLength(const char* s, std::size_t n) {
  while (n > 0 && Trimmed(s[n - 1])) --n;
  return n;
}

// The length the trimming leaves of the line once it is upper-cased and its brackets replaced. Most
// lines repeat a code and write nothing, so a line is mapped only where its code and its written
// text come from.
std::size_t MappedLength(const char* line, std::size_t n) {
  // Of what the mapping changes only ">" becomes a character that is trimmed: a blank. The line is
  // looked at from its end sixteen bytes at a time, the block at its start read past its end.
  while (n > 0) {
    const std::size_t from = n >= sizeof(Bytes16) ? n - sizeof(Bytes16) : 0;
    const Bytes16 block = LoadBlock(line + from);
    const unsigned kept = ByteMask((block > Splat(' ')) & (block != Splat('>'))) & ((1u << (n - from)) - 1);
    if (kept != 0) return from + static_cast<std::size_t>(32 - std::countl_zero(kept));
    n = from;
  }
  return 0;
}

// The code of a line of n characters: its first four, mapped, as a word with the first in the
// lowest byte and zeros past the line's end.
DWord CodeOf(const char* line, std::size_t n) {
  const Bytes16 mapped = MapBlock(LoadBlock(line));
  DWord code = 0;
  std::memcpy(&code, &mapped, sizeof code);
  return n >= 4 ? code : code & ((DWord{1} << (8 * n)) - 1);
}

// The text of a line from a 1-based column on; empty when the line is shorter.
std::string_view FromColumn(const char* line, std::size_t n, std::size_t column) {
  return n >= column ? std::string_view(line + column - 1, n - column + 1) : std::string_view();
}

char* Put(char* at, std::string_view bytes) {
  std::memcpy(at, bytes.data(), bytes.size());
  return at + bytes.size();
}

// A record: the prefix, the text (mapped or as it is) and the zero byte that ends it. The text goes
// over in blocks, which may run past its end.
char* PutRecord(char* at, std::string_view prefix, std::string_view text, bool mapped) {
  at = Put(at, prefix);
  for (std::size_t i = 0; i < text.size(); i += sizeof(Bytes16)) {
    const Bytes16 block = LoadBlock(text.data() + i);
    StoreBlock(at + i, mapped ? MapBlock(block) : block);
  }
  at += text.size();
  *at++ = '\0';
  return at;
}

}  // namespace

Conversion::Conversion(RecordSink& out, ZoomCode lastZoom) : out_(out), lastZoom_(lastZoom) {
  char* at = out_.Room(kHeader.size());
  out_.Advance(static_cast<std::size_t>(Put(at, kHeader) - at));
}

bool Conversion::Piece(const char* is, std::size_t length) {
  char* const start = out_.Room(kMostPerPiece);
  char* at = start;
  bool more = true;
  if (awaitingValue_) {
    // The value line of a zoom group keeps its case and its brackets.
    awaitingValue_ = false;
    at = PutRecord(at, "", FromColumn(is, TrimmedLength(is, length), 6), false);
  } else if (const std::size_t n = MappedLength(is, length), code = CodeOf(is, n);
             n > 4 && code == kEofCode) {
    at = Put(at, kEndMarker);
    more = false;
  } else {
    const auto word = static_cast<DWord>(code);
    if (n >= 4 && lno_ > 9 && is[3] >= '0' && is[3] <= '9') {
      ZoomCode ts;
      std::memcpy(ts.data(), &word, sizeof word);
      if (!firstZoom_) firstZoom_ = ts;
      if (ts != lastZoom_) {
        lastZoom_ = ts;
        at = Put(at, std::string_view("FIELD=", 6));
        at = Put(at, std::string_view(ts.data(), ts.size()));
        *at++ = '\0';
      }
      // At the end of the file the zoom line stands in for its value line: its text as the ZOOM=
      // record holds it, the last bytes written until then.
      const std::string_view zoom = FromColumn(is, n, 6);
      at = PutRecord(at, "ZOOM=", zoom, true);
      zoomText_ = std::string_view(at - 1 - zoom.size(), zoom.size());
      awaitingValue_ = true;
    } else if (isvalid(&lno_, word) == 1) {
      // The first three codes are written whole, the code included.
      at = PutRecord(at, "", lno_ <= 3 ? std::string_view(is, n) : FromColumn(is, n, 5), true);
      if (lno_ == 25) {
        std::memset(at, 0, 19);
        at += 19;
      }
    }
  }
  out_.Advance(static_cast<std::size_t>(at - start));
  return more;
}

void Conversion::Finish() {
  if (!awaitingValue_) return;
  awaitingValue_ = false;
  // Taken out before the buffer may be emptied for the record.
  char zoom[kPieceSize + kBlockSlack] = {};
  std::memcpy(zoom, zoomText_.data(), zoomText_.size());
  char* const start = out_.Room(kMostPerPiece);
  out_.Advance(static_cast<std::size_t>(
      PutRecord(start, "", std::string_view(zoom, zoomText_.size()), false) - start));
}

}  // namespace import
