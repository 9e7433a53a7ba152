// One client data file's conversion, piece by piece, into the bytes of its taxpayer file, written
// straight into the buffer they leave from.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "import/taxfeed.h"

namespace import {

// A zoom line's field code: its first four characters.
using ZoomCode = std::array<char, 4>;
// The code a run starts from, before any zoom group got its FIELD= record.
inline constexpr ZoomCode kNoZoom = {' ', ' ', ' ', ' '};

// Bytes a block-wise step may read past the text it is given, or write past what it puts out.
inline constexpr std::size_t kBlockSlack = 16;

// Where the bytes of a taxpayer file go: a buffer the conversion fills, that its owner empties when
// it is asked to or when the conversion is over.
class RecordSink {
 public:
  // `capacity` bytes to fill, and kBlockSlack more after them that may be written over.
  RecordSink(char* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}

  char* bytes() const { return bytes_; }
  std::size_t filled() const { return filled_; }
  // Room for `size` bytes more at the end, emptying the buffer first when it has not got it.
  char* Room(std::size_t size) {
    if (capacity_ - filled_ < size) {
      Empty();
      filled_ = 0;
    }
    return bytes_ + filled_;
  }
  void Advance(std::size_t size) { filled_ += size; }
  // Writes out what is filled, and starts afresh.
  void Flush() {
    if (filled_ > 0) Empty();
    filled_ = 0;
  }

 protected:
  ~RecordSink() = default;

 private:
  // Writes out bytes()[0, filled()).
  virtual void Empty() = 0;

  char* bytes_;
  std::size_t capacity_;
  std::size_t filled_ = 0;
};

// The conversion of one file: the header at once, then the pieces of the file in order, then
// Finish. A piece is given up to its first zero byte, with or without its line end, and the
// kBlockSlack bytes after it must be readable.
class Conversion {
 public:
  // `lastZoom`: the code of the last zoom group that got a FIELD= record before this file.
  Conversion(RecordSink& out, ZoomCode lastZoom);
  // False once the end marker is written: no more pieces are wanted.
  bool Piece(const char* is, std::size_t length);
  // A zoom line that ends the file stands in for its value line.
  void Finish();
  // The code of the last zoom group that got a FIELD= record, of this file or the one before: what
  // the next file starts from.
  ZoomCode lastZoom() const { return lastZoom_; }
  // The code of the file's first zoom group, the one whose FIELD= record depends on the file before.
  const std::optional<ZoomCode>& firstZoom() const { return firstZoom_; }

 private:
  RecordSink& out_;
  short lno_ = 0;
  bool awaitingValue_ = false;  // the last piece was a zoom line
  std::string_view zoomText_;  // its text from column 6, mapped, in the ZOOM= record it wrote
  ZoomCode lastZoom_;
  std::optional<ZoomCode> firstZoom_;
};

}  // namespace import
