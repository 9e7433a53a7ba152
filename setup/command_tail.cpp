/*
 * Copies the DOS command tail into length-prefixed strings and cuts tokens off the front of such a
 * copy, so that successive calls walk through the tail.
 */
#include "setup/command_tail.h"

#include <algorithm>

#include "platform/process/process.h"

using platform::runtime::VarString;

namespace setup {

void GetCommandTail(VarString destination, std::size_t size) {
  std::string_view tail = platform::process::DosCommandTail();
  destination.SetLength(0);
  std::fill_n(destination.data(), destination.capacity(), '\0');
  // The extra one stands for the length byte: with size 82, a tail of 100 gives n = 82 and 81
  // characters are kept.
  std::size_t n = std::min(tail.size() + 1, size);
  if (n > 1) destination.Assign(tail.substr(0, n - 1));
}

std::size_t CommandTailLength() { return platform::process::DosCommandTail().size(); }

void NextToken(VarString source, VarString destination, std::size_t limit) {
  std::string_view rest = source.view();
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty()) {
    std::size_t count = 0;
    while (!rest.empty() && rest.front() >= 0x21 && rest.front() <= 0x7E) {
      ++count;
      // Characters past the limit are still consumed, so the rest of a long token does not turn up
      // as the next one.
      if (count < limit) {
        destination[count] = rest.front();
        destination.SetLength(count);
      }
      rest.remove_prefix(1);
    }
  }
  source.Assign(std::string(rest));  // rest lies inside source's own characters
}

}  // namespace setup
