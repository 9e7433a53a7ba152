// Pascal files of fixed-length records over the DOS services.
#include "platform/runtime/files.h"

namespace platform::runtime {
namespace {

// Ties `open` to the outcome, so a failed reopen leaves the file closed and later calls stop at
// their `open` test.
Status Opened(RecordFile& file, Status status) {
  file.open = status == dos::kOk;
  return status;
}

}  // namespace

void AssignRecords(RecordFile& file, std::string_view dosName, std::size_t recordSize) {
  file = RecordFile{};
  file.name = std::string(dosName);
  file.recordSize = recordSize;
}

Status ResetRecords(RecordFile& file, Byte fileMode) {
  if (file.open) CloseRecords(file);
  return Opened(file, dos::Open(file.name.c_str(), fileMode, file.handle));
}

Status RewriteRecords(RecordFile& file) {
  if (file.open) CloseRecords(file);
  return Opened(file, dos::Create(file.name.c_str(), 0, file.handle));
}

Status SeekRecord(RecordFile& file, DWord record) {
  if (!file.open) return dos::kInvalidHandle;
  // Widened before the multiplication: record 100,000,000 of 52 bytes lies at 5,200,000,000, which
  // would wrap in 32 bits. Such an offset is refused and the position stays put.
  unsigned long long offset = static_cast<unsigned long long>(record) * file.recordSize;
  if (offset > 0xFFFFFFFFull) return kReadPastEnd;
  DWord position = 0;
  return dos::Seek(file.handle, static_cast<DWord>(offset), 0, position);
}

Status ReadRecord(RecordFile& file, void* record) {
  if (!file.open) return dos::kInvalidHandle;
  std::size_t done = 0;
  Status status = dos::Read(file.handle, record, file.recordSize, done);
  // DOS reports a short read as success, so the count decides: 26 bytes of a 52-byte record become
  // error 100.
  if (status == dos::kOk && done < file.recordSize) status = kReadPastEnd;
  return status;
}

Status WriteRecord(RecordFile& file, const void* record) {
  if (!file.open) return dos::kInvalidHandle;
  std::size_t done = 0;
  Status status = dos::Write(file.handle, record, file.recordSize, done);
  // A full disk likewise shows as success with too few bytes written.
  if (status == dos::kOk && done < file.recordSize) status = kDiskWriteError;
  return status;
}

Status CloseRecords(RecordFile& file) {
  if (!file.open) return dos::kInvalidHandle;
  // Cleared before the close, so the file counts as closed even when DOS reports a failure.
  file.open = false;
  return dos::Close(file.handle);
}

}  // namespace platform::runtime
