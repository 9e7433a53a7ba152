// One command line as our command.com reads it: the command word, its parameters and an output
// redirection. Blanks and tabs separate words, double quotes keep blanks inside a word, and '>' is
// the only character with a meaning of its own; every other character is part of a name.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

struct CommandLine {
  std::string command;
  std::vector<std::string> parameters;
  std::optional<std::string> redirection;  // the target of "> target"
  bool valid = true;                       // false when '>' has no target
};

CommandLine ParseCommandLine(std::string_view line);

}  // namespace command
