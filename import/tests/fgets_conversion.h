// What the conversion is held against: a client file read as the rules read it, a piece at a time as
// fgets(is, 127, ...) copies it out of a text stream, each piece converted from a copy of its own up
// to its first zero byte, and the taxpayer file gathered in memory.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/conversion.h"
#include "import/taxfeed.h"
#include "platform/runtime/cstream.h"

namespace import {

// The bytes of a taxpayer file, in a string.
class StringSink final : public RecordSink {
 public:
  StringSink() : RecordSink(bytes_, sizeof bytes_ - kBlockSlack) {}
  std::string out;

 private:
  void Empty() override { out.append(bytes(), filled()); }
  char bytes_[4096];
};

struct Reference {
  std::string txp;
  ZoomCode lastZoom;  // what the next file follows
};

// The pieces `next(length)` gives, until it gives nullptr, converted after a file that left the
// zoom code `lastZoom`.
template <class NextPiece>
Reference ConvertPieces(NextPiece next, ZoomCode lastZoom) {
  StringSink sink;
  Conversion conversion(sink, lastZoom);
  // Each piece copied where blocks may be read past its end.
  char piece[kPieceSize + kBlockSlack] = {};
  std::size_t length = 0;
  while (const char* is = next(length)) {
    const std::size_t n = std::min(std::string_view(is, length).find('\0'), length);
    std::memcpy(piece, is, n);
    if (!conversion.Piece(piece, n)) break;
  }
  conversion.Finish();
  sink.Flush();
  return {std::move(sink.out), conversion.lastZoom()};
}

// The pieces fgets copies out of the stream, each up to its first zero byte.
inline auto FgetsPieces(platform::runtime::CStream* stream) {
  return [stream, is = std::array<char, kPieceSize + 1>{}](std::size_t& length) mutable -> const char* {
    if (platform::runtime::FGets(is.data(), kPieceSize, stream) == nullptr) return nullptr;
    length = std::strlen(is.data());
    return is.data();
  };
}

// What the converter sees of each fgets piece of a file: up to its first zero byte, without its line feed.
inline std::vector<std::string> FgetsPiecesOf(const char* dosName) {
  std::vector<std::string> pieces;
  platform::runtime::CStreamPtr stream(platform::runtime::FOpen(dosName, "r"));
  auto next = FgetsPieces(stream.get());
  std::size_t length = 0;
  while (const char* is = next(length)) {
    std::string piece(is, length);
    if (!piece.empty() && piece.back() == '\n') piece.pop_back();
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

// A client file converted from its fgets pieces, as the first file of a run unless told otherwise.
inline Reference ConvertByFgets(const char* dosName, ZoomCode lastZoom = kNoZoom) {
  platform::runtime::CStreamPtr stream(platform::runtime::FOpen(dosName, "r"));
  return ConvertPieces(FgetsPieces(stream.get()), lastZoom);
}

}  // namespace import
