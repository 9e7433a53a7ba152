// How the DOS services of the layer meet critical errors: a failing host operation whose status is
// one of DOS's critical-error statuses (19..34, the handler's error code being the status less 19)
// goes to the handler installed with SetCriticalErrorVector, and is repeated while it answers retry.
// Without a handler the status comes back as it is.
#pragma once
#include "platform/types.h"

namespace platform::dos {

// Whether a status is of the hardware kind that DOS hands to the critical-error handler.
bool IsCritical(Status status);

// Calls the installed handler for a critical `status` met on `drive` (0 = A, 2 = C); true when the
// handler asks for a retry. False at once for any other status or when no handler is installed.
bool RetryAfterCriticalError(Status status, Byte drive, bool writing);

// Runs `operation` (returning a DOS status) until it succeeds, fails with a non-critical status,
// or the handler does not ask for a retry. `writing` tells the handler the kind of the operation
// when the status itself does not (a write fault is always a write, a read fault a read).
template <class F>
Status WithCriticalErrors(Byte drive, bool writing, F&& operation) {
  for (;;) {
    const Status status = operation();
    if (!RetryAfterCriticalError(status, drive, writing)) return status;
  }
}

}  // namespace platform::dos
