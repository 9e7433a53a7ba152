// A client data file read in DOS text mode for its conversion: read in large blocks and cut into the
// pieces fgets(is, 127, ...) gives (every CR dropped, a line feed ends a piece, at most 126
// characters, Ctrl+Z ends the file), each found where it lies by one scan for the bytes that matter.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "import/conversion.h"
#include "platform/dos/dos.h"

namespace import {

// One file is read at a time: the buffer is the run's.
class ClientText {
 public:
  // Reads at most `size` bytes: what the file held when it was opened.
  ClientText(platform::dos::Handle handle, std::uint64_t size);
  ClientText(const ClientText&) = delete;
  ClientText& operator=(const ClientText&) = delete;

  // The next piece up to its first zero byte and without its line end, or nullptr after the last;
  // the kBlockSlack bytes after it may be read. It stays where it is until the next call.
  const char* NextPiece(std::size_t& length) {
    // Nearly always: a line feed ahead in the window, with nothing for the byte-by-byte way before
    // it, and enough read after it. A line within one window is shorter than a piece holds.
    if (events_ != 0 && (stray_ >> std::countr_zero(events_) & 1) == 0 &&
        (ended_ || static_cast<std::size_t>(end_ - next_) >= kLongestStretch)) {
      const int bit = std::countr_zero(events_);
      const char* const from = next_;
      const char* const lineFeed = window_ + bit;
      // A CR just before the line feed goes as the trimming of the line would take it. The window
      // starts at a piece, or the line feed is not its first byte.
      const bool carriageReturn = bit > 0 && (crBeforeLineFeed_ >> (bit - 1) & 1) != 0;
      length = static_cast<std::size_t>(lineFeed - from) - (carriageReturn ? 1 : 0);
      events_ &= events_ - 1;
      next_ = lineFeed + 1;
      return from;
    }
    return AnyPiece(length);
  }
  // A read failed: the pieces so far are not the whole file.
  bool failed() const { return failed_; }

 private:
  // The characters of a piece without its line end.
  static constexpr std::size_t kMostCharacters = kPieceSize - 1;
  // A piece and the CR LF after it: with fewer bytes left, more are read first.
  static constexpr std::size_t kLongestStretch = kMostCharacters + 2;

  const char* AnyPiece(std::size_t& length);
  bool Refill();
  void LoadWindow(const char* at);
  const char* CookedPiece(std::size_t& length);

  platform::dos::Handle handle_;
  std::uint64_t unread_;  // bytes of the file not read yet
  bool ended_ = false;    // nothing more comes from the file
  bool failed_ = false;
  const char* next_;  // the next piece starts here
  const char* end_;   // end of the bytes read
  // The 64 bytes looked at last, from window_ on, a bit for each byte: a line feed or a byte for the
  // byte-by-byte way not yet taken (events_), a CR just before a line feed, and a byte for the
  // byte-by-byte way.
  const char* window_ = nullptr;
  std::uint64_t events_ = 0;
  std::uint64_t crBeforeLineFeed_ = 0;
  std::uint64_t stray_ = 0;
  char cooked_[kPieceSize + kBlockSlack] = {};  // a piece that CRs, a zero byte or Ctrl+Z cut into
};

// Every piece of the text to the conversion, until the text ends or the conversion wants no more,
// and the conversion finished.
void ConvertText(ClientText& text, Conversion& conversion);

}  // namespace import
