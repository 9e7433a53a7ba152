#include "toolbox/criterr/abort_point.h"

#include "platform/process/process.h"

namespace toolbox {

AbortAction AbortPoint = nullptr;

void SetAbortPoint(AbortAction resume) { AbortPoint = resume; }

void ResumeAtAbortPoint() {
  if (AbortPoint != nullptr) AbortPoint();
  // An abort point ends the program; should it come back, DOS must still not see the service go on.
  platform::process::DosExit(0);
}

}  // namespace toolbox
