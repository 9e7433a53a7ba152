#include "toolbox/dos/files.h"

#include <algorithm>
#include <string>

using platform::Status;
using platform::Word;

namespace toolbox {

namespace {

using PathBuffer = char[kPathBufferBytes];

// The NUL-terminated form of a pattern that the caller has found to fit.
template <std::size_t Bytes>
void CopyToPath(std::string_view text, char (&path)[Bytes]) {
  std::copy_n(text.data(), text.size(), path);
  path[text.size()] = '\0';
}

// The program's one search record for FindFirstEntry.
SearchRecord sharedSearch{};

constexpr Word kEveryEntry = 0x3F;
constexpr Word kFilesOnly = platform::dos::kArchive;

}  // namespace

Status DeleteFile(const char* path) { return platform::dos::Delete(path); }

void DeleteMatching(std::string_view pattern) {
  // A cut pattern could name other files than the caller's; such a pattern deletes nothing.
  if (pattern.size() >= kPathBufferBytes) return;
  PathBuffer path;
  CopyToPath(pattern, path);
  SearchRecord search{};
  Status status = SearchFirst(path, kEveryEntry, search);
  if (status != platform::dos::kOk) return;
  // The directory the search looked in: DOS takes '/' as a separator too.
  std::size_t cut = pattern.find_last_of(":\\/");
  std::string_view prefix = cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
  while (status == platform::dos::kOk) {
    std::string name = platform::dos::FoundName(search);
    // A name that does not fit beside the prefix is passed over, never deleted under a cut name.
    if (prefix.size() + name.size() < kPathBufferBytes) {
      PathBuffer victim;
      std::copy(prefix.begin(), prefix.end(), victim);
      std::copy(name.begin(), name.end(), victim + prefix.size());
      victim[prefix.size() + name.size()] = '\0';
      DeleteFile(victim);  // what DOS refuses (directories, read-only files) stays
    }
    status = SearchNext(search);
  }
}

Status SearchFirst(const char* pattern, Word attributes, SearchRecord& search) {
  return platform::dos::FindFirst(pattern, attributes, search);
}

Status SearchNext(SearchRecord& search) { return platform::dos::FindNext(search); }

Status FindFirstEntry(std::string_view pattern, Word attributes, DirEntry& entry) {
  // A cut pattern could be about another file: a longer one finds nothing.
  Status status = platform::dos::kPathNotFound;
  if (pattern.size() <= kLongestSearchPattern) {
    char path[kLongestSearchPattern + 1];
    CopyToPath(pattern, path);
    status = SearchFirst(path, attributes, sharedSearch);
  }
  entry.size = sharedSearch.size;
  entry.attribute = sharedSearch.attribute;
  entry.name = platform::dos::FoundName(sharedSearch);
  return status;
}

bool FileExists(std::string_view pattern) {
  DirEntry entry;
  return FindFirstEntry(pattern, kFilesOnly, entry) == platform::dos::kOk;
}

bool CreateExclusive(const char* path) {
  platform::dos::Handle handle = 0;
  if (platform::dos::CreateNew(path, 0, handle) != platform::dos::kOk) return false;
  platform::dos::Close(handle);
  return true;
}

}  // namespace toolbox
