// The program's own file read in whole at its start.
#pragma once

namespace platform {

void ReadInWholeProgram();

}  // namespace platform
