// Where a command's messages go: standard output, the NUL device, or a file named by "> file".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos.h"

namespace command {

class Output {
 public:
  // Standard output when no target is given; nullopt when the target file cannot be created.
  static std::optional<Output> Open(const std::optional<std::string>& target);
  Output(Output&& other) noexcept;
  Output& operator=(Output&&) = delete;
  ~Output();

  // One message line.
  void Line(std::string_view text);

 private:
  enum class Kind { Standard, Nul, File };
  explicit Output(Kind kind, platform::dos::Handle handle = 0) : kind_(kind), handle_(handle) {}
  Kind kind_;
  platform::dos::Handle handle_;
};

}  // namespace command
