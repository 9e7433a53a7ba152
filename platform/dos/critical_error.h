// The DOS critical-error interface (INT 24h). When a DOS service of the layer meets a hardware-level
// host error (read-only file system, device or medium gone, I/O error, a network file system that is
// gone) and a handler is installed, the layer calls it with the registers DOS would pass, repeats the
// operation when it answers 1 (retry), and otherwise fails the operation with its DOS error code.
// A handler that gives up does not return (it ends the program).
#pragma once
#include "platform/types.h"

namespace platform::dos {

struct CriticalErrorCall {
  Word ax;             // AH bit 7: not a disk; bit 0: write. AL: drive number (0 = A, 2 = C)
  Word di;             // low byte: error code 0..15 (higher codes are possible)
  const Byte* device;  // BP:SI, the device header: attribute word at 4, name (8, blank padded) at 0Ah
};

using CriticalErrorHandlerFn = Byte (*)(const CriticalErrorCall&);

// INT 21h function 25h for vector 24h. nullptr takes the handler out.
void SetCriticalErrorVector(CriticalErrorHandlerFn handler);

}  // namespace platform::dos
