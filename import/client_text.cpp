#include "import/client_text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "import/byte_blocks.h"

namespace import {

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// The characters of a piece without its line end.
constexpr std::size_t kMostCharacters = kPieceSize - 1;
// A piece and the CR LF after it: with fewer bytes left, more are read first.
constexpr std::size_t kLongestStretch = kMostCharacters + 2;
constexpr char kEndOfFile = 0x1A;

char* Buffer() {
  static const std::unique_ptr<char[]> buffer(new char[kBufferSize + kBlockSlack]());
  return buffer.get();
}

// The first byte in [from, limit) that ends a piece or has to be dealt with on its own: LF, CR,
// a zero byte or Ctrl+Z; `limit` when there is none.
const char* FindSpecial(const char* from, const char* limit) {
  for (const char* at = from; at < limit; at += sizeof(Bytes16)) {
    const Bytes16 b = LoadBlock(at);
    const unsigned found =
        ByteMask((b == Splat('\n')) | (b == Splat('\r')) | (b == Splat('\0')) | (b == Splat(kEndOfFile)));
    if (found != 0) return std::min(at + std::countr_zero(found), limit);
  }
  return limit;
}

std::size_t TextLength(const char* piece, std::size_t length) {
  const void* zero = std::memchr(piece, '\0', length);
  return zero == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(zero) - piece);
}

}  // namespace

ClientText::ClientText(platform::dos::Handle handle, std::uint64_t size)
    : handle_(handle), unread_(size), ended_(size == 0), next_(Buffer()), end_(Buffer()) {}

const char* ClientText::NextPiece(std::size_t& length) {
  if (!ended_ && static_cast<std::size_t>(end_ - next_) < kLongestStretch) Refill();
  const char* const from = next_;
  if (from >= end_) return nullptr;
  const char* const limit = std::min(end_, from + kMostCharacters);
  const char* const found = FindSpecial(from, limit);
  length = static_cast<std::size_t>(found - from);
  if (found == limit) {
    // As many characters as a piece holds, or the last of the file, without a line end.
    next_ = limit;
    return from;
  }
  if (*found == '\n') {
    next_ = found + 1;
    return from;
  }
  // A CR just before the line feed goes as the trimming of the line would take it.
  if (*found == '\r' && found + 1 < end_ && found[1] == '\n') {
    next_ = found + 2;
    return from;
  }
  return CookedPiece(length);
}

// The piece from next_ on, byte by byte: CRs dropped, cut at Ctrl+Z.
const char* ClientText::CookedPiece(std::size_t& length) {
  std::size_t n = 0;
  bool lineEnd = false;
  while (n < kMostCharacters && !lineEnd) {
    if (next_ == end_ && (ended_ || !Refill())) break;
    const char c = *next_;
    if (c == kEndOfFile) {
      end_ = next_;
      ended_ = true;
      break;
    }
    ++next_;
    if (c == '\n') {
      lineEnd = true;
    } else if (c != '\r') {
      cooked_[n++] = c;
    }
  }
  if (n == 0 && !lineEnd) return nullptr;
  length = TextLength(cooked_, n);
  return cooked_;
}

// Moves the unread rest to the front of the buffer and reads more after it; false when nothing more
// came.
bool ClientText::Refill() {
  char* const buffer = Buffer();
  const auto kept = static_cast<std::size_t>(end_ - next_);
  std::memmove(buffer, next_, kept);
  next_ = buffer;
  end_ = buffer + kept;
  const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize - kept, unread_));
  std::size_t done = 0;
  if (platform::dos::Read(handle_, buffer + kept, wanted, done) != platform::dos::kOk) {
    failed_ = true;
    done = 0;
  }
  unread_ -= done;
  end_ += done;
  // Less than asked: the file is shorter than it was, which the check before its deletion sees.
  if (done < wanted || unread_ == 0) ended_ = true;
  return done > 0;
}

}  // namespace import
