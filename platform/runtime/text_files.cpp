// Pascal text files over the DOS services: buffered, CR LF or LF line ends, Ctrl+Z ends the file.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/runtime/files.h"

namespace platform::runtime {
namespace {

constexpr std::size_t kBufferSize = 4096;
constexpr char kEndOfFile = 0x1A;
constexpr int kNoMore = -1;

Status CloseOpen(TextFile& file) { return file.open ? CloseText(file) : Status{dos::kOk}; }

Status Fill(TextFile& file) {
  std::size_t done = 0;
  Status status = dos::Read(file.handle, file.buffer.data(), file.buffer.size(), done);
  file.position = 0;
  file.filled = 0;
  if (status != dos::kOk) return status;
  if (done == 0) {
    file.atEnd = true;
    return dos::kOk;
  }
  // Nothing after a Ctrl+Z is ever read.
  if (const void* mark = std::memchr(file.buffer.data(), kEndOfFile, done)) {
    done = static_cast<std::size_t>(static_cast<const char*>(mark) - file.buffer.data());
    file.atEnd = true;
  }
  file.filled = done;
  return dos::kOk;
}

// The next character without taking it, or kNoMore at the end of the file.
Status Peek(TextFile& file, int& c) {
  while (file.position == file.filled) {
    if (file.atEnd) {
      c = kNoMore;
      return dos::kOk;
    }
    if (Status status = Fill(file); status != dos::kOk) return status;
  }
  c = static_cast<unsigned char>(file.buffer[file.position]);
  return dos::kOk;
}

// Takes the line end that the cursor stands on: CR LF, LF or a lone CR.
Status TakeLineEnd(TextFile& file) {
  int c = 0;
  if (Status status = Peek(file, c); status != dos::kOk || c == kNoMore) return status;
  ++file.position;
  if (c != '\r') return dos::kOk;
  if (Status status = Peek(file, c); status != dos::kOk) return status;
  if (c == '\n') ++file.position;
  return dos::kOk;
}

// Reads characters of the current line up to its end; keeps at most `keep` of them in `text` when
// given, and stops after `stopAfter` characters.
Status ReadInLine(TextFile& file, VarString* text, std::size_t keep, std::size_t stopAfter) {
  if (!file.open || file.writing) return dos::kInvalidHandle;
  std::string chars;
  Status status = dos::kOk;
  for (std::size_t taken = 0; taken < stopAfter; ++taken) {
    int c = 0;
    status = Peek(file, c);
    if (status != dos::kOk || c == kNoMore || c == '\r' || c == '\n') break;
    if (chars.size() < keep) chars.push_back(static_cast<char>(c));
    ++file.position;
  }
  if (text != nullptr) text->Assign(chars);
  return status;
}

Status Flush(TextFile& file) {
  std::size_t done = 0;
  Status status = dos::Write(file.handle, file.buffer.data(), file.filled, done);
  if (status == dos::kOk && done < file.filled) status = kDiskWriteError;
  file.filled = 0;
  return status;
}

}  // namespace

void AssignText(TextFile& file, std::string_view dosName) {
  file = TextFile{};
  file.name = std::string(dosName);
}

Status ResetText(TextFile& file, Byte fileMode) {
  CloseOpen(file);
  file.buffer.assign(kBufferSize, 0);
  file.position = file.filled = 0;
  file.atEnd = false;
  file.writing = false;
  Status status = dos::Open(file.name.c_str(), fileMode, file.handle);
  file.open = status == dos::kOk;
  return status;
}

Status RewriteText(TextFile& file) {
  CloseOpen(file);
  file.buffer.assign(kBufferSize, 0);
  file.position = file.filled = 0;
  file.atEnd = false;
  file.writing = true;
  Status status = dos::Create(file.name.c_str(), 0, file.handle);
  file.open = status == dos::kOk;
  return status;
}

Status ReadLine(TextFile& file, VarString line) {
  // Characters beyond the capacity are skipped up to the line end.
  Status status = ReadInLine(file, &line, line.capacity(), SIZE_MAX);
  if (status == dos::kOk) status = TakeLineEnd(file);
  return status;
}

Status SkipLine(TextFile& file) {
  Status status = ReadInLine(file, nullptr, 0, SIZE_MAX);
  if (status == dos::kOk) status = TakeLineEnd(file);
  return status;
}

Status ReadChars(TextFile& file, VarString text, std::size_t count) {
  std::size_t limit = std::min(count, text.capacity());
  return ReadInLine(file, &text, limit, limit);
}

Status WriteText(TextFile& file, std::string_view text) {
  if (!file.open || !file.writing) return dos::kInvalidHandle;
  while (!text.empty()) {
    if (file.filled == file.buffer.size()) {
      if (Status status = Flush(file); status != dos::kOk) return status;
    }
    std::size_t n = std::min(text.size(), file.buffer.size() - file.filled);
    std::memcpy(file.buffer.data() + file.filled, text.data(), n);
    file.filled += n;
    text.remove_prefix(n);
  }
  return dos::kOk;
}

Status WriteLine(TextFile& file, std::string_view text) {
  Status status = WriteText(file, text);
  return status != dos::kOk ? status : WriteText(file, "\r\n");
}

Status CloseText(TextFile& file) {
  if (!file.open) return dos::kInvalidHandle;
  Status status = file.writing ? Flush(file) : Status{dos::kOk};
  Status closed = dos::Close(file.handle);
  file.open = false;
  file.buffer.clear();
  return status != dos::kOk ? status : closed;
}

}  // namespace platform::runtime
