/*
 * Edits one answer in place in the shared FieldBuffer. EditField builds the key sets, then loops:
 * NextKey waits for a key in one of them and ApplyKey changes the buffer, the screen and
 * FieldPosition, until an end key comes. TidyBuffer then settles what the caller reads back.
 * ShowField picks its colour from LastKey, so a call before or after the edit paints the resting
 * colour.
 */
#include "signon/field_editor.h"

#include <string>

#include "platform/ascii.h"
#include "toolbox/screen/keyboard_input.h"
#include "toolbox/screen/screen_output.h"

namespace signon {

using namespace toolbox;

FieldText FieldBuffer;
Word LastKey = 0;
Word FieldPosition = 1;
bool FieldFull = false;
CharSet EndKeys;
CharSet EditKeys;
CharSet AcceptedKeys;

namespace {

constexpr Byte kRestingEntry = 4;
constexpr Byte kEditingEntry = 14;

// Rebuilt for each edit, because the sets are shared and a name field also takes blank, comma and
// full stop.
void BuildKeySets(bool idOnly) {
  EndKeys = CharSet{kEnterKey, kEscKey, kF3Key};
  EditKeys = CharSet{kBackspaceKey, kCursorLeftKey, kCursorRightKey};
  AcceptedKeys = CharSet{};
  AcceptedKeys.AddRange('0', '9').AddRange('A', 'Z').AddRange('a', 'z');
  if (!idOnly) AcceptedKeys.Add(' ').Add(',').Add('.');
}

bool Wanted(KeyCode key) {
  return EndKeys.Contains(key) || EditKeys.Contains(key) || AcceptedKeys.Contains(key);
}

// One cell of the field, in the editing colour.
void WriteCell(int row, int column, std::size_t position, char character) {
  WriteAtColour(row, column + static_cast<int>(position) - 1, std::string_view(&character, 1),
                kEditingEntry);
}

KeyCode NextKey(int row, int column) {
  KeyCode key;
  do {
    // Set again before each read, since painting cells and moving FieldPosition do not place the
    // cursor.
    SetCursorPos(row, column + FieldPosition - 1);
    key = ReadKey();
  } while (!Wanted(key));
  return key;
}

void TypeCharacter(int row, int column, int width, KeyCode key) {
  // This also holds when the cursor has come back: "ABC", three times left, then X leaves just
  // "X".
  if (FieldPosition == 1) {
    // The first character typed at the start replaces whatever the field held.
    FieldBuffer.Blank(1, FieldBuffer.cells.size());
    ShowField(row, column, width);
  }
  // Letters are stored in upper case, so a typed y matches the dialogue's test for 'Y'.
  char character = static_cast<char>(platform::AsciiUpper(key));
  FieldBuffer[FieldPosition] = character;
  WriteCell(row, column, FieldPosition, character);
  if (FieldPosition < width)
    ++FieldPosition;
  else
    FieldFull = true;
}

void ApplyKey(int row, int column, int width, KeyCode key) {
  if (AcceptedKeys.Contains(key)) {
    TypeCharacter(row, column, width, key);
  } else if (key == kBackspaceKey) {
    // With "ABC" and the cursor on cell 4, cells 4 and 3 are blanked and the cursor moves to 3,
    // leaving "AB".
    if (FieldPosition > 1) {
      FieldBuffer[FieldPosition] = ' ';
      WriteCell(row, column, FieldPosition, ' ');
      FieldBuffer[FieldPosition - 1] = ' ';
      WriteCell(row, column, FieldPosition - 1, ' ');
    }
    FieldFull = false;
    if (FieldPosition > 1) --FieldPosition;
  } else if (key == kCursorLeftKey) {
    if (width > 1) FieldFull = false;
    if (FieldPosition > 1) --FieldPosition;
  } else if (key == kCursorRightKey) {
    if (FieldPosition < width) ++FieldPosition;
  }
}

// Whatever ended the edit: text from the cursor on is dropped, and a field that starts with a blank
// is emptied; a field left untouched keeps the caller's starting text.
void TidyBuffer(int width) {
  std::size_t last = static_cast<std::size_t>(width);
  if (FieldPosition == 1 && !FieldFull) return;
  // "ABC" with the cursor moved back onto the C ends as "AB". A full field is exempt, because its
  // cursor stands on the last character typed.
  if (FieldBuffer[1] == ' ')
    FieldBuffer.Blank(1, last);
  else if (!FieldFull)
    FieldBuffer.Blank(FieldPosition, last);
}

}  // namespace

void ShowField(int row, int column, int width) {
  std::size_t cells = static_cast<std::size_t>(width);
  std::string text(cells, '.');
  // A zero byte is what the buffer holds before its first use, so it counts as empty too.
  if (FieldBuffer[1] != ' ' && FieldBuffer[1] != '\0') text = FieldBuffer.Span(1, cells);
  WriteAtColour(row, column, text, LastKey == kEditing ? kEditingEntry : kRestingEntry);
}

void EditField(int row, int column, int width, bool idOnly) {
  BuildKeySets(idOnly);
  // Must precede ShowField, which takes the editing colour from it.
  LastKey = kEditing;
  FieldPosition = 1;
  FieldFull = false;
  ShowField(row, column, width);
  KeyCode key;
  do {
    key = NextKey(row, column);
    // The end key passes through here as well, but matches no branch and changes nothing.
    ApplyKey(row, column, width, key);
  } while (!EndKeys.Contains(key));
  LastKey = key;
  TidyBuffer(width);
}

}  // namespace signon
