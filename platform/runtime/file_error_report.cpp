// The run time's report for a file error the program did not trap.
#include <cstdio>

#include "platform/console/console.h"
#include "platform/runtime/files.h"

namespace platform::runtime {
namespace {

// One row of the lookup table; the text is a string literal, so nobody has to free it.
struct ErrorText {
  Status code;
  const char* text;
};

// DOS codes and the run time's own 100 and 101 share one number space, so a single table serves
// both.
constexpr ErrorText kErrorTexts[] = {
    {dos::kInvalidFunction, "Invalid function"},
    {dos::kFileNotFound, "File not found"},
    {dos::kPathNotFound, "Path not found"},
    {dos::kTooManyOpenFiles, "Too many open files"},
    {dos::kAccessDenied, "Access denied"},
    {dos::kInvalidHandle, "Invalid handle"},
    {dos::kInsufficientMemory, "Insufficient memory"},
    {dos::kInvalidBlock, "Invalid memory block address"},
    {dos::kInvalidDrive, "Invalid drive"},
    {dos::kNoMoreFiles, "No more files"},
    {dos::kWriteProtected, "Write protect error"},
    {dos::kNotReady, "Drive not ready"},
    {dos::kWriteFault, "Write fault"},
    {dos::kReadFault, "Read fault"},
    {dos::kGeneralFailure, "General failure"},
    {dos::kSharingViolation, "Sharing violation"},
    {dos::kDiskFull, "Disk full"},
    {dos::kFileExists, "File exists"},
    {kReadPastEnd, "Read past end of file"},
    {kDiskWriteError, "Disk write error"},
};

// Searches in table order and never returns null: a status without a row gives the general text.
const char* TextOf(Status status) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == status) return entry.text;
  }
  return "File error";
}

}  // namespace

void FileErrorReport(Status status, std::string_view fileName) {
  console::Current().RestoreForMessage();
  // The name is a view and need not end in a zero, so its length goes in through %.*s.
  std::fprintf(stderr, "File error %u (%s) on %.*s\n", static_cast<unsigned>(status), TextOf(status),
               static_cast<int>(fileName.size()), fileName.data());
  // A null argument flushes all open output streams, not just stderr. It has to come before the
  // abort, which ends the program.
  std::fflush(nullptr);
  // Ends at once, as the run time does: no clean-up of the program's own runs.
  console::Abort(2);
}

}  // namespace platform::runtime
