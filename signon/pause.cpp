#include "signon/pause.h"

#include "platform/timer/timer.h"

using platform::Word;

namespace signon {

void PauseTicks(Word ticks) {
  Word start = platform::timer::BiosTickCount();
  // Sleeps tick by tick instead of polling the count.
  while (static_cast<Word>(platform::timer::BiosTickCount() - start) < ticks)
    platform::timer::WaitForNextTick();
}

void PauseSeconds(Word n) { PauseTicks(static_cast<Word>(kTicksPerSecond * n)); }

}  // namespace signon
