// The DOS command tail built from a program's arguments, and a C start-up's split of it. Pure.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

// A blank, then the arguments joined by single blanks; empty without arguments. Never cut: DOS keeps
// at most 127 characters, but here a program is handed whatever its caller gave it, and each program
// decides what a tail longer than its own limit means.
std::string BuildCommandTail(const std::vector<std::string>& arguments);
// The words of the tail, split at blanks and tabs.
std::vector<std::string> SplitCommandTail(std::string_view tail);

}  // namespace platform::process
