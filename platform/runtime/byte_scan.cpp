// The byte scans of the text streams, sixteen bytes at a time.
#include "platform/runtime/byte_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/runtime/byte_blocks.h"

namespace platform::runtime {

namespace {

static_assert(std::endian::native == std::endian::little, "the first CR of a block is its lowest byte");

// Copies the chunk without its CRs; returns the length copied. A block of sixteen is copied whole,
// then after each of its CRs the rest of the block once more, one place further back each time.
// Client files end every line in CR LF, so a block holds one CR or two as a rule: the first is
// dealt with without a branch on whether it is there, as that comes out either way at random. The
// input moves on by sixteen each time, so that one block's reading never waits on the last one's.
// Writes run up to 32 bytes ahead of the output (never past where the chunk's copy ends), reads as
// far ahead of the input.
}  // namespace

std::size_t CopyWithoutCarriageReturns(char* out, const char* in, std::size_t size) {
  char* const start = out;
  const char* const end = in + size;
  constexpr Bytes16 kCarriageReturns = Splat('\r');
  // The block's bytes from `from` on, put at `to`.
  auto copyRest = [](char* to, const char* from) {
    Bytes16 rest;
    std::memcpy(&rest, from, sizeof rest);
    std::memcpy(to, &rest, sizeof rest);
  };
  while (end - in > 32) {
    Bytes16 block;
    std::memcpy(&block, in, sizeof block);
    std::memcpy(out, &block, sizeof block);
    const unsigned crs = ByteMask(block == kCarriageReturns);
    const int first = std::countr_zero(crs | 1u << 16);  // 16 when the block holds no CR
    copyRest(out + first, in + first + 1);
    int dropped = first < 16 ? 1 : 0;
    for (unsigned more = crs & (crs - 1); more != 0; more &= more - 1, ++dropped) {
      const int at = std::countr_zero(more);
      copyRest(out + at - dropped, in + at + 1);
    }
    out += 16 - dropped;
    in += 16;
  }
  for (; in < end; ++in) {
    if (*in != '\r') *out++ = *in;
  }
  return static_cast<std::size_t>(out - start);
}

// The first LF of the `length` bytes at `from`, or nullptr. Lines are short, so blocks of sixteen
// are looked at in place of a call per line; a block may reach past the bytes asked about, though
// never past `limit`, the end of the buffer they lie in.
const char* FindLineFeed(const char* from, std::size_t length, const char* limit) {
  constexpr Bytes16 kLineFeeds = Splat('\n');
  const char* const end = from + length;
  for (const char* at = from; at < end; at += 16) {
    if (limit - at < 16) return static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    Bytes16 block;
    std::memcpy(&block, at, sizeof block);
    if (const unsigned lineFeeds = ByteMask(block == kLineFeeds); lineFeeds != 0) {
      const char* found = at + std::countr_zero(lineFeeds);
      return found < end ? found : nullptr;
    }
  }
  return nullptr;
}

}  // namespace platform::runtime
