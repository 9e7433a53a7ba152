// Building file names, version texts and command lines.
#pragma once
#include <string_view>

#include "platform/runtime/pstring.h"

namespace toolbox {

// The result of Concat holds at most this many characters; longer joins are cut there.
constexpr std::size_t kConcatCapacity = 132;

// Piece 1, then pieces 2..7 in order up to the first empty one.
platform::runtime::PString<kConcatCapacity> Concat(std::string_view piece1, std::string_view piece2 = {},
                                                   std::string_view piece3 = {}, std::string_view piece4 = {},
                                                   std::string_view piece5 = {}, std::string_view piece6 = {},
                                                   std::string_view piece7 = {});

// Removes the characters 0..32 from both ends; 128..255 stay.
void Trim(platform::runtime::VarString text);

}  // namespace toolbox
