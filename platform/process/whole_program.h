// The program's own file read in whole at its start.
#pragma once

namespace platform::process {

void ReadInWholeProgram();

}  // namespace platform::process
