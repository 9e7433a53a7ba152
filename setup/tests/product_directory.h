// A temporary product directory as the current directory, with our command.com as COMSPEC.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace setup {

class ProductDirectory : public TempDir {
 public:
  ProductDirectory() { setenv("COMSPEC", BLG_COMMAND_COM, 1); }

  void Write(const std::string& name, const std::string& content) const { WriteHostFile(path() / name, content); }
  // Every file by its name in upper case, as DOS sees the directory, with its content.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(path())) {
      std::string name = entry.path().filename().string();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
      files[name] = ReadHostFile(entry.path());
    }
    return files;
  }
};

}  // namespace setup
