// The pure rules of the program look-up: which names are tried, whether PATH is searched, and the
// directories PATH lists. The process adapter (program_start.cpp) applies them to the disk.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::process::program_search {

// The name as given when its last component has an extension, otherwise the name with ".com" and
// then with ".exe" appended.
std::vector<std::string> CandidateNames(std::string_view programName);

// False for names that begin with '\' or '/' or carry a drive letter: they name one place only.
bool SearchedAlongPath(std::string_view programName);

// The directories of a PATH value in order, split at the host's ':'; empty entries are dropped.
std::vector<std::string> PathDirectories(std::string_view path);

}  // namespace platform::process::program_search
