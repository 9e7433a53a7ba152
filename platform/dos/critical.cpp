#include "platform/dos/critical.h"

#include "platform/dos/critical_error.h"
#include "platform/dos/dos.h"

namespace platform::dos {
namespace {

CriticalErrorHandlerFn installedHandler = nullptr;  // the INT 24h vector

// The header of the block device that stands for every drive: attribute word 0 (a block device,
// bit 15 clear) at offset 4, one unit in the name field at offset 0Ah.
constexpr Byte kDiskDeviceHeader[18] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};

constexpr Status kFirstCritical = kWriteProtected;  // error code 0
constexpr Status kLastCritical = 34;                // error code 15, invalid disk change

// AH bits 3 and 4: the handler may answer fail or retry (not ignore).
constexpr Byte kFailAndRetryAllowed = 0x18;

}  // namespace

void SetCriticalErrorVector(CriticalErrorHandlerFn handler) { installedHandler = handler; }

bool IsCritical(Status status) { return status >= kFirstCritical && status <= kLastCritical; }

bool RetryAfterCriticalError(Status status, Byte drive, bool writing) {
  if (installedHandler == nullptr || !IsCritical(status)) return false;
  if (status == kWriteFault || status == kWriteProtected) writing = true;
  if (status == kReadFault) writing = false;
  const Byte ah = static_cast<Byte>(kFailAndRetryAllowed | (writing ? 1 : 0));
  const CriticalErrorCall call{static_cast<Word>(ah << 8 | drive), static_cast<Word>(status - kFirstCritical),
                               kDiskDeviceHeader};
  return installedHandler(call) == 1;
}

}  // namespace platform::dos
