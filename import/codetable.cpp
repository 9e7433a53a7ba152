// The table of field codes seen in the current file.
#include <array>

#include "import/taxfeed.h"

using platform::DWord;

namespace import {

namespace {

// The field codes of the current file, each of up to four characters packed into 32 bits, the first
// in the lowest byte. The table is asked for every ordinary line, so it is an open-addressing index
// that holds each code under the number of the file it was recorded for: a slot of another file is
// free, so a new file starts without the index being cleared.
struct Slot {
  DWord key;
  DWord file;
};
// Eight times the most codes a file holds: a code is nearly always found in its first slot, and the
// search for it takes no wrong turn.
constexpr int kSlotBits = 12;
constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
std::array<Slot, kSlots> codeIndex{};
DWord currentFile = 0;

std::size_t Home(DWord key) { return (key * 0x9E3779B1u) >> (32 - kSlotBits); }

}  // namespace

int isvalid(short* lno, DWord key) {
  short maxcount = *lno;
  if (maxcount >= kMaxCodes) return 0;
  // A count of 0 starts a new file: the codes of the last one no longer count.
  if (maxcount == 0 && ++currentFile == 0) {
    codeIndex.fill({});
    currentFile = 1;
  }
  std::size_t slot = Home(key);
  for (; codeIndex[slot].file == currentFile; slot = (slot + 1) % kSlots) {
    if (codeIndex[slot].key == key) return 0;
  }
  ++*lno;
  codeIndex[slot] = {key, currentFile};
  return 1;
}

}  // namespace import
