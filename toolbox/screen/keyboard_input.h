// Keys, the type-ahead buffer, the bell and single-key answers.
#pragma once
#include "platform/types.h"

namespace toolbox {

// Waits for the next key and returns its key code (see MapKey); never returns without a key.
platform::KeyCode ReadKey();
// Discards everything typed ahead.
void FlushKeyboard();
// FlushKeyboard unless the environment variable DONTCLRKEYBUF is defined.
void FlushKeyboardAtStart();
// DOS direct console output; 7 sounds the bell. 255 is not written (it would ask DOS for input).
void ConsoleOut(platform::Byte character);
// 'a'..'z' to 'A'..'Z'; every other code unchanged.
platform::Byte UpCaseChar(platform::Byte character);

}  // namespace toolbox
