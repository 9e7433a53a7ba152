/*
 * Sets or clears the read-only attribute of one file or of the files a wildcard pattern matches.
 * The parameters are first split into switch and names, so the switch may come before or after the
 * name. ChangeOne then does the work for a plain name or for each match, and reports its own
 * failures.
 */
#include "tools/command/commands.h"
#include "tools/command/names.h"

using platform::Status;
using platform::Word;

namespace command {
namespace {

namespace dos = platform::dos;

enum class Change { None, Set, Clear };

bool ChangeOne(const std::string& path, Change change, Output& output) {
  Word attributes = 0;
  Status status = dos::GetAttributes(path.c_str(), attributes);
  if (status != dos::kOk) {
    bool missing = status == dos::kFileNotFound || status == dos::kPathNotFound;
    output.Line(missing ? kFileNotFound : kAccessDenied);
    return false;
  }
  // SetAttributes gets the whole set, so hidden, system and archive are carried over; other bits
  // that were read are dropped.
  attributes &= dos::kReadOnly | dos::kHidden | dos::kSystem | dos::kArchive;
  attributes = change == Change::Set ? (attributes | dos::kReadOnly) : (attributes & ~Word{dos::kReadOnly});
  if (dos::SetAttributes(path.c_str(), attributes) == dos::kOk) return true;
  output.Line(kAccessDenied);
  return false;
}

}  // namespace

bool AttribCommand(const Parameters& parameters, Output& output) {
  Change change = Change::None;
  Parameters names;
  for (const std::string& parameter : parameters) {
    if (parameter.size() == 2 && (parameter[1] == 'R' || parameter[1] == 'r') &&
        (parameter[0] == '+' || parameter[0] == '-')) {
      // The last switch wins: "+R -R" clears.
      change = parameter[0] == '+' ? Change::Set : Change::Clear;
    } else if (!parameter.empty() && (parameter[0] == '+' || parameter[0] == '-')) {
      output.Line("Invalid parameter");
      return false;
    } else {
      names.push_back(parameter);
    }
  }
  // With no parameters at all, OneParameter below gives this same message.
  if (change == Change::None && !names.empty()) {
    output.Line(kRequiredParameterMissing);
    return false;
  }
  if (!OneParameter(names, output)) return false;
  const std::string& pattern = names[0];
  if (!dos::HasWildcards(NamePart(pattern))) return ChangeOne(pattern, change, output);
  dos::SearchRecord record{};
  if (dos::FindFirst(pattern.c_str(), dos::kHidden | dos::kSystem, record) != dos::kOk) {
    output.Line(kFileNotFound);
    return false;
  }
  std::string directory = DirectoryPart(pattern);
  bool allChanged = true;
  do {
    // ChangeOne stands left of && so that it still runs after an earlier match has failed.
    allChanged = ChangeOne(directory + dos::FoundName(record), change, output) && allChanged;
  } while (dos::FindNext(record) == dos::kOk);
  return allChanged;
}

}  // namespace command
