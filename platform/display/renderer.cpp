/*
 * Compares the new screen with the record of what the terminal shows and builds one string of
 * bytes that covers the difference. RenderChanges picks the cells to send and passes them to a
 * FrameWriter, which adds cursor moves, attributes and character set switches as they become
 * necessary; the cursor's place, shape and visibility follow after the cells. The view is updated
 * while the string is built, so the caller must send the whole string, in order, or the record and
 * the terminal drift apart. Capabilities pass through one shared output pointer, so two renderings
 * must not run at the same time.
 */
#include "platform/display/renderer.h"

#include <term.h>

#include <algorithm>

#include "platform/display/colour_map.h"
#include "platform/display/cp437.h"

namespace platform::display {

namespace {

// DECSCUSR shapes: blinking block and blinking underline, as the adapter's cursor blinks.
constexpr int kBlockStyle = 1;
constexpr int kUnderlineStyle = 3;

// Set just for the length of one tputs call in AppendPadded and null otherwise.
std::string* sink = nullptr;  // where tputs' characters go; tputs takes no context of its own

int PutCharacter(int c) {
  sink->push_back(static_cast<char>(c));
  return c;
}

// The 1 tells tputs that one line is affected, the factor for padding that grows with the number
// of lines.
void AppendPadded(std::string& out, const char* text) {
  sink = &out;
  tputs(text, 1, PutCharacter);
  sink = nullptr;
}

// UTF-8: the lead byte carries the length and the top bits, each following byte six more. U+2500
// becomes E2 94 80.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The map is a run of pairs, the VT100 letter and then the byte this terminal wants for it. The i
// + 1 bound ignores an unpaired last character; 0 means the terminal lacks the letter.
char LineDrawingCharacter(const TerminalCaps& caps, char vt100) {
  for (std::size_t i = 0; i + 1 < caps.lineDrawingMap.size(); i += 2) {
    if (caps.lineDrawingMap[i] == vt100) return caps.lineDrawingMap[i + 1];
  }
  return 0;
}

// One frame's output: keeps track of the terminal's attributes, character set and cursor while
// cells are written, so that each is sent only when it changes.
class FrameWriter {
 public:
  explicit FrameWriter(const TerminalCaps& caps) : caps_(caps) {}

  // Writing a character moves the terminal's cursor one column on, so a run of neighbouring cells
  // costs one cursor move. The first cell of a frame gets a move because row_ starts at -1.
  void Cell(int row, int column, Byte character, Attribute attribute) {
    if (row != row_ || column != column_) AppendCapability(out_, caps_.moveCursor, row, column);
    // Neighbouring cells mostly share their attribute.
    if (attribute != lastAttribute_) cellStyle_ = StyleFor(attribute, caps_.monochrome, caps_.colours);
    lastAttribute_ = attribute;
    // Work on a copy: the cached style must keep its invisible flag for the next cell with the
    // same attribute.
    CellStyle style = cellStyle_;
    if (style.invisible) {
      character = ' ';
      style = CellStyle{};
    }
    SetStyle(style);
    Glyph(character);
    row_ = row;
    column_ = column + 1;
    // At the right margin the terminal's next position depends on its wrap rules; place it anew.
    if (column_ >= caps_.width) row_ = -1;
  }

  // Back to plain attributes and the normal character set.
  void EndCells() {
    LeaveLineDrawing();
    if (!(style_ == CellStyle{})) AppendCapability(out_, caps_.resetAttributes);
    style_ = CellStyle{};
  }

  bool At(int row, int column) const { return row == row_ && column == column_; }
  std::string& Out() { return out_; }

 private:
  void SetStyle(const CellStyle& style) {
    if (style == style_) return;
    // On many terminals resetting the attributes also ends the alternate character set. Leaving it
    // first keeps lineDrawing_ true to the terminal.
    LeaveLineDrawing();
    // There are no capabilities here for switching off a single attribute, so each change starts
    // from plain and adds what the new style has.
    AppendCapability(out_, caps_.resetAttributes);
    if (style.foreground >= 0) AppendCapability(out_, caps_.setForeground, style.foreground);
    if (style.background >= 0) AppendCapability(out_, caps_.setBackground, style.background);
    if (style.bold) AppendCapability(out_, caps_.bold);
    if (style.blink) AppendCapability(out_, caps_.blink);
    if (style.underline) AppendCapability(out_, caps_.underline);
    if (style.reverse) AppendCapability(out_, caps_.reverse);
    style_ = style;
  }

  void Glyph(Byte character) {
    switch (caps_.glyphs) {
      case TerminalCaps::Glyphs::Unicode:
        AppendUtf8(out_, character == 0 ? U' ' : Cp437ToUnicode(character));
        return;
      case TerminalCaps::Glyphs::LineDrawing:
        if (const char vt100 = Cp437ToAcs(character); vt100 != 0) {
          if (const char mapped = LineDrawingCharacter(caps_, vt100); mapped != 0) {
            if (!lineDrawing_) AppendCapability(out_, caps_.enterLineDrawing);
            lineDrawing_ = true;
            out_ += mapped;
            return;
          }
        }
        LeaveLineDrawing();
        out_ += Cp437ToAscii(character);
        return;
      case TerminalCaps::Glyphs::Ascii:
        out_ += Cp437ToAscii(character);
        return;
    }
  }

  void LeaveLineDrawing() {
    if (lineDrawing_) AppendCapability(out_, caps_.exitLineDrawing);
    lineDrawing_ = false;
  }

  // Held by reference, so the capabilities must outlive the writer.
  const TerminalCaps& caps_;
  std::string out_;
  CellStyle style_;  // the terminal's attributes: plain at the start of every frame
  // An int, so that -1 can differ from every attribute byte and the first cell works out its
  // style.
  int lastAttribute_ = -1;
  CellStyle cellStyle_;
  bool lineDrawing_ = false;
  int row_ = -1;  // where the terminal's cursor stands; -1 unknown
  int column_ = -1;
};

// The cursor can be off by its type, parked outside the 80 x 25 screen, or beyond the edge of a
// smaller terminal; RenderChanges hides it in all three cases.
bool CursorOnScreen(const ScreenImage& image, const TerminalCaps& caps) {
  return (image.cursorType & kCursorOffBit) == 0 && image.cursorRow < kScreenRows &&
         image.cursorColumn < kScreenColumns && image.cursorRow < caps.height &&
         image.cursorColumn < caps.width;
}

// What a larger terminal holds beyond the 80 x 25 area, in its default colours.
void BlankOutsideTheScreen(std::string& out, const TerminalCaps& caps) {
  // On a terminal of 132 x 50 this erases from column 80 in rows 0 to 24, and the step below
  // erases from row 25 to the end.
  if (caps.width > kScreenColumns && !caps.clearToLineEnd.empty()) {
    for (int row = 0; row < std::min(caps.height, kScreenRows); ++row) {
      AppendCapability(out, caps.moveCursor, row, kScreenColumns);
      AppendCapability(out, caps.clearToLineEnd);
    }
  }
  if (caps.height > kScreenRows && !caps.clearToScreenEnd.empty()) {
    AppendCapability(out, caps.moveCursor, kScreenRows, 0);
    AppendCapability(out, caps.clearToScreenEnd);
  }
}

}  // namespace

// An empty string stands for a capability the terminal lacks, and nothing is sent for it.
void AppendCapability(std::string& out, const std::string& capability) {
  if (!capability.empty()) AppendPadded(out, capability.c_str());
}

// tiparm's result lies in a buffer that its next call reuses, so it is copied out at once. A
// capability with one parameter ignores p2.
void AppendCapability(std::string& out, const std::string& capability, int p1, int p2) {
  if (capability.empty()) return;
  if (const char* text = tiparm(capability.c_str(), p1, p2); text != nullptr) AppendPadded(out, text);
}

CursorShape ShapeForCursorType(Word type, bool monochrome) {
  const int start = (type >> 8) & 0x1F;
  const int cellHeight = monochrome ? 14 : 8;
  return start >= cellHeight / 2 ? CursorShape::Underline : CursorShape::Block;
}

std::string RenderChanges(TerminalView& view, const ScreenImage& next, const TerminalCaps& caps) {
  FrameWriter writer(caps);
  const bool redraw = view.redraw || view.clear;
  bool drawn = false;
  if (redraw) {
    if (view.cursorVisible) AppendCapability(writer.Out(), caps.hideCursor);
    view.cursorVisible = false;
    drawn = true;
  }
  if (view.clear) AppendCapability(writer.Out(), caps.clearScreen);
  // Cells beyond a smaller terminal are neither sent nor recorded as shown, so changes to them are
  // still found once the terminal has grown.
  const int shownRows = std::min(caps.height, kScreenRows);
  const int shownColumns = std::min(caps.width, kScreenColumns);
  for (int row = 0; row < shownRows; ++row) {
    for (int column = 0; column < shownColumns; ++column) {
      const std::size_t cell = static_cast<std::size_t>(row * kScreenColumns + column);
      const Byte character = next.cells[2 * cell];
      const Attribute attribute = next.cells[2 * cell + 1];
      const bool same = view.shown.cells[2 * cell] == character && view.shown.cells[2 * cell + 1] == attribute;
      // An unchanged cell is sent again just when a redraw is due and the program has drawn it
      // before. Unchanged cells not in known are left alone even then.
      if (same && !(redraw && view.known[cell])) continue;
      // The cursor is hidden once, before the first cell written, so that it does not run visibly
      // across the screen.
      if (!drawn && view.cursorVisible) AppendCapability(writer.Out(), caps.hideCursor);
      if (!drawn) view.cursorVisible = false;
      drawn = true;
      writer.Cell(row, column, character, attribute);
      view.shown.cells[2 * cell] = character;
      view.shown.cells[2 * cell + 1] = attribute;
      view.known.set(cell);
    }
  }
  // Must come before the erasing below: many terminals fill erased areas with the current
  // background colour.
  writer.EndCells();
  std::string& out = writer.Out();
  if (view.redraw && !view.clear) BlankOutsideTheScreen(out, caps);
  view.redraw = false;
  view.clear = false;

  // Writing cells has moved the terminal's cursor, so its recorded place no longer holds, even if
  // the program's cursor stayed where it was.
  if (drawn) view.cursorPlaced = false;
  if (CursorOnScreen(next, caps)) {
    const bool moved = next.cursorRow != view.shown.cursorRow || next.cursorColumn != view.shown.cursorColumn;
    if ((moved || !view.cursorPlaced) && !writer.At(next.cursorRow, next.cursorColumn)) {
      AppendCapability(out, caps.moveCursor, next.cursorRow, next.cursorColumn);
    }
    view.shown.cursorRow = next.cursorRow;
    view.shown.cursorColumn = next.cursorColumn;
    view.cursorPlaced = true;
    // Until the program sets a cursor type, the terminal keeps its default cursor shape.
    const CursorShape shape =
        next.cursorTypeSet ? ShapeForCursorType(next.cursorType, caps.monochrome) : CursorShape::Default;
    if (shape != view.shape && !caps.cursorStyle.empty()) {
      if (shape == CursorShape::Default) {
        AppendCapability(out, caps.resetCursorStyle);
      } else {
        AppendCapability(out, caps.cursorStyle, shape == CursorShape::Block ? kBlockStyle : kUnderlineStyle);
      }
      view.shape = shape;
    }
    // Shown after the move and the shape change, so the cursor does not appear at its old place
    // first.
    if (!view.cursorVisible) AppendCapability(out, caps.showCursor);
    view.cursorVisible = true;
  } else if (view.cursorVisible) {
    AppendCapability(out, caps.hideCursor);
    view.cursorVisible = false;
  }
  view.shown.cursorType = next.cursorType;
  view.shown.cursorTypeSet = next.cursorTypeSet;
  // out is a reference to the writer's string, so without the move the return would copy it.
  return std::move(out);
}

}  // namespace platform::display
