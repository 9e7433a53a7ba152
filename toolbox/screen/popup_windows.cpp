/*
 * Keeps a stack of popup windows in WindowTable, with WindowLevel as its height. OpenWindow takes
 * an image of the whole screen before it draws, so CloseWindow undoes frame, shadow and the
 * dimming below in one copy. For the same reason windows must be closed in the reverse order of
 * opening: an older image would also wipe out what was drawn later.
 */
#include "toolbox/screen/popup_windows.h"

#include <algorithm>
#include <cstring>

#include "platform/display/video.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"
#include "toolbox/screen/frames.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::Byte;
using platform::Word;

namespace toolbox {

Word WindowLevel = 0;
std::array<WindowRecord, kMaxWindows> WindowTable{};

namespace {

constexpr Byte kPopupEntry = 2;
constexpr Attribute kDimOverLight = 0x30;  // black on cyan, under a window of 70h or more
constexpr Attribute kDimOverDark = 0x70;   // black on light grey
constexpr Attribute kShadow = 0x07;
constexpr Byte kErrorLineLength = 127;

// A cell is two bytes, character first and attribute second: row 1, column 2 starts at byte (80 +
// 2) * 2 = 164.
Byte* Video(int row, int column) {
  return platform::display::VideoMemory(VideoSegment) + (row * 80 + column) * 2;
}

void SaveWholeScreen(WindowHandle handle) {
  SaveScreenRegion(platform::dos::MemoryBlock(handle), 0, 0, 24, 79);
}

void RestoreWholeScreen(WindowHandle handle) {
  RestoreScreenRegion(platform::dos::MemoryBlock(handle), 0, 0, 24, 79);
}

}  // namespace

WindowHandle OpenWindow(int left, int top, int right, int bottom, int divider1, int divider2, int divider3,
                        bool shadow, Byte entry) {
  // The table holds nine windows; a tenth gets no block and no place.
  if (WindowLevel >= kMaxWindows) return 0;
  // The level rises before the memory is asked for, so a window without a block still takes a
  // place.
  ++WindowLevel;
  WindowHandle handle = 0;
  AllocateBuffer(handle, kScreenImageBytes);
  WindowTable[WindowLevel - 1] = {left, top, right, bottom, handle};
  int width = right - left + 1;
  int height = bottom - top + 1;
  // Without a block the window is drawn all the same, but has no screen to give back.
  if (handle != 0) SaveWholeScreen(handle);
  // Dimming has to follow the save; otherwise the image would hold the dimmed colours and closing
  // would not bring back the real ones.
  if (WindowLevel > 1) {
    const WindowRecord& below = WindowTable[WindowLevel - 2];
    Attribute dim = Palette[entry & 0x0F] >= 0x70 ? kDimOverLight : kDimOverDark;
    PaintAttribute(below.left, below.top, below.right, below.bottom, dim);
  }
  // The box gets divider 0, that is none, because divider1 to divider3 are screen rows and are
  // drawn separately.
  DrawDoubleBox(top, left, width, height, 0, entry);
  for (int divider : {divider1, divider2, divider3}) {
    if (divider > 0) DrawDivider(divider, left, width, entry);
  }
  // A window over columns 3..74 and rows 10..14 shades column 75 in rows 11..15 and row 15 from
  // column 5 to 75.
  if (shadow) {
    PaintAttribute(right + 1, top + 1, right + 1, bottom + 1, kShadow);
    PaintAttribute(left + 2, bottom + 1, right + 1, bottom + 1, kShadow);
  }
  return handle;
}

WindowHandle OpenPopup(int left, int top, int right, int bottom, int divider1, int divider2, int divider3,
                       bool shadow) {
  return OpenWindow(left, top, right, bottom, divider1, divider2, divider3, shadow, kPopupEntry);
}

void CloseWindow(WindowHandle& handle) {
  if (handle != 0) {
    RestoreWholeScreen(handle);
    FreeBuffer(handle);
  }
  // Only the window on top is closed; a handle of a refused tenth window names none.
  if (WindowLevel > 0 && WindowTable[WindowLevel - 1].handle == handle) --WindowLevel;
  // Cleared last, because the comparison above needs the old value.
  handle = 0;
}

void PaintAttribute(int left, int top, int right, int bottom, Attribute attribute) {
  // What lies beyond the screen (a shadow at its edge) is left out.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, 79);
  bottom = std::min(bottom, 24);
  // A strip wholly off the screen has become an empty range by now, such as columns 80..79.
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) Video(row, column)[1] = attribute;
  }
}

// The order here is top, left, bottom, right, unlike PaintAttribute. Nothing is clipped, and the
// buffer must hold all rows: 25 * 160 = 4000 bytes for a full screen.
void SaveScreenRegion(Byte* buffer, int top, int left, int bottom, int right) {
  if (right < left) return;
  std::size_t rowBytes = static_cast<std::size_t>(right - left + 1) * 2;
  for (int row = top; row <= bottom; ++row, buffer += rowBytes) std::memcpy(buffer, Video(row, left), rowBytes);
}

void RestoreScreenRegion(const Byte* buffer, int top, int left, int bottom, int right) {
  // With right < left the byte count could turn into a huge unsigned number.
  if (right < left) return;
  std::size_t rowBytes = static_cast<std::size_t>(right - left + 1) * 2;
  for (int row = top; row <= bottom; ++row, buffer += rowBytes) std::memcpy(Video(row, left), buffer, rowBytes);
}

void AllocateBuffer(WindowHandle& handle, Word size) {
  // Rounds up to whole 16-byte paragraphs: 4000 bytes take 250, 4001 take 251.
  Word paragraphs = static_cast<Word>((size + 15) / 16);
  Word segment = 0;
  if (platform::dos::AllocateMemory(paragraphs, segment) != platform::dos::kOk) {
    handle = 0;
    Err_Handler();
    return;
  }
  handle = segment;
}

void FreeBuffer(WindowHandle handle) {
  if (platform::dos::FreeMemory(handle) != platform::dos::kOk) Err_Handler();
}

void Err_Handler() {
  platform::display::ConsoleWrite("Executing Err_Handler");
  platform::keyboard::DosBufferedInput(kErrorLineLength);
}

}  // namespace toolbox
