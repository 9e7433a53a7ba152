#include "tools/command/commands.h"
#include "tools/command/names.h"

namespace command {

bool RenameCommand(const Parameters& parameters, Output& output) {
  if (parameters.size() < 2) {
    output.Line(kRequiredParameterMissing);
    return false;
  }
  if (parameters.size() > 2) {
    output.Line(kTooManyParameters);
    return false;
  }
  const std::string& from = parameters[0];
  const std::string& to = parameters[1];
  // The new name is a name only: the file stays in its directory.
  if (to.find_first_of("\\/:") != std::string::npos) {
    output.Line("Invalid parameter");
    return false;
  }
  std::string target = DirectoryPart(from) + to;
  if (platform::dos::Rename(from.c_str(), target.c_str()) == platform::dos::kOk) return true;
  output.Line("Duplicate file name or file not found");
  return false;
}

}  // namespace command
