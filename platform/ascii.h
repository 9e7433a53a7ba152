// Upper case as DOS and the run times make it: only the ASCII letters 'a'..'z' change; every other
// byte, codes 128..255 included, stays as it is.
#pragma once
#include "platform/types.h"

namespace platform {

constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr Byte AsciiUpper(Byte c) { return static_cast<Byte>(AsciiUpper(static_cast<char>(c))); }

}  // namespace platform
