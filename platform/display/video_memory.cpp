/*
 * Holds the emulated display adapter: two text segments and one record of mode and cursor, shared
 * by the whole process. Callers write straight into a segment through the pointer from
 * VideoMemory, and Shown copies out what the current mode displays.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/display/adapter.h"
#include "platform/display/video.h"

namespace platform::display {

namespace {

std::array<Byte, kVideoSegmentBytes> colourSegment;
std::array<Byte, kVideoSegmentBytes> monoSegment;
adapter::State state;

}  // namespace

Byte* VideoMemory(Word segment) {
  if (segment == kColourSegment) return colourSegment.data();
  if (segment == kMonoSegment) return monoSegment.data();
  // No other text segment exists; an address elsewhere is a fault in the caller.
  std::abort();
}

namespace adapter {

State& Current() { return state; }

void Reset(Byte mode) {
  colourSegment.fill(0);
  monoSegment.fill(0);
  // Must come before the mode and cursor type are set, as it overwrites the whole record.
  state = State{};
  state.mode = mode;
  state.cursorType = mode == 7 ? kMonoCursorType : kColourCursorType;
}

ScreenImage Shown() {
  ScreenImage image;
  const Byte* memory = VideoMemory(state.mode == 7 ? kMonoSegment : kColourSegment);
  // Copies only as many bytes as the image holds, from the start of the segment.
  std::memcpy(image.cells.data(), memory, image.cells.size());
  image.cursorRow = state.cursorRow;
  image.cursorColumn = state.cursorColumn;
  image.cursorType = state.cursorType;
  image.cursorTypeSet = state.cursorTypeSet;
  return image;
}

}  // namespace adapter
}  // namespace platform::display
