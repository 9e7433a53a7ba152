// Reading the DOS command tail and taking blank-separated tokens off it.
#pragma once
#include <cstddef>

#include "platform/runtime/pstring.h"

namespace setup {

// Copies the command tail, as the program segment prefix holds it at 80h, into destination: size is
// the bytes of the destination, its length byte included, so at most size - 1 characters.
void GetCommandTail(platform::runtime::VarString destination, std::size_t size);
// The tail's length, the byte at 80h; here it may be more than DOS's 127.
std::size_t CommandTailLength();
// Takes the next token (a run of characters 21h..7Eh after leading blanks) off the front of source
// into destination, keeping at most limit - 1 of its characters. With no token left, destination stays.
void NextToken(platform::runtime::VarString source, platform::runtime::VarString destination,
               std::size_t limit);

}  // namespace setup
