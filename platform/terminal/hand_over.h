// The screen a program of the system leaves to the program it starts: both text segments, the video
// mode, the cursor and which cells the terminal shows. Pure: to and from a block of bytes.
#pragma once
#include <array>
#include <bitset>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_image.h"
#include "platform/display/video.h"

namespace platform::terminal {

struct ScreenHandOver {
  Byte videoMode = 3;
  Byte cursorRow = 0;
  Byte cursorColumn = 0;
  Word cursorType = kColourCursorType;
  bool cursorTypeSet = false;
  std::bitset<kScreenCells> known;  // cells the terminal shows as video memory holds them
  std::array<Byte, display::kVideoSegmentBytes> colourSegment{};
  std::array<Byte, display::kVideoSegmentBytes> monoSegment{};
};

std::string SerialiseHandOver(const ScreenHandOver& handOver);
// Nothing unless the bytes are a complete hand-over of this format.
std::optional<ScreenHandOver> ParseHandOver(std::string_view bytes);

}  // namespace platform::terminal
