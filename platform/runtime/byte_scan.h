// Inside the run time: the byte scans of the text streams, sixteen bytes at a time.
#pragma once
#include <cstddef>

namespace platform::runtime {

// Copies `size` bytes from `in` to `out` without their CRs; returns the length copied. Writes may run
// up to 32 bytes ahead of the output, never past where the copy ends.
std::size_t CopyWithoutCarriageReturns(char* out, const char* in, std::size_t size);

// The first LF of the `length` bytes at `from`, or nullptr. A scan may read past those bytes, though
// never past `limit`, the end of the buffer they lie in.
const char* FindLineFeed(const char* from, std::size_t length, const char* limit);

}  // namespace platform::runtime
