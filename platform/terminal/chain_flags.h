// Inside the terminal console: what the terminal shows, shared along the chain of programs.
#pragma once
#include "platform/types.h"

namespace platform::terminal {

// What the terminal shows, kept by every program of a chain in one byte that they share with its head
// (a memory file handed down), so that whichever ends the chain gives the right things back.
// Signal-safe.
class ChainFlags {
 public:
  static constexpr Byte kScreenTaken = 1;     // the programs' screen and modes are on the terminal
  static constexpr Byte kCursorShapeSet = 2;  // the cursor has a shape of the programs' choosing

  Byte Get();
  void Set(Byte flags);
  // The chain's byte, handed down in `descriptor` (made close-on-exec).
  void Join(int descriptor);
  // The descriptor of the shared byte, made now when there is none yet; -1 when none can be made.
  int Share();

 private:
  Byte flags_ = 0;
  int shared_ = -1;
};

}  // namespace platform::terminal
