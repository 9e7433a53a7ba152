// The C run time's buffered streams in DOS text mode: on reading, CR is dropped, LF ends a line and
// Ctrl+Z ends the file; on writing, LF becomes CR LF. Errors are kept in the stream, as ferror does.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/dos/dos.h"

namespace platform::runtime {

struct CStream;
struct CStreamClose {
  void operator()(CStream* stream) const;
};
using CStreamPtr = std::unique_ptr<CStream, CStreamClose>;

// mode "r" or "w" (text), "rb" or "wb" (binary). nullptr on failure; the DOS status in `status`.
CStream* FOpen(const char* dosPath, const char* mode, Status* status = nullptr);
// fgets: up to size - 1 characters, the LF included when it fits; nullptr at the end or on an error.
char* FGets(char* buffer, int size, CStream* stream);
// The same piece without the copy: where it lies in the stream's buffer, which the caller may change
// until the next read, with its length (it is not terminated).
char* FGetsInPlace(int size, CStream* stream, std::size_t& length);
std::size_t FWrite(const void* data, std::size_t size, CStream* stream);
int FPutc(int c, CStream* stream);
// Flushes and asks DOS to put the file on disk (function 68h).
int FCommit(CStream* stream);
bool FError(const CStream* stream);
// Closes and frees; non-zero when the close or a pending write failed.
int FClose(CStream* stream);

}  // namespace platform::runtime
