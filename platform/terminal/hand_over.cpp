/*
 * Flattens a screen state into a block of fixed length and rebuilds it from one. Writer and reader
 * each spell out the same layout (magic, six header bytes, a bitmap of cells, the colour segment,
 * the mono segment), so a change to one needs the same change in the other and in the size
 * constants. The reader refuses a block whose length, magic, video mode or flag byte does not fit.
 */
#include "platform/terminal/hand_over.h"

#include <algorithm>

namespace platform::terminal {

namespace {

constexpr std::string_view kMagic = "BLGSCRN1";
constexpr std::size_t kHeaderBytes = 8 + 6;  // magic, mode, row, column, type (2), type set
// One bit a cell: 2000 cells make 250 bytes.
constexpr std::size_t kKnownBytes = kScreenCells / 8;
constexpr std::size_t kTotalBytes = kHeaderBytes + kKnownBytes + 2 * display::kVideoSegmentBytes;

}  // namespace

std::string SerialiseHandOver(const ScreenHandOver& h) {
  std::string bytes(kMagic);
  bytes += static_cast<char>(h.videoMode);
  bytes += static_cast<char>(h.cursorRow);
  bytes += static_cast<char>(h.cursorColumn);
  // Low byte first: 0x0607 goes out as 07, 06.
  bytes += static_cast<char>(h.cursorType & 0xFF);
  bytes += static_cast<char>(h.cursorType >> 8);
  bytes += static_cast<char>(h.cursorTypeSet ? 1 : 0);
  for (std::size_t i = 0; i < kKnownBytes; ++i) {
    unsigned octet = 0;
    for (std::size_t bit = 0; bit < 8; ++bit) {
      // Cell 10 is bit 2 of octet 1.
      if (h.known[i * 8 + bit]) octet |= 1u << bit;
    }
    bytes += static_cast<char>(octet);
  }
  bytes.append(reinterpret_cast<const char*>(h.colourSegment.data()), h.colourSegment.size());
  bytes.append(reinterpret_cast<const char*>(h.monoSegment.data()), h.monoSegment.size());
  return bytes;
}

std::optional<ScreenHandOver> ParseHandOver(std::string_view bytes) {
  // The exact length keeps every index and copy below within the block.
  if (bytes.size() != kTotalBytes || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const auto at = [&](std::size_t i) { return static_cast<Byte>(bytes[i]); };
  ScreenHandOver h;
  h.videoMode = at(8);
  if (h.videoMode != 3 && h.videoMode != 7) return std::nullopt;
  h.cursorRow = at(9);
  h.cursorColumn = at(10);
  h.cursorType = static_cast<Word>(at(11) | (at(12) << 8));
  if (at(13) > 1) return std::nullopt;
  h.cursorTypeSet = at(13) == 1;
  for (std::size_t i = 0; i < kKnownBytes; ++i) {
    for (std::size_t bit = 0; bit < 8; ++bit) {
      if ((at(kHeaderBytes + i) >> bit) & 1) h.known.set(i * 8 + bit);
    }
  }
  const std::size_t colour = kHeaderBytes + kKnownBytes;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(colour), display::kVideoSegmentBytes,
              h.colourSegment.begin());
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(colour + display::kVideoSegmentBytes),
              display::kVideoSegmentBytes, h.monoSegment.begin());
  return h;
}

}  // namespace platform::terminal
