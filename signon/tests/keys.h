// Key sequences for the headless console: typed text and named keys in one list.
#pragma once
#include <string_view>
#include <variant>
#include <vector>

#include "platform/keyboard/key_decoder.h"
#include "tests/support/headless.h"

namespace signon {

using KeyItem = std::variant<std::string_view, KeyPress>;

inline std::vector<KeyPress> Keys(std::initializer_list<KeyItem> items) {
  std::vector<KeyPress> keys;
  for (const KeyItem& item : items) {
    if (const auto* key = std::get_if<KeyPress>(&item)) {
      keys.push_back(*key);
      continue;
    }
    for (char c : std::get<std::string_view>(item)) {
      KeyPress decoded = platform::keyboard::KeyForCharacter(static_cast<Byte>(c));
      keys.push_back({decoded.word, decoded.ctrl});
    }
  }
  return keys;
}

}  // namespace signon
