#include "toolbox/screen/keyboard_input.h"

#include "platform/ascii.h"
#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "toolbox/screen/key_mapping.h"

namespace toolbox {

KeyCode ReadKey() {
  KeyWord word = platform::BiosReadKey();
  // Ctrl is sampled now, after the key was taken, not when it was pressed.
  bool ctrl = (platform::BiosShiftFlags() & platform::kCtrlShiftFlag) != 0;
  return MapKey(word, ctrl);
}

void FlushKeyboard() {
  while (platform::DosInputStatus()) platform::DosReadNoEcho();
}

void FlushKeyboardAtStart() {
  if (!platform::Environment("DONTCLRKEYBUF")) FlushKeyboard();
}

void ConsoleOut(Byte character) {
  if (character != 0xFF) platform::DosDirectOutput(character);
}

Byte UpCaseChar(Byte character) {
  return platform::AsciiUpper(character);
}

}  // namespace toolbox
