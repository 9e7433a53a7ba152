/*
 * Splits a path after its last separator, so DirectoryPart followed by NamePart restores it.
 */
#include "tools/command/names.h"

namespace command {
namespace {

// "C:A.TXT" gives 2, "A.TXT" gives 0.
std::size_t LastComponent(std::string_view path) {
  std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string_view NamePart(std::string_view path) { return path.substr(LastComponent(path)); }

std::string DirectoryPart(std::string_view path) { return std::string(path.substr(0, LastComponent(path))); }

}  // namespace command
