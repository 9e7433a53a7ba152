/*
 * Keeps the text screen in memory: a colour and a mono segment, beside one adapter state with the
 * mode and cursor. Code that writes through the pointer from VideoMemory changes what the next
 * Shown or Capture copies out. Shown takes only the segment the mode selects, while Capture and
 * Apply carry both.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/adapter.h"
#include "platform/video.h"

namespace platform {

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
  // Puts every field back to its default, so the mode and cursor type must be set after it.
  state = State{};
  state.mode = mode;
  state.cursorType = mode == 7 ? kMonoCursorType : kColourCursorType;
}

ScreenImage Shown() {
  ScreenImage image;
  const Byte* memory = VideoMemory(state.mode == 7 ? kMonoSegment : kColourSegment);
  // Copies from the start of the segment, which must hold at least as many bytes as the image's
  // cells.
  std::memcpy(image.cells.data(), memory, image.cells.size());
  image.cursorRow = state.cursorRow;
  image.cursorColumn = state.cursorColumn;
  image.cursorType = state.cursorType;
  image.cursorTypeSet = state.cursorTypeSet;
  return image;
}

ScreenHandOver Capture() {
  ScreenHandOver h;
  h.videoMode = state.mode;
  h.cursorRow = state.cursorRow;
  h.cursorColumn = state.cursorColumn;
  h.cursorType = state.cursorType;
  h.cursorTypeSet = state.cursorTypeSet;
  h.colourSegment = colourSegment;
  h.monoSegment = monoSegment;
  return h;
}

// The segments are overwritten in place, so pointers got earlier from VideoMemory stay valid and
// see the new contents.
void Apply(const ScreenHandOver& h) {
  colourSegment = h.colourSegment;
  monoSegment = h.monoSegment;
  state.mode = h.videoMode;
  state.cursorRow = h.cursorRow;
  state.cursorColumn = h.cursorColumn;
  state.cursorType = h.cursorType;
  state.cursorTypeSet = h.cursorTypeSet;
}

}  // namespace adapter
}  // namespace platform
