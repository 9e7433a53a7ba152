// Where a command's messages go: standard output, or the file (or device, such as NUL) named by
// "> target".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace command {

class Output {
 public:
  // Standard output when no target is given; nullopt when the target cannot be created.
  static std::optional<Output> Open(const std::optional<std::string>& target);
  Output(Output&& other) noexcept;
  Output& operator=(Output&&) = delete;
  ~Output();

  // One message line.
  void Line(std::string_view text);

 private:
  explicit Output(bool toFile, platform::dos::Handle handle = 0) : toFile_(toFile), handle_(handle) {}
  bool toFile_;
  platform::dos::Handle handle_;
};

}  // namespace command
