// The table of field codes seen in the current file.
#include <array>
#include <cstring>

#include "import/taxfeed.h"

namespace import {

namespace {

// The field codes of the current file in the order of their first appearance (entries 1..500).
char vary[kMaxCodes + 1][5];

// The table is searched for every ordinary line, so beside it an open-addressing index maps a code,
// packed into 32 bits, to its entry; 0 marks a free slot (entry 0 is never used).
constexpr std::size_t kSlots = 1024;
std::array<Word, kSlots> codeIndex{};
std::array<DWord, kMaxCodes + 1> keys{};

DWord Pack(const char* s) {
  DWord key = 0;
  for (int i = 0; i < 4 && s[i] != '\0'; ++i) key |= static_cast<DWord>(static_cast<Byte>(s[i])) << (8 * i);
  return key;
}

std::size_t Slot(DWord key) { return (key * 0x9E3779B1u) >> 22; }

}  // namespace

int isvalid(short* lno, const char* s) {
  short maxcount = *lno;
  if (maxcount >= kMaxCodes) return 0;
  // A count of 0 starts a new file: the codes of the last one no longer count.
  if (maxcount == 0) codeIndex.fill(0);
  DWord key = Pack(s);
  std::size_t slot = Slot(key);
  for (; codeIndex[slot] != 0; slot = (slot + 1) % kSlots) {
    if (keys[codeIndex[slot]] == key) return 0;
  }
  ++*lno;
  codeIndex[slot] = static_cast<Word>(*lno);
  keys[*lno] = key;
  std::strncpy(vary[*lno], s, 4);
  vary[*lno][4] = '\0';
  return 1;
}

}  // namespace import
