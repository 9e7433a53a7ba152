// The diff renderer: from what the terminal shows and the new screen to the bytes that bring the
// terminal up to date. Pure: the terminal's capabilities come in as values.
#pragma once
#include <bitset>
#include <string>

#include "platform/console/screen_image.h"

namespace platform {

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
  bool redraw = false;  // send every known cell again (the terminal was resized)
};

// The bytes that make the terminal show `next`, and the view updated to match.
std::string RenderChanges(TerminalView& view, const ScreenImage& next, const TerminalCaps& caps);

// The shape a cursor type gives: the lower half of the character cell or less is an underline.
CursorShape ShapeForCursorType(Word type, bool monochrome);

}  // namespace platform
