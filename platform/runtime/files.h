// The Pascal run time's file variables: text files and files of fixed-length records. Every operation
// returns a DOS status; a caller that does not test it passes it to IoCheck, which ends the program
// with the run time's file-error report, as the run time does for a file error that is not trapped.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/runtime/pstring.h"

namespace platform::runtime {

// Ends the program with a report on standard error that names the DOS error and the file, after the
// terminal is restored; exit code 2.
[[noreturn]] void FileErrorReport(Status status, std::string_view fileName);
inline void IoCheck(Status status, std::string_view fileName) {
  if (status != 0) FileErrorReport(status, fileName);
}

struct TextFile {
  std::string name;
  dos::Handle handle = 0;
  bool open = false;
  bool writing = false;
  std::vector<char> buffer;
  std::size_t position = 0;
  std::size_t filled = 0;
  bool atEnd = false;
};

void AssignText(TextFile& file, std::string_view dosName);
// Reset with the run time's FileMode (access and sharing bits, e.g. 40h read deny none).
Status ResetText(TextFile& file, Byte fileMode);
// Rewrite: create or empty the file, open for writing.
Status RewriteText(TextFile& file);
// ReadLn into a string: the characters of the line up to its end, at most the string's capacity;
// the rest of the line is skipped. At the end of the file the string becomes empty.
Status ReadLine(TextFile& file, VarString line);
// ReadLn with nothing: skips one line.
Status SkipLine(TextFile& file);
// Read(f, c) up to count characters of the current line into the string (stops at the line end,
// which stays unread); capacity also limits.
Status ReadChars(TextFile& file, VarString text, std::size_t count);
Status WriteText(TextFile& file, std::string_view text);
Status WriteLine(TextFile& file, std::string_view text);  // the text and CR LF
Status CloseText(TextFile& file);

struct RecordFile {
  std::string name;
  dos::Handle handle = 0;
  bool open = false;
  std::size_t recordSize = 0;
};

void AssignRecords(RecordFile& file, std::string_view dosName, std::size_t recordSize);
// Reset: open an existing file with the FileMode (e.g. 42h read/write deny none).
Status ResetRecords(RecordFile& file, Byte fileMode);
// Rewrite: create or truncate, open read/write.
Status RewriteRecords(RecordFile& file);
// Record numbers count from 0, as Seek takes them.
Status SeekRecord(RecordFile& file, DWord record);
// Reads one whole record; a record beyond the end of the file (or a part of one) is an error (100).
Status ReadRecord(RecordFile& file, void* record);
Status WriteRecord(RecordFile& file, const void* record);
Status CloseRecords(RecordFile& file);

enum : Status { kReadPastEnd = 100, kDiskWriteError = 101 };

}  // namespace platform::runtime
