// Inside the terminal console: keys from standard input, decoded as a terminal sends them.
#pragma once
#include "platform/types.h"

namespace platform::input {

// Input decoded with the tty's erase character; forgets every key and input state.
void Start(Byte erase);
// As console::Backend::KeyReady. At the end of the input the hang-up handler runs, or the program ends
// with exit code 1.
bool KeyReady(bool wait);
KeyPress TakeKey();
// Only a terminal has type-ahead; the bytes of other input are the script itself.
void DropTypeAhead();

}  // namespace platform::input
