#include "signon/field_editor.h"

#include <string>

#include "platform/ascii.h"
#include "platform/runtime/charset.h"
#include "toolbox/screen/key_mapping.h"
#include "toolbox/screen/keyboard_input.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;
using platform::KeyCode;
using platform::Word;

using platform::runtime::CharSet;

namespace signon {

using namespace toolbox;

FieldText FieldBuffer;
Word LastKey = 0;

namespace {

constexpr Byte kRestingEntry = 4;
constexpr Byte kEditingEntry = 14;

// The cell the next character goes to, 1..width; the cursor stands on it.
Word FieldPosition = 1;
// A character went into the last cell; the cursor stays there.
bool FieldFull = false;

const CharSet kEndKeys{kEnterKey, kEscKey, kF3Key};
const CharSet kEditKeys{kBackspaceKey, kCursorLeftKey, kCursorRightKey};
// The characters an ID field takes, and those every other field takes.
const CharSet kIdKeys = CharSet{}.AddRange('0', '9').AddRange('A', 'Z').AddRange('a', 'z');
const CharSet kTextKeys = CharSet(kIdKeys).Add(' ').Add(',').Add('.');

const CharSet& AcceptedKeys(bool idOnly) { return idOnly ? kIdKeys : kTextKeys; }

bool Wanted(KeyCode key, bool idOnly) {
  return kEndKeys.Contains(key) || kEditKeys.Contains(key) || AcceptedKeys(idOnly).Contains(key);
}

// One cell of the field, in the editing colour.
void WriteCell(int row, int column, std::size_t position, char character) {
  WriteAtColour(row, column + static_cast<int>(position) - 1, std::string_view(&character, 1),
                kEditingEntry);
}

KeyCode NextKey(int row, int column, bool idOnly) {
  KeyCode key;
  do {
    SetCursorPos(row, column + FieldPosition - 1);
    key = ReadKey();
  } while (!Wanted(key, idOnly));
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

void ApplyKey(int row, int column, int width, bool idOnly, KeyCode key) {
  if (AcceptedKeys(idOnly).Contains(key)) {
    TypeCharacter(row, column, width, key);
  } else if (key == kBackspaceKey) {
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
  LastKey = kEditing;
  FieldPosition = 1;
  FieldFull = false;
  ShowField(row, column, width);
  KeyCode key;
  do {
    key = NextKey(row, column, idOnly);
    ApplyKey(row, column, width, idOnly, key);
  } while (!kEndKeys.Contains(key));
  LastKey = key;
  TidyBuffer(width);
}

}  // namespace signon
