// For a console other than the terminal (the tests' headless console): the program starts on it.
#pragma once
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace platform::process {

// What StartProgram does, on the given console: the command tail is built from the arguments.
void StartProgramOn(console::Backend& console, const std::vector<std::string>& arguments);

}  // namespace platform::process
