// The diff renderer: from what the terminal shows and the new screen to the bytes that bring the
// terminal up to date. Pure: the terminal's capabilities come in as values. Every capability goes
// through terminfo's tputs, which turns its padding ($<5>) into what the terminal needs, never text.
#pragma once
#include <bitset>
#include <string>

#include "platform/screen_image.h"

namespace platform::display {

// What the terminal can do, as terminfo describes it (strings with parameters in terminfo's form).
struct TerminalCaps {
  int height = kScreenRows;  // the terminal's size; cells outside it are not drawn
  int width = kScreenColumns;
  int colours = 0;
  bool monochrome = false;  // video mode 7
  enum class Glyphs { Unicode, LineDrawing, Ascii } glyphs = Glyphs::Ascii;
  std::string moveCursor;        // cup
  std::string resetAttributes;   // sgr0
  std::string setForeground;     // setaf
  std::string setBackground;     // setab
  std::string bold, blink, underline, reverse;  // bold blink smul rev
  std::string enterLineDrawing, exitLineDrawing, lineDrawingMap;  // smacs rmacs acsc
  std::string hideCursor, showCursor;  // civis cnorm
  std::string cursorStyle;        // Ss (DECSCUSR)
  std::string resetCursorStyle;   // Se
  std::string clearToLineEnd, clearToScreenEnd, clearScreen;  // el ed clear
};

enum class CursorShape : Byte { Default, Underline, Block };

// What the terminal shows. Cells not in `known` show the terminal's own content; their entry in
// `shown.cells` is what video memory held when the program began, so a cell is drawn only once the
// program has changed it.
struct TerminalView {
  ScreenImage shown;
  std::bitset<kScreenCells> known;
  bool cursorVisible = true;
  bool cursorPlaced = true;  // the terminal's cursor stands at shown.cursorRow/cursorColumn
  CursorShape shape = CursorShape::Default;
  // Send every known cell again, and blank whatever the terminal has outside the 80 x 25 area (it was
  // resized); with clear, blank the whole terminal first (it was the shell's for a while).
  bool redraw = false;
  bool clear = false;
};

// The bytes that make the terminal show `next`, and the view updated to match.
std::string RenderChanges(TerminalView& view, const ScreenImage& next, const TerminalCaps& caps);

// Appends a capability's bytes, its padding done as terminfo says (tputs); with parameters, tiparm's.
void AppendCapability(std::string& out, const std::string& capability);
void AppendCapability(std::string& out, const std::string& capability, int p1, int p2 = 0);

// The shape a cursor type gives: the lower half of the character cell or less is an underline.
CursorShape ShapeForCursorType(Word type, bool monochrome);

}  // namespace platform::display
