// A client data file read in DOS text mode for its conversion: read in large blocks and cut into the
// pieces fgets(is, 127, ...) gives (every CR dropped, a line feed ends a piece, at most 126
// characters, Ctrl+Z ends the file), each found where it lies by one scan for the bytes that matter.
#pragma once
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
  const char* NextPiece(std::size_t& length);
  // A read failed: the pieces so far are not the whole file.
  bool failed() const { return failed_; }

 private:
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
  // byte-by-byte way not yet taken (events_), a CR or zero byte just before a line feed, and a byte
  // for the byte-by-byte way.
  const char* window_ = nullptr;
  std::uint64_t events_ = 0;
  std::uint64_t droppedBeforeLineFeed_ = 0;
  std::uint64_t stray_ = 0;
  char cooked_[kPieceSize + kBlockSlack] = {};  // a piece that CRs, a zero byte or Ctrl+Z cut into
};

}  // namespace import
