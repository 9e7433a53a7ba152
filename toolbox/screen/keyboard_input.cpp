/*
 * Reads, discards and writes single characters through the BIOS and DOS keyboard calls. ReadKey
 * combines the key word with the Ctrl state and leaves the code to MapKey.
 */
#include "toolbox/screen/keyboard_input.h"

#include "platform/ascii.h"
#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "toolbox/screen/key_mapping.h"

using platform::Byte;
using platform::KeyCode;
using platform::KeyWord;

namespace keyboard = platform::keyboard;

namespace toolbox {

KeyCode ReadKey() {
  KeyWord word = keyboard::BiosReadKey();
  // Ctrl is sampled now, after the key was taken, not when it was pressed.
  bool ctrl = (keyboard::BiosShiftFlags() & keyboard::kCtrlShiftFlag) != 0;
  return MapKey(word, ctrl);
}

// The status is asked before each read, so the loop stops at an empty buffer instead of waiting
// for a key.
void FlushKeyboard() {
  while (keyboard::DosInputStatus()) keyboard::DosReadNoEcho();
}

void FlushKeyboardAtStart() {
  if (!platform::process::Environment("DONTCLRKEYBUF")) FlushKeyboard();
}

void ConsoleOut(Byte character) {
  if (character != 0xFF) keyboard::DosDirectOutput(character);
}

Byte UpCaseChar(Byte character) {
  return platform::AsciiUpper(character);
}

}  // namespace toolbox
