// The converter's two string helpers, working in place on zero-terminated text.
#include <cstring>

#include "import/taxfeed.h"
#include "platform/ascii.h"

namespace import {

bool strisrep(char* s, const char* s1, const char* s2) {
  for (char* p = s; *p != '\0'; ++p) *p = platform::AsciiUpper(*p);
  char* at = std::strstr(s, s1);
  if (at == nullptr) return false;
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): overwrites within s, whose end stays
  std::memcpy(at, s2, std::strlen(s2));
  return true;
}

void strtrim(char* s) {
  // Taken as a signed byte, every code from 128 up is below 32 too.
  for (std::size_t n = std::strlen(s); n > 0 && static_cast<signed char>(s[n - 1]) <= 32;) s[--n] = '\0';
}

}  // namespace import
