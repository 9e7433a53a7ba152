#include "platform/dos/unlink.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/host.h"

namespace platform::dos {

int UnlinkOnceClosed(int at, const char* name) {
  // Waits that double from a millisecond, a second in all.
  for (long wait = 1;; wait *= 2) {
    if (host::RemoveAt(at, name) == 0) return 0;
    if (errno != EBUSY || wait > 512) return -1;
    const struct timespec pause {0, wait * 1'000'000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace platform::dos
