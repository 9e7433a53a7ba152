// Inside the layer: the host side of finding and starting programs, shared by the program start and
// the command processor.
#pragma once
#include <string>

#include "platform/types.h"

namespace platform {

// The DOS error code of a failed program start, from the host's errno.
Status ExecFailure(int error);

// The host path of a DOS name (which may hold backslashes) inside a host directory of PATH, each
// component found case-blind as everywhere else.
std::string ProgramInDirectory(const std::string& hostDirectory, const std::string& dosName);

}  // namespace platform
