// Popup windows: a frame that saves the whole screen in a DOS memory block first, dims the window
// below and may cast a shadow; closing puts the saved screen back and frees the block.
#pragma once
#include <array>

#include "platform/types.h"

namespace toolbox {

// The segment of the DOS block that holds a window's saved screen; 0 when there is none.
using WindowHandle = platform::Word;

struct WindowRecord {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  WindowHandle handle = 0;
};

constexpr int kMaxWindows = 9;
// Bytes of one saved 80 x 25 screen.
constexpr platform::Word kScreenImageBytes = 4000;

// How many popup windows are open (0..9).
extern platform::Word WindowLevel;
// The open windows, level 1 at index 0.
extern std::array<WindowRecord, kMaxWindows> WindowTable;

// Opens a window over columns left..right and rows top..bottom (inclusive) in Palette entry `entry`,
// with dividers at the given absolute rows (0 or less for none). A tenth window is refused: nothing
// changes and the handle is 0. When DOS refuses the memory the window is drawn without a saved screen.
WindowHandle OpenWindow(int left, int top, int right, int bottom, int divider1, int divider2, int divider3,
                        bool shadow, platform::Byte entry);
// OpenWindow in Palette entry 2.
WindowHandle OpenPopup(int left, int top, int right, int bottom, int divider1, int divider2, int divider3,
                       bool shadow);
// Closes the window on top: puts its saved screen back, frees its block, sets the handle to 0.
void CloseWindow(WindowHandle& handle);

// Sets the attribute byte of every cell of the rectangle; characters stay. Empty ranges do nothing.
void PaintAttribute(int left, int top, int right, int bottom, platform::Attribute attribute);
// Copy a rectangle between video memory and a buffer, rows packed one after the other.
void SaveScreenRegion(platform::Byte* buffer, int top, int left, int bottom, int right);
void RestoreScreenRegion(const platform::Byte* buffer, int top, int left, int bottom, int right);

// A DOS block of at least size bytes; on failure the handle is 0 and Err_Handler runs.
void AllocateBuffer(WindowHandle& handle, platform::Word size);
// Gives the block back; when DOS refuses, Err_Handler runs.
void FreeBuffer(WindowHandle handle);
// Writes "Executing Err_Handler" at the cursor and waits for Enter.
void Err_Handler();

}  // namespace toolbox
