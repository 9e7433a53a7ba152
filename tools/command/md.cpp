/*
 * Creates a directory from exactly one parameter and gives one message for whatever failure DOS
 * returns.
 */
#include "tools/command/commands.h"

namespace command {

bool MakeDirectoryCommand(const Parameters& parameters, Output& output) {
  if (!OneParameter(parameters, output)) return false;
  if (platform::dos::MakeDirectory(parameters[0].c_str()) == platform::dos::kOk) return true;
  output.Line("Unable to create directory");
  return false;
}

}  // namespace command
