// The DOS command tail built from a program's arguments, and a C start-up's split of it. Pure.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr std::size_t kCommandTailMax = 127;

// A blank, then the arguments joined by single blanks; empty without arguments; cut at 127 characters.
std::string BuildCommandTail(const std::vector<std::string>& arguments);
// The words of the tail, split at blanks and tabs.
std::vector<std::string> SplitCommandTail(std::string_view tail);

}  // namespace platform
