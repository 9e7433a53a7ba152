#include "tools/command/command_line.h"

namespace command {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes one word from the front of `rest`: up to a blank, a tab or a '>' outside quotes; the quotes
// themselves are dropped. Empty when none is left.
std::optional<std::string> TakeWord(std::string_view& rest) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (rest.empty() || rest.front() == '>') return std::nullopt;
  std::string word;
  bool quoted = false;
  while (!rest.empty()) {
    char c = rest.front();
    if (!quoted && (IsBlank(c) || c == '>')) break;
    rest.remove_prefix(1);
    if (c == '"') {
      quoted = !quoted;
    } else {
      word.push_back(c);
    }
  }
  return word;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
  CommandLine result;
  bool first = true;
  while (true) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) break;
    if (line.front() == '>') {
      line.remove_prefix(1);
      std::optional<std::string> target = TakeWord(line);
      if (!target || target->empty() || result.redirection) result.valid = false;
      if (!target) break;
      result.redirection = std::move(*target);
      continue;
    }
    std::string word = *TakeWord(line);
    if (first) {
      result.command = std::move(word);
      first = false;
    } else {
      result.parameters.push_back(std::move(word));
    }
  }
  return result;
}

}  // namespace command
