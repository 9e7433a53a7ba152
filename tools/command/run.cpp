/*
 * Parses a line, opens its output, then runs the command whose name matches in any case and turns
 * its answer into exit code 0 or 1. Errors found before an Output exists go straight to standard
 * output.
 */
#include <strings.h>
#include <cstdio>

#include "tools/command/command_line.h"
#include "tools/command/commands.h"

namespace command {
namespace {

struct KnownCommand {
  const char* name;
  bool (*run)(const Parameters&, Output&);
};

constexpr KnownCommand kCommands[] = {
    {"MD", MakeDirectoryCommand}, {"MKDIR", MakeDirectoryCommand}, {"ATTRIB", AttribCommand},
    {"REN", RenameCommand},       {"RENAME", RenameCommand},       {"DEL", DeleteCommand},
    {"ERASE", DeleteCommand},
};

}  // namespace

bool OneParameter(const Parameters& parameters, Output& output) {
  if (parameters.size() == 1) return true;
  output.Line(parameters.empty() ? kRequiredParameterMissing : kTooManyParameters);
  return false;
}

int RunCommandLine(std::string_view line) {
  CommandLine parsed = ParseCommandLine(line);
  if (!parsed.valid) {
    std::puts("Syntax error");
    return 1;
  }
  // A redirection alone goes on: its target is created and receives the message for an unknown
  // command.
  if (parsed.command.empty() && !parsed.redirection) return 0;
  // Opened before the lookup, so an unknown command creates its target too.
  std::optional<Output> output = Output::Open(parsed.redirection);
  if (!output) {
    std::puts("File creation error");
    return 1;
  }
  for (const KnownCommand& known : kCommands) {
    if (strcasecmp(known.name, parsed.command.c_str()) == 0) {
      return known.run(parsed.parameters, *output) ? 0 : 1;
    }
  }
  output->Line("Bad command or file name");
  return 1;
}

}  // namespace command
