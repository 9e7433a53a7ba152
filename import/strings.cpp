// The converter's string helper, working in place on zero-terminated text.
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

}  // namespace import
