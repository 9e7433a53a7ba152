#include "names.h"

namespace command {
namespace {

std::size_t LastComponent(std::string_view path) {
  std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsNulDevice(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  return base.size() == 3 && Upper(base[0]) == 'N' && Upper(base[1]) == 'U' && Upper(base[2]) == 'L' &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

bool HasWildcards(std::string_view path) {
  return path.find_first_of("*?", LastComponent(path)) != std::string_view::npos;
}

std::string DirectoryPart(std::string_view path) { return std::string(path.substr(0, LastComponent(path))); }

}  // namespace command
