// Inside the layer: the headless console's side of the console (console.h) and of the session.
#pragma once
#include "platform/headless.h"
#include "platform/key_decoder.h"

namespace platform::headless::internal {

bool Active();
// With wait and no scripted key left, the run ends with InputExhausted. Without wait and no key, one
// tick of the console's clock passes.
bool KeyReady(bool wait);
DecodedKey TakeKey();
void DropTypeAhead();
void Bell();
// The console's own clock: ticks pass only while the program idles.
Word Ticks();
void PassTick();
[[noreturn]] void End(const Outcome& outcome);

}  // namespace platform::headless::internal
