// Key sequences for the headless console: typed text and named keys in one list.
#pragma once
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard/key_decoder.h"
#include "tests/support/headless.h"

namespace signon {

using KeyItem = std::variant<std::string_view, platform::KeyPress>;

inline std::vector<platform::KeyPress> Keys(std::initializer_list<KeyItem> items) {
  std::vector<platform::KeyPress> keys;
  for (const KeyItem& item : items) {
    if (const auto* key = std::get_if<platform::KeyPress>(&item)) {
      keys.push_back(*key);
      continue;
    }
    for (char c : std::get<std::string_view>(item)) {
      platform::KeyPress decoded = platform::keyboard::KeyForCharacter(static_cast<platform::Byte>(c));
      keys.push_back({decoded.word, decoded.ctrl});
    }
  }
  return keys;
}

}  // namespace signon
