// The one translation of host errors (errno) into DOS error codes.
#pragma once
#include "platform/dos/dos.h"

namespace platform::dos {

// The DOS status for a host error met while reading (or looking up) or while writing. Errors of
// the hardware kind come back as DOS's critical-error statuses 19..31 (see critical.h).
Status DosErrorFromHost(int hostError, bool writing);

// The same for the host error now in errno, where a missing entry (ENOENT) means `notFound`: a
// directory that has gone on the way is "path not found".
Status LastHostError(bool writing, Status notFound = kFileNotFound);

}  // namespace platform::dos
