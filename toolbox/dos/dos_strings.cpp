#include "toolbox/dos/dos_strings.h"

using platform::runtime::PString;
using platform::runtime::VarString;

namespace toolbox {

PString<kConcatCapacity> Concat(std::string_view piece1, std::string_view piece2, std::string_view piece3,
                                std::string_view piece4, std::string_view piece5, std::string_view piece6,
                                std::string_view piece7) {
  // Piece 1 stays outside the loop, so it may be empty without ending the list.
  PString<kConcatCapacity> result = piece1;
  for (std::string_view piece : {piece2, piece3, piece4, piece5, piece6, piece7}) {
    if (piece.empty()) break;
    result += piece;
  }
  return result;
}

void Trim(VarString text) {
  std::string_view chars = text.view();
  // Without the cast, a signed char would make 128..255 negative and trim them too.
  auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t first = 0;
  while (first < chars.size() && blankOrControl(chars[first])) ++first;
  std::size_t last = chars.size();
  while (last > first && blankOrControl(chars[last - 1])) --last;
  text.Assign(std::string(chars.substr(first, last - first)));
}

}  // namespace toolbox
