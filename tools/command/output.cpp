/*
 * Writes message lines to standard output or to a DOS handle that a single Output owns and its
 * destructor closes.
 */
#include "tools/command/output.h"

#include <cstdio>

namespace command {

std::optional<Output> Output::Open(const std::optional<std::string>& target) {
  if (!target) return Output(false);
  platform::dos::Handle handle = 0;
  if (platform::dos::Create(target->c_str(), 0, handle) != platform::dos::kOk) return std::nullopt;
  return Output(true, handle);
}

Output::Output(Output&& other) noexcept : toFile_(other.toFile_), handle_(other.handle_) {
  // The handle now belongs to the new object; otherwise both destructors would close it.
  other.toFile_ = false;
}

Output::~Output() {
  if (toFile_) platform::dos::Close(handle_);
}

void Output::Line(std::string_view text) {
  if (!toFile_) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return;
  }
  std::string line = std::string(text) + "\r\n";  // a DOS text file
  std::size_t done = 0;
  platform::dos::Write(handle_, line.data(), line.size(), done);
}

}  // namespace command
