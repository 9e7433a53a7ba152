// DOS file, directory and memory services (INT 21h) on the host file system.
// Paths are DOS paths: backslashes, optional drive letter, case-blind. Every service answers with a
// DOS status (0 success, else the DOS error code). When a program has installed a critical-error
// handler (critical_error.h), hardware-level failures go to it first.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::dos {

// DOS error codes used by the system.
enum : Status {
  kOk = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInsufficientMemory = 8,
  kInvalidBlock = 9,
  kBadEnvironment = 10,
  kBadFormat = 11,
  kInvalidAccess = 12,
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kNotReady = 21,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kDiskFull = 39,  // reported by write as a short count in DOS; the layer reports it as a status
  kFileExists = 80,
};

// File attribute bits.
enum : Byte {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kVolumeLabel = 0x08,
  kDirectory = 0x10,
  kArchive = 0x20,
};

// Open modes: access in bits 0..2, sharing in bits 4..6.
enum : Byte {
  kAccessRead = 0x00,
  kAccessWrite = 0x01,
  kAccessReadWrite = 0x02,
  kDenyNone = 0x40,
};

using Handle = Word;

#pragma pack(push, 1)
// The disk transfer area of find first / find next, in DOS's published layout.
struct SearchRecord {
  Byte reserved[21];  // the search's own state; two records never disturb each other
  Byte attribute;
  Word time;
  Word date;
  DWord size;
  char name[13];  // NUL-terminated, upper case, name and extension joined by '.'
};
#pragma pack(pop)
static_assert(sizeof(SearchRecord) == 43);

// 0Dh: what the layer keeps of the disk (the folders reached, their listings) is let go, so that
// everything is looked at afresh: another program may have changed it.
void ResetDisk();

Status Open(const char* path, Byte mode, Handle& handle);           // 3Dh
Status Create(const char* path, Word attributes, Handle& handle);   // 3Ch: create or truncate
Status CreateNew(const char* path, Word attributes, Handle& handle);  // 5Bh: fails with 80 if it exists
Status Close(Handle handle);                                        // 3Eh
Status Read(Handle handle, void* buffer, std::size_t count, std::size_t& done);         // 3Fh
Status Write(Handle handle, const void* buffer, std::size_t count, std::size_t& done);  // 40h
Status Seek(Handle handle, DWord offset, Byte origin, DWord& position);  // 42h: origin 0 start, 1 here, 2 end
Status Commit(Handle handle);                                       // 68h: to disk
Status Delete(const char* path);                                    // 41h
Status Rename(const char* from, const char* to);                    // 56h: fails if `to` exists
// Like Rename, but an existing `to` is replaced in one step (the host's rename).
Status Replace(const char* from, const char* to);
Status MakeDirectory(const char* path);                             // 39h
Status GetAttributes(const char* path, Word& attributes);           // 4300h
Status SetAttributes(const char* path, Word attributes);            // 4301h: only read-only takes effect
Status FindFirst(const char* pattern, Word attributes, SearchRecord& record);  // 4Eh with the DTA at record
Status FindNext(SearchRecord& record);                              // 4Fh
// The whole name of the entry the record describes. A name of more than 12 characters does not fit
// the record's name field, which then holds its first 11 and a '*' (never a name of another file).
std::string FoundName(const SearchRecord& record);
// '*' or '?' in a name: a pattern for FindFirst rather than the name of one entry.
bool HasWildcards(std::string_view name);

// The host path a DOS path names now (for handing names to host programs); empty when it names none
// and cannot be created.
std::string HostPath(const char* path);
// The host path of a DOS name (which may hold backslashes) inside a host directory (of PATH, say), each
// component found case-blind as everywhere else; a component not there keeps its spelling.
std::string HostPathIn(const std::string& hostDirectory, const std::string& dosName);

// The date and the time of day (2Ah, 2Ch), local time.
void GetDate(Word& year, Byte& month, Byte& day);
void GetTime(Byte& hour, Byte& minute, Byte& second);

// DOS's part of a program start (4Bh): the program file that a DOS name names in a host directory (of
// PATH, say; empty: the current directory, as a DOS path), found case-blind, then handed to `start`,
// which returns only when the start fails, with its status. A critical error met on the way, or
// reported by `start`, goes to the critical-error handler, and the whole is tried again while it
// answers retry. `found` tells whether a file was found and `start` called; without one the status
// is 2 or 3, or that of the failure that stopped the look-up.
Status LoadProgramFile(const std::string& hostDirectory, const std::string& dosName,
                       const std::function<Status(const std::string& hostPath)>& start, bool& found);

// Memory blocks, in paragraphs of 16 bytes.
Status AllocateMemory(Word paragraphs, Word& segment);  // 48h
Status FreeMemory(Word segment);                         // 49h
Byte* MemoryBlock(Word segment);                          // the bytes of an allocated block
// For tests: at most this many paragraphs can be allocated in all (default: no limit).
void LimitMemory(std::size_t paragraphs);

}  // namespace platform::dos
