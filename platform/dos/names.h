// DOS names as pure values: parsing a DOS path, case folding, wildcard matching. Nothing here
// touches the host file system.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::dos {

inline constexpr Byte kDriveC = 2;  // drive numbers count from 0 = A

// DOS folds only the ASCII letters; other bytes are compared as they are.
std::string UpperName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);  // equal without regard to case

// Keeps, under the name's upper-case form, the host spelling DOS sees of those listed: of several,
// the first in byte order. False where the name already had a spelling there (a twin in another case).
template <class Spellings>
bool KeepSpellingDosSees(Spellings& visible, const char* hostName) {
  auto [place, added] = visible.try_emplace(UpperName(hostName), hostName);
  if (!added && place->second.compare(hostName) > 0) place->second = hostName;
  return added;
}

// Whether a DOS path could name a host entry of this name. Names holding '\', ':', '*', '?' or a
// control character, and the entries "." and "..", are invisible to every service.
bool VisibleHostName(std::string_view name);

// DOS wildcard match of a name against a pattern, both split at their last '.' into name and
// extension and matched part by part, case-blind. '?' matches one character, or nothing at the end
// of its part; '*' matches any run of characters within its part. A pattern without a '.' has an
// empty extension, so "*" matches only names without extension and "*.*" matches every name.
bool MatchesPattern(std::string_view pattern, std::string_view name);

struct DosPath {
  Byte drive = kDriveC;
  bool driveGiven = false;
  bool absolute = false;               // starts at the drive's root
  std::vector<std::string> components;  // as spelled, '.' and '..' included
  bool trailingSeparator = false;      // ends in '\' or '/': names a directory
};

// DOS's search-attribute rule: ordinary entries always match; hidden, system and directory entries
// only when their bits are in the mask. A mask of exactly 08h asks for the volume label alone, which
// no drive here has.
bool MatchesSearchAttributes(Byte attributes, Word mask);

// The drive a DOS path names: its drive letter, or C:.
Byte DriveOfPath(std::string_view path);

// Splits a DOS path at '\' and '/' (empty components are dropped). Fails with 3 (path not found)
// for an empty path, a misplaced ':' or a control character.
Status ParseDosPath(std::string_view path, DosPath& parsed);

}  // namespace platform::dos
