// Inside the DOS room: host paths put together.
#pragma once
#include <string>
#include <string_view>

namespace platform::dos {

inline std::string JoinHostPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace platform::dos
