// The host file calls made since a moment: how many, and by kind for the message of a count that is
// not the one a table expects, so that it shows what was added ("open 5, close 5, look 13").
#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "platform/dos/host_calls.h"

class HostCallsSince {
 public:
  HostCallsSince() : before_(platform::dos::HostCallsMade()) {}

  std::size_t Total() const {
    std::size_t total = 0;
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) total += Made(kind);
    return total;
  }

  std::string ByKind() const {
    std::string kinds;
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
      if (Made(kind) == 0) continue;
      if (!kinds.empty()) kinds += ", ";
      kinds += std::string(kKinds[kind]) + " " + std::to_string(Made(kind));
    }
    return kinds;
  }

 private:
  // In the order of platform::dos::HostCall.
  static constexpr std::array<const char*, static_cast<std::size_t>(platform::dos::HostCall::kCount)> kKinds = {
      "open", "close", "read",   "write",  "seek",        "sync",     "look",
      "list", "make",  "remove", "rename", "change mode", "attribute", "lease"};

  std::size_t Made(std::size_t kind) const { return platform::dos::HostCallsMade()[kind] - before_[kind]; }

  platform::dos::HostCallCounts before_;
};
