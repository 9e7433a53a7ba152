/*
 * Pure string work behind DOS file names: case folding, pattern matching, and taking a path apart
 * into drive and components. The matcher cuts pattern and name at the last dot and matches the
 * halves separately. The path parser judges spelling alone, leaving '.', '..' and wildcards in the
 * components for its caller to deal with. No state is kept between calls.
 */
#include "platform/dos/names.h"

#include "platform/ascii.h"
#include "platform/dos/dos.h"

namespace platform::dos {

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

namespace {

bool ControlChar(char c) {
  // Through unsigned char, since a signed char would make bytes from 80h up negative and so count
  // them as control characters.
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F;
}

// One part (name or extension). A '?' left over when the subject has run out matches nothing, as
// DOS pads both to their full width with blanks.
bool MatchesPart(std::string_view pattern, std::string_view subject) {
  std::size_t p = 0;
  std::size_t s = 0;
  std::size_t starAt = std::string_view::npos;  // pattern index after the last '*'
  std::size_t starSubject = 0;
  while (s < subject.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = ++p;
      starSubject = s;
    } else if (p < pattern.size() && (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(subject[s]))) {
      ++p;
      ++s;
    } else if (starAt != std::string_view::npos) {
      // Back to the last '*', which now swallows one more character. With "A*BC" on "ABBC" the '*'
      // first takes nothing, 'C' fails on the second 'B', the '*' then takes the first 'B', and
      // "BC" fits the rest.
      p = starAt;
      s = ++starSubject;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

void SplitAtLastDot(std::string_view name, std::string_view& base, std::string_view& extension) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) {
    base = name;
    extension = {};
  } else {
    base = name.substr(0, dot);
    extension = name.substr(dot + 1);
  }
}

}  // namespace

bool VisibleHostName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '\\' || c == ':' || c == '*' || c == '?' || ControlChar(c)) return false;
  }
  return true;
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Earlier dots belong to the base: "A.*" does not match "A.B.C", whose base is "A.B".
  std::string_view patternBase, patternExtension, nameBase, nameExtension;
  SplitAtLastDot(pattern, patternBase, patternExtension);
  SplitAtLastDot(name, nameBase, nameExtension);
  return MatchesPart(patternBase, nameBase) && MatchesPart(patternExtension, nameExtension);
}

bool MatchesSearchAttributes(Byte attributes, Word mask) {
  if (mask == kVolumeLabel) return false;
  // Each of the three bits that an entry has must be in the mask, so a hidden directory needs both
  // hidden and directory.
  return (attributes & (kHidden | kSystem | kDirectory) & ~mask) == 0;
}

Byte DriveOfPath(std::string_view path) {
  DosPath parsed;
  return ParseDosPath(path, parsed) == kOk ? parsed.drive : kDriveC;
}

Status ParseDosPath(std::string_view path, DosPath& parsed) {
  parsed = DosPath{};
  // The drive comes off first, so "C:" alone passes with no components while an empty path fails.
  // "D:\A\\B\" gives drive 3, absolute, components A and B, and a trailing separator.
  if (path.size() >= 2 && path[1] == ':') {
    const char letter = AsciiUpper(path[0]);
    if (letter < 'A' || letter > 'Z') return kPathNotFound;
    parsed.drive = static_cast<Byte>(letter - 'A');
    parsed.driveGiven = true;
    path.remove_prefix(2);
  }
  if (path.empty() && !parsed.driveGiven) return kPathNotFound;
  parsed.absolute = !path.empty() && (path.front() == '\\' || path.front() == '/');
  parsed.trailingSeparator = !path.empty() && (path.back() == '\\' || path.back() == '/');
  std::string component;
  for (char c : path) {
    if (c == ':' || ControlChar(c)) return kPathNotFound;
    if (c == '\\' || c == '/') {
      if (!component.empty()) parsed.components.push_back(std::move(component));
      component.clear();
    } else {
      component += c;
    }
  }
  if (!component.empty()) parsed.components.push_back(std::move(component));
  return kOk;
}

}  // namespace platform::dos
