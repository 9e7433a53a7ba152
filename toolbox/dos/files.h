// Directory searches, the existence test, deleting by pattern and the exclusive create that locks.
// Paths are DOS paths; patterns may hold * and ?.
#pragma once
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/runtime/pstring.h"
#include "platform/types.h"

namespace toolbox {

using SearchRecord = platform::dos::SearchRecord;

// One directory entry as the callers read it.
struct DirEntry {
  // As DOS reports it: upper case, name and extension joined by '.'; a long host name whole.
  platform::runtime::PString<255> name;
  platform::Byte attribute = 0;
  platform::DWord size = 0;
};

// DeleteMatching hands its pattern and the names it deletes to DOS in a buffer of this many bytes,
// the NUL included.
constexpr std::size_t kPathBufferBytes = 80;
// The longest pattern FindFirstEntry takes.
constexpr std::size_t kLongestSearchPattern = 80;

platform::Status DeleteFile(const char* path);
// Deletes every file the pattern matches, prefixed by the pattern's directory part (up to the last
// ':', '\' or '/'); what DOS refuses to delete (directories, read-only files) is passed over. A
// pattern of 80 characters or more deletes nothing.
void DeleteMatching(std::string_view pattern);
// DOS find first with the attribute mask, into the record.
platform::Status SearchFirst(const char* pattern, platform::Word attributes, SearchRecord& search);
// DOS find next on the search the record holds.
platform::Status SearchNext(SearchRecord& search);
// Find first on the program's shared search record; the entry is filled whatever the status. A
// pattern longer than kLongestSearchPattern finds nothing (path not found).
platform::Status FindFirstEntry(std::string_view pattern, platform::Word attributes, DirEntry& entry);
// True when an ordinary, read-only or archive file matches (no hidden or system files, no directories).
bool FileExists(std::string_view pattern);
// DOS create new: true only for the caller that made the file; the empty file stays.
bool CreateExclusive(const char* path);

}  // namespace toolbox
