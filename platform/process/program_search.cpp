#include "platform/process/program_search.h"

namespace platform::process::program_search {

std::vector<std::string> CandidateNames(std::string_view programName) {
  std::size_t lastComponent = programName.find_last_of("\\/:");
  // In "..\BIN\PROG" the last separator is at 6, so the dot is looked for from 7 on, past the
  // directory's dots.
  lastComponent = lastComponent == std::string_view::npos ? 0 : lastComponent + 1;
  std::string name(programName);
  if (programName.find('.', lastComponent) != std::string_view::npos) return {name};
  return {name + ".com", name + ".exe"};
}

bool SearchedAlongPath(std::string_view programName) {
  if (programName.empty()) return true;
  if (programName[0] == '\\' || programName[0] == '/') return false;
  return !(programName.size() >= 2 && programName[1] == ':');
}

std::vector<std::string> PathDirectories(std::string_view path) {
  std::vector<std::string> directories;
  while (!path.empty()) {
    std::size_t end = path.find(':');
    std::string_view entry = path.substr(0, end);
    if (!entry.empty()) directories.emplace_back(entry);
    // Without this break, end + 1 would wrap to 0 and the loop would never finish.
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  return directories;
}

}  // namespace platform::process::program_search
