// A set of character codes 0..255, held as a 256-bit map like a Pascal set of char.
#pragma once
#include <bitset>

#include "platform/types.h"

namespace platform::runtime {

class CharSet {
 public:
  CharSet() = default;
  CharSet(std::initializer_list<Byte> members) {
    for (Byte m : members) Add(m);
  }
  CharSet& Add(Byte c) {
    bits_.set(c);
    return *this;
  }
  CharSet& AddRange(Byte first, Byte last) {
    for (unsigned c = first; c <= last; ++c) bits_.set(c);
    return *this;
  }
  bool Contains(Byte c) const { return bits_.test(c); }

 private:
  std::bitset<256> bits_;
};

}  // namespace platform::runtime
