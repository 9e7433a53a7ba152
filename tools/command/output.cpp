#include "output.h"

#include <cstdio>

#include "names.h"

namespace command {

std::optional<Output> Output::Open(const std::optional<std::string>& target) {
  if (!target) return Output(Kind::Standard);
  if (IsNulDevice(*target)) return Output(Kind::Nul);
  platform::dos::Handle handle = 0;
  if (platform::dos::Create(target->c_str(), 0, handle) != platform::dos::kOk) return std::nullopt;
  return Output(Kind::File, handle);
}

Output::Output(Output&& other) noexcept : kind_(other.kind_), handle_(other.handle_) {
  other.kind_ = Kind::Nul;
}

Output::~Output() {
  if (kind_ == Kind::File) platform::dos::Close(handle_);
}

void Output::Line(std::string_view text) {
  switch (kind_) {
    case Kind::Standard:
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fputc('\n', stdout);
      break;
    case Kind::Nul:
      break;
    case Kind::File: {
      std::string line = std::string(text) + "\r\n";  // a DOS text file
      std::size_t done = 0;
      platform::dos::Write(handle_, line.data(), line.size(), done);
      break;
    }
  }
}

}  // namespace command
