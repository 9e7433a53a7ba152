// Inside the layer: the console behind the BIOS and DOS keyboard services, either the terminal or the
// headless test console.
#pragma once
#include <optional>

#include "platform/key_decoder.h"

namespace platform::console {

// Terminal input decoded with the tty's erase character; forgets every key and input state.
void Start(Byte erase);
// True when a key is there to take. The screen is flushed first; with wait, waits until a key
// comes, otherwise idles for up to one timer tick when none is there.
bool KeyReady(bool wait);
// Takes the key KeyReady found.
DecodedKey TakeKey();
// Whether Ctrl was held with the last key taken.
bool LastKeyCtrl();
// The scan code DOS still owes after an extended key was read as 0.
std::optional<Byte>& OwedScanCode();
// Drops every key typed ahead at the terminal.
void DropTypeAhead();
void Bell();

}  // namespace platform::console
