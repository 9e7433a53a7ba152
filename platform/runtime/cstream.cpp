// C streams in DOS text mode over the DOS services. The read buffer holds the bytes already cooked
// (CRs dropped, cut at Ctrl+Z), so fgets is one memchr per piece; the unread rest moves to the front
// before the next read, so that a piece always lies whole in the buffer.
#include "platform/runtime/cstream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/runtime/byte_scan.h"

namespace platform::runtime {

struct CStream {
  dos::Handle handle = 0;
  bool text = true;
  bool writing = false;
  bool error = false;
  bool atEnd = false;  // nothing more comes from the file
  std::unique_ptr<char[]> buffer;
  std::unique_ptr<char[]> raw;  // text reading: the bytes as they come, before cooking
  std::size_t position = 0;
  std::size_t filled = 0;
};

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
constexpr char kEndOfFile = 0x1A;

// A program that converts one file after another would otherwise get each buffer afresh from the
// system, pages and all; closed streams leave theirs here for the next ones.
constexpr std::size_t kSpareBuffers = 3;
std::unique_ptr<char[]> spareBuffers[kSpareBuffers];

std::unique_ptr<char[]> TakeBuffer() {
  for (std::unique_ptr<char[]>& spare : spareBuffers) {
    if (spare) return std::move(spare);
  }
  return std::unique_ptr<char[]>(new char[kBufferSize]());  // every byte defined: see FindLineFeed
}

void GiveBack(std::unique_ptr<char[]> buffer) {
  for (std::unique_ptr<char[]>& spare : spareBuffers) {
    if (!spare) {
      spare = std::move(buffer);
      return;
    }
  }
}

// Moves the unread rest of the buffer to its front and reads more after it; false when nothing
// more came, at the end of the file or on an error.
bool Fill(CStream& stream) {
  const std::size_t kept = stream.filled - stream.position;
  std::memmove(stream.buffer.get(), stream.buffer.get() + stream.position, kept);
  stream.position = 0;
  stream.filled = kept;
  while (stream.filled == kept) {
    if (stream.atEnd || stream.error) return false;
    char* into = stream.text ? stream.raw.get() : stream.buffer.get() + kept;
    std::size_t done = 0;
    const std::size_t wanted = kBufferSize - kept;
    if (dos::Read(stream.handle, into, wanted, done) != dos::kOk) {
      stream.error = true;
      return false;
    }
    // DOS gives less than asked only at the end of the file.
    if (done < wanted) stream.atEnd = true;
    if (done == 0) return false;
    if (stream.text) {
      if (const void* mark = std::memchr(into, kEndOfFile, done)) {
        done = static_cast<std::size_t>(static_cast<const char*>(mark) - into);
        stream.atEnd = true;
      }
      done = CopyWithoutCarriageReturns(stream.buffer.get() + kept, into, done);
    }
    stream.filled += done;
  }
  return true;
}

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

void CStreamClose::operator()(CStream* stream) const { FClose(stream); }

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
  stream->buffer = TakeBuffer();
  if (stream->text && !stream->writing) stream->raw = TakeBuffer();
  return stream.release();
}

char* FGetsInPlace(int size, CStream* stream, std::size_t& length) {
  if (size <= 0 || stream->writing) return nullptr;
  const std::size_t room = static_cast<std::size_t>(size - 1);
  for (;;) {
    char* from = stream->buffer.get() + stream->position;
    const std::size_t ready = stream->filled - stream->position;
    length = std::min(room, ready);
    if (const char* lineEnd = FindLineFeed(from, length, stream->buffer.get() + kBufferSize)) {
      length = static_cast<std::size_t>(lineEnd - from) + 1;
      break;
    }
    if (ready >= room) break;
    if (!Fill(*stream)) {
      length = stream->filled - stream->position;
      if (length == 0 && room > 0) return nullptr;
      break;
    }
  }
  char* piece = stream->buffer.get() + stream->position;
  stream->position += length;
  return piece;
}

char* FGets(char* buffer, int size, CStream* stream) {
  std::size_t length = 0;
  const char* piece = FGetsInPlace(size, stream, length);
  if (piece == nullptr) return nullptr;
  std::memcpy(buffer, piece, length);
  buffer[length] = '\0';
  return buffer;
}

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
  if (stream->writing && !stream->error && byte != '\n' && stream->filled < kBufferSize) {
    stream->buffer[stream->filled++] = byte;
    return static_cast<unsigned char>(byte);
  }
  return FWrite(&byte, 1, stream) == 1 ? static_cast<unsigned char>(byte) : EOF;
}

int FCommit(CStream* stream) {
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
  ok = dos::Close(stream->handle) == dos::kOk && ok;
  GiveBack(std::move(stream->buffer));
  if (stream->raw) GiveBack(std::move(stream->raw));
  delete stream;
  return ok ? 0 : EOF;
}

}  // namespace platform::runtime
