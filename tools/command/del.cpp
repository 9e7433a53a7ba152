/*
 * Deletes one named file or the matches of a wildcard pattern. DeleteOne turns a DOS failure into
 * a message, and a failed match makes the result false without ending the search.
 */
#include "tools/command/commands.h"
#include "tools/command/names.h"

using platform::Status;

namespace command {
namespace {

namespace dos = platform::dos;

bool DeleteOne(const std::string& path, Output& output) {
  Status status = dos::Delete(path.c_str());
  if (status == dos::kOk) return true;
  bool missing = status == dos::kFileNotFound || status == dos::kPathNotFound;
  output.Line(missing ? kFileNotFound : kAccessDenied);
  return false;
}

}  // namespace

bool DeleteCommand(const Parameters& parameters, Output& output) {
  if (!OneParameter(parameters, output)) return false;
  const std::string& pattern = parameters[0];
  if (!dos::HasWildcards(NamePart(pattern))) return DeleteOne(pattern, output);
  // Ordinary files only, as DOS's DEL: a read-only match stays and is reported.
  dos::SearchRecord record{};
  if (dos::FindFirst(pattern.c_str(), 0, record) != dos::kOk) {
    output.Line(kFileNotFound);
    return false;
  }
  std::string directory = DirectoryPart(pattern);
  bool allGone = true;
  do {
    // The found name is joined to the pattern's directory. DeleteOne comes before && so that later
    // matches are tried after a failure.
    allGone = DeleteOne(directory + dos::FoundName(record), output) && allGone;
  } while (dos::FindNext(record) == dos::kOk);
  return allGone;
}

}  // namespace command
