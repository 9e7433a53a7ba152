// The launcher's DOS critical-error handler: a box headed "ERROR" that offers Abort or Retry.
#pragma once
#include "platform/dos/critical_error.h"

namespace toolbox {

// The answer that asks DOS to repeat the failing operation.
constexpr platform::Byte kRetry = 1;

// Makes CriticalErrorHandler the program's critical-error handler (vector 24h); the vector found is not kept.
void InstallCriticalErrorHandler();
// Shows the box over whatever is on the screen, waits for A or R and puts the screen back. Returns
// kRetry on R; on A it does not return but resumes at AbortPoint.
platform::Byte CriticalErrorHandler(const platform::dos::CriticalErrorCall& call);

}  // namespace toolbox
