#include "import/client_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/runtime/byte_blocks.h"

namespace import {

using platform::runtime::ByteMask;
using platform::runtime::Bytes16;
using platform::runtime::LoadBlock;
using platform::runtime::Splat;

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
constexpr char kEndOfFile = 0x1A;
// Bytes after the last one read that a scan may look at: a window of 64.
constexpr std::size_t kScanSlack = 64;

char* Buffer() {
  static const std::unique_ptr<char[]> buffer(new char[kBufferSize + kScanSlack]());
  return buffer.get();
}

// One bit for each byte of a block that is `c`.
unsigned BytesOf(Bytes16 block, char c) { return ByteMask(block == Splat(c)); }

std::size_t TextLength(const char* piece, std::size_t length) {
  const void* zero = std::memchr(piece, '\0', length);
  return zero == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(zero) - piece);
}

}  // namespace

ClientText::ClientText(platform::dos::Handle handle, std::uint64_t size)
    : handle_(handle), unread_(size), ended_(size == 0), next_(Buffer()), end_(Buffer()) {}

// Looks at the 64 bytes from `at` together: where the line feeds are, and where a byte is that only
// the byte-by-byte way deals with: a CR that no line feed follows, or a zero byte (which counts as
// a character of the piece but ends its text). A CR just before a line feed goes as the trimming
// of the line would take it. Bytes past the end of what was read count for nothing.
void ClientText::LoadWindow(const char* at) {
  std::uint64_t lineFeeds = 0;
  std::uint64_t carriageReturns = 0;
  std::uint64_t zeros = 0;
  for (int i = 0; i < 4; ++i) {
    const Bytes16 block = LoadBlock(at + 16 * i);
    lineFeeds |= std::uint64_t{BytesOf(block, '\n')} << (16 * i);
    carriageReturns |= std::uint64_t{BytesOf(block, '\r')} << (16 * i);
    zeros |= std::uint64_t{BytesOf(block, '\0')} << (16 * i);
  }
  if (end_ - at < 64) {
    const std::uint64_t read = (std::uint64_t{1} << (end_ - at)) - 1;
    lineFeeds &= read;
    carriageReturns &= read;
    zeros &= read;
  }
  std::uint64_t beforeLineFeed = lineFeeds >> 1;
  if (end_ - at > 64 && at[64] == '\n') beforeLineFeed |= std::uint64_t{1} << 63;
  window_ = at;
  crBeforeLineFeed_ = carriageReturns & beforeLineFeed;
  stray_ = zeros | (carriageReturns & ~beforeLineFeed);
  events_ = lineFeeds | stray_;
}

const char* ClientText::AnyPiece(std::size_t& length) {
  if (!ended_ && static_cast<std::size_t>(end_ - next_) < kLongestStretch) Refill();
  const char* const from = next_;
  if (from >= end_) return nullptr;
  if (window_ == nullptr) LoadWindow(from);
  // events_ holds what lies from `from` on in the window: the bits before it are taken.
  for (;;) {
    if (events_ != 0) {
      const int bit = std::countr_zero(events_);
      if ((stray_ >> bit & 1) != 0) return CookedPiece(length);
      const char* const lineFeed = window_ + bit;
      const bool carriageReturn =
          bit > 0 ? (crBeforeLineFeed_ >> (bit - 1) & 1) != 0 : lineFeed > from && lineFeed[-1] == '\r';
      length = static_cast<std::size_t>(lineFeed - from) - (carriageReturn ? 1 : 0);
      if (length < kMostCharacters) {
        events_ &= events_ - 1;
        next_ = lineFeed + 1;
        return from;
      }
      // As many characters as a piece holds; the rest of the line is a piece of its own.
      length = kMostCharacters;
      next_ = from + kMostCharacters;
      return from;
    }
    // No line feed in the rest of this window: the piece goes on into the next, unless it is full
    // or what was read ends here. A CR in the window's last byte, before the next one's line feed,
    // may fall inside a full piece, which then goes the byte-by-byte way.
    const char* const windowEnd = window_ + 64;
    const auto reach = windowEnd - from;
    if (reach >= static_cast<std::ptrdiff_t>(kMostCharacters) && (crBeforeLineFeed_ >> 63) != 0) {
      return CookedPiece(length);
    }
    if (windowEnd >= end_ || reach >= static_cast<std::ptrdiff_t>(kMostCharacters)) {
      length = std::min(static_cast<std::size_t>(std::min(windowEnd, end_) - from), kMostCharacters);
      next_ = from + length;
      return from;
    }
    LoadWindow(windowEnd);
  }
}

// The piece from next_ on, byte by byte, CRs dropped.
const char* ClientText::CookedPiece(std::size_t& length) {
  window_ = nullptr;
  events_ = 0;
  std::size_t n = 0;
  bool lineEnd = false;
  while (n < kMostCharacters && !lineEnd) {
    if (next_ == end_ && (ended_ || !Refill())) break;
    const char c = *next_++;
    if (c == '\n') {
      lineEnd = true;
    } else if (c != '\r') {
      cooked_[n++] = c;
    }
  }
  window_ = nullptr;
  events_ = 0;
  if (n == 0 && !lineEnd) return nullptr;
  length = TextLength(cooked_, n);
  return cooked_;
}

// Moves the unread rest to the front of the buffer and reads more after it, up to a Ctrl+Z, where
// the text ends; false when nothing more came.
bool ClientText::Refill() {
  char* const buffer = Buffer();
  const auto kept = static_cast<std::size_t>(end_ - next_);
  std::memmove(buffer, next_, kept);
  next_ = buffer;
  end_ = buffer + kept;
  window_ = nullptr;
  events_ = 0;
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize - kept, unread_));
  std::size_t done = 0;
  if (platform::dos::Read(handle_, buffer + kept, wanted, done) != platform::dos::kOk) {
    failed_ = true;
    done = 0;
  }
  unread_ -= done;
  // Less than asked: the file is shorter than it was, which the check before its deletion sees.
  if (done < wanted || unread_ == 0) ended_ = true;
  if (const void* mark = std::memchr(end_, kEndOfFile, done)) {
    done = static_cast<std::size_t>(static_cast<const char*>(mark) - end_);
    ended_ = true;
  }
  end_ += done;
  return done > 0;
}

void ConvertText(ClientText& text, Conversion& conversion) {
  std::size_t length = 0;
  while (const char* is = text.NextPiece(length)) {
    if (!conversion.Piece(is, length)) break;
  }
  conversion.Finish();
}

}  // namespace import
