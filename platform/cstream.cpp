// C streams in DOS text mode over the DOS services. The read buffer holds the bytes already cooked
// (CRs dropped, cut at Ctrl+Z), so fgets is one memchr per piece.
#include "platform/cstream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

// One buffer serves either direction, chosen by writing. When reading, position up to filled is
// what FGets has not yet handed out; when writing, the first filled bytes are waiting for DOS and
// position stays 0. Once error is set it stays set until the stream is closed.
struct CStream {
  dos::Handle handle = 0;
  bool text = true;
  bool writing = false;
  bool error = false;
  bool atEnd = false;  // nothing more comes from the file
  std::unique_ptr<char[]> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
};

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
constexpr char kEndOfFile = 0x1A;

// Drops every CR of the chunk in place; returns the new length.
std::size_t DropCarriageReturns(char* data, std::size_t size) {
  // For "a\r\nb\r" the first CR is at 1, "\nb" slides down to 1..2, and the new length is 3.
  char* cr = static_cast<char*>(std::memchr(data, '\r', size));
  if (cr == nullptr) return size;
  char* out = cr;
  const char* in = cr + 1;
  const char* end = data + size;
  while (in < end) {
    const char* next = static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    const char* stop = next == nullptr ? end : next;
    std::size_t n = static_cast<std::size_t>(stop - in);
    // Source and target overlap whenever the kept piece is longer than the gap left by the dropped
    // CRs, hence memmove.
    std::memmove(out, in, n);
    out += n;
    in = stop + 1;
  }
  return static_cast<std::size_t>(out - data);
}

// Refills the read buffer; false at the end of the file or on an error.
bool Fill(CStream& stream) {
  stream.position = stream.filled = 0;
  // A chunk of nothing but CRs cooks down to nothing, so another is read; true therefore means at
  // least one byte is waiting.
  while (stream.filled == 0) {
    if (stream.atEnd || stream.error) return false;
    std::size_t done = 0;
    if (dos::Read(stream.handle, stream.buffer.get(), kBufferSize, done) != dos::kOk) {
      stream.error = true;
      return false;
    }
    if (done == 0) {
      stream.atEnd = true;
      return false;
    }
    if (stream.text) {
      // The bytes before the mark are still delivered. A mark at the very start leaves filled at
      // 0, and the next round ends through atEnd.
      if (const void* mark = std::memchr(stream.buffer.get(), kEndOfFile, done)) {
        done = static_cast<std::size_t>(static_cast<const char*>(mark) - stream.buffer.get());
        stream.atEnd = true;
      }
      done = DropCarriageReturns(stream.buffer.get(), done);
    }
    stream.filled = done;
  }
  return true;
}

// A short write without a DOS error counts as a failure too. The buffer is emptied either way, so
// bytes that failed are not sent again by a later flush or by FClose.
bool FlushWrites(CStream& stream) {
  if (!stream.writing || stream.filled == 0) return !stream.error;
  std::size_t done = 0;
  Status status = dos::Write(stream.handle, stream.buffer.get(), stream.filled, done);
  if (status != dos::kOk || done < stream.filled) stream.error = true;
  stream.filled = 0;
  return !stream.error;
}

// Copies raw bytes into the write buffer, flushing as it fills.
bool Put(CStream& stream, const char* data, std::size_t size) {
  // Flushes only when more bytes need room, so a buffer filled exactly stays pending until the
  // next write, flush or close.
  while (size > 0) {
    if (stream.filled == kBufferSize && !FlushWrites(stream)) return false;
    std::size_t n = std::min(size, kBufferSize - stream.filled);
    std::memcpy(stream.buffer.get() + stream.filled, data, n);
    stream.filled += n;
    data += n;
    size -= n;
  }
  return true;
}

}  // namespace

// The result of FClose is lost here; an owner that must know whether the last bytes got out calls
// FFlush first.
void CStreamClose::operator()(CStream* stream) const { FClose(stream); }

// Only the four exact modes are taken: "a" or "r+" gives kInvalidFunction without a call to DOS.
// status is set on success as well.
CStream* FOpen(const char* dosPath, const char* mode, Status* status) {
  std::string_view m(mode);
  Status result = dos::kInvalidFunction;
  auto stream = std::make_unique<CStream>();
  if (m == "r" || m == "rb" || m == "w" || m == "wb") {
    stream->text = m.size() == 1;
    stream->writing = m[0] == 'w';
    result = stream->writing ? dos::Create(dosPath, 0, stream->handle)
                             : dos::Open(dosPath, dos::kAccessRead | dos::kDenyNone, stream->handle);
  }
  if (status != nullptr) *status = result;
  if (result != dos::kOk) return nullptr;
  // Plain new leaves the buffer uninitialised; make_unique would zero all 256 KB for each open.
  stream->buffer.reset(new char[kBufferSize]);
  return stream.release();
}

// A line longer than size - 1 comes in pieces: with size 4, "hello\n" gives "hel", then "lo\n". If
// an error or the end comes after some bytes, those are returned and the next call gives null.
char* FGets(char* buffer, int size, CStream* stream) {
  if (size <= 0 || stream->writing) return nullptr;
  std::size_t room = static_cast<std::size_t>(size - 1);
  std::size_t taken = 0;
  while (taken < room) {
    if (stream->position == stream->filled && !Fill(*stream)) break;
    const char* from = stream->buffer.get() + stream->position;
    std::size_t n = std::min(room - taken, stream->filled - stream->position);
    const void* lineEnd = std::memchr(from, '\n', n);
    if (lineEnd != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - from) + 1;
    std::memcpy(buffer + taken, from, n);
    taken += n;
    stream->position += n;
    if (lineEnd != nullptr) break;
  }
  // With size 1 there is no room to read into, so the answer is an empty string and not the end of
  // the file.
  if (taken == 0 && size > 1) return nullptr;
  buffer[taken] = '\0';
  return buffer;
}

// Counts the caller's bytes, not the CRs added: "a\nb" in text mode buffers four bytes and returns
// 3.
std::size_t FWrite(const void* data, std::size_t size, CStream* stream) {
  if (!stream->writing || stream->error) return 0;
  const char* in = static_cast<const char*>(data);
  const char* end = in + size;
  while (in < end) {
    const char* lineFeed = stream->text
        ? static_cast<const char*>(std::memchr(in, '\n', static_cast<std::size_t>(end - in)))
        : nullptr;
    const char* stop = lineFeed == nullptr ? end : lineFeed;
    if (!Put(*stream, in, static_cast<std::size_t>(stop - in))) break;
    in = stop;
    if (lineFeed != nullptr) {
      if (!Put(*stream, "\r\n", 2)) break;
      ++in;
    }
  }
  return static_cast<std::size_t>(in - static_cast<const char*>(data));
}

int FPutc(int c, CStream* stream) {
  char byte = static_cast<char>(c);
  // The short way for one byte; a line feed, which may need a CR, and a full buffer go through
  // FWrite, which also refuses read streams and streams in error.
  if (stream->writing && !stream->error && byte != '\n' && stream->filled < kBufferSize) {
    stream->buffer[stream->filled++] = byte;
    return static_cast<unsigned char>(byte);
  }
  // Through unsigned char, so that byte 0xFF comes back as 255 and is not mistaken for EOF.
  return FWrite(&byte, 1, stream) == 1 ? static_cast<unsigned char>(byte) : EOF;
}

int FFlush(CStream* stream) { return FlushWrites(*stream) ? 0 : EOF; }

int FCommit(CStream* stream) {
  // Commit covers only what DOS already has, so the buffered bytes must go first.
  if (!FlushWrites(*stream)) return EOF;
  if (dos::Commit(stream->handle) != dos::kOk) {
    stream->error = true;
    return EOF;
  }
  return 0;
}

bool FError(const CStream* stream) { return stream->error; }

int FClose(CStream* stream) {
  if (stream == nullptr) return EOF;
  bool ok = FlushWrites(*stream);
  // Close stands left of the && so that it runs even after a failed flush; the stream is gone
  // afterwards whatever the result.
  ok = dos::Close(stream->handle) == dos::kOk && ok;
  delete stream;
  return ok ? 0 : EOF;
}

}  // namespace platform
