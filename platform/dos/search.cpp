// Find first / find next. A search takes its matching entries, attributes and all, when it starts;
// find next hands them out in name order, so deleting or adding entries during a search changes
// nothing of it. The record's first 21 bytes name the search and its position, so two records
// carry two searches that do not disturb each other.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <vector>

#include "platform/dos/attributes.h"
#include "platform/dos/critical.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/host.h"
#include "platform/dos/names.h"
#include "platform/dos/resolve.h"

namespace platform::dos {
namespace {

struct FoundEntry {
  std::string name;  // as DOS reports it: upper case
  Byte attribute;
  Word time;
  Word date;
  DWord size;
};

struct Search {
  DWord id;
  std::vector<FoundEntry> entries;
};

// Searches that may still be continued, oldest first. One ends when find next runs out, when its
// record starts a new search, or when kLiveSearches newer ones have started (DOS programs abandon
// searches without a word).
std::deque<Search> liveSearches;
constexpr std::size_t kLiveSearches = 64;
DWord lastSearchId = 0;

// Layout of SearchRecord::reserved.
constexpr std::size_t kIdAt = 0;
constexpr std::size_t kNextAt = 4;
constexpr std::size_t kCheckAt = 8;
constexpr DWord kCheckMask = 0x5EA2C4D1;

DWord ReadDWord(const SearchRecord& record, std::size_t at) {
  DWord value;
  std::memcpy(&value, record.reserved + at, sizeof value);
  return value;
}

void WriteDWord(SearchRecord& record, std::size_t at, DWord value) {
  std::memcpy(record.reserved + at, &value, sizeof value);
}

Search* SearchOf(const SearchRecord& record) {
  const DWord id = ReadDWord(record, kIdAt);
  if (id == 0 || ReadDWord(record, kCheckAt) != (id ^ kCheckMask)) return nullptr;
  const auto found = std::find_if(liveSearches.begin(), liveSearches.end(), [&](const Search& s) { return s.id == id; });
  return found == liveSearches.end() ? nullptr : &*found;
}

void EndSearch(const Search* search) {
  std::erase_if(liveSearches, [&](const Search& s) { return &s == search; });
}

void DosTimeAndDate(time_t when, Word& time, Word& date) {
  struct tm local {};
  localtime_r(&when, &local);
  if (local.tm_year < 80) {
    time = 0;
    date = (1 << 5) | 1;  // 1 January 1980, the first day DOS can tell
    return;
  }
  const int year = std::min(local.tm_year - 80, 127);
  time = static_cast<Word>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
  date = static_cast<Word>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

void Describe(SearchRecord& record, const FoundEntry& entry) {
  record.attribute = entry.attribute;
  record.time = entry.time;
  record.date = entry.date;
  record.size = entry.size;
  std::memset(record.name, 0, sizeof record.name);
  if (entry.name.size() < sizeof record.name) {
    std::memcpy(record.name, entry.name.data(), entry.name.size());
  } else {
    std::memcpy(record.name, entry.name.data(), sizeof record.name - 2);
    record.name[sizeof record.name - 2] = '*';
  }
}

// The entry as the search reports it, with its details as its file system has them now, as DOS's
// find first asks a file server: a network file system's client may otherwise answer from what it
// saw a moment ago (a FUSE mount for a second by default), and a register whose size is old puts a
// new user over another's. An entry the mask leaves out or that cannot be looked at (gone since the
// listing, a link to nothing or in a loop, a place not to be entered) is passed over: nothing is added,
// and only a failing drive ends the search.
// `fresh`: what was just asked of the entry that way, if it was.
Status Found(const HostFolder& folder, const std::string& name, const std::string& hostName, Word mask,
             std::vector<FoundEntry>& entries, const struct stat* fresh = nullptr) {
  struct stat info {};
  if (fresh != nullptr) {
    info = *fresh;
  } else if (host::LookAtFresh(folder.descriptor, hostName.c_str(), info) != 0) {
    const Status status = DosErrorFromHost(errno, false);
    return IsCritical(status) ? status : Status{kOk};
  }
  const Byte attribute = DosAttributes(folder.descriptor, hostName, info);
  if (!MatchesSearchAttributes(attribute, mask)) return kOk;
  FoundEntry entry{name, attribute, 0, 0, 0};
  DosTimeAndDate(info.st_mtime, entry.time, entry.date);
  if (S_ISREG(info.st_mode)) {
    entry.size = info.st_size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<DWord>(info.st_size);
  }
  entries.push_back(std::move(entry));
  return kOk;
}

// The entries of the folder that the pattern and the mask select, in name order. A name without
// wildcards is looked up as any name is, without the folder being listed, where it is there.
Status TakeEntries(const HostFolder& folder, const std::string& pattern, Word mask,
                   std::vector<FoundEntry>& entries) {
  entries.clear();
  if (!HasWildcards(pattern) && pattern.back() != '.') {
    std::string hostName;
    if (const Status status = SpellingToTry(folder, pattern, hostName); status != kOk)
      return IsCritical(status) ? status : Status{kOk};
    struct stat info {};
    if (host::LookAtFresh(folder.descriptor, hostName.c_str(), info) == 0)
      return Found(folder, UpperName(hostName), hostName, mask, entries, &info);
    if (errno != ENOENT) {
      const Status status = DosErrorFromHost(errno, false);
      return IsCritical(status) ? status : Status{kOk};
    }
    // Another spelling, found the way every name is; without one nothing matches.
    const Status status = LookUpOtherSpelling(folder, pattern, hostName, info);
    if (status == kOk) return Found(folder, UpperName(hostName), hostName, mask, entries);
    return IsCritical(status) ? status : Status{kOk};
  }
  std::map<std::string, std::string> visible;  // upper-case name -> the host spelling DOS sees
  const int listed = host::List(folder.descriptor, [&](const char* name, unsigned char) {
    if (VisibleHostName(name) && MatchesPattern(pattern, name)) KeepSpellingDosSees(visible, name);
  });
  if (listed != 0) return LastHostError(false, kPathNotFound);
  for (auto& [name, hostName] : visible) {
    if (const Status status = Found(folder, name, hostName, mask, entries); status != kOk) return status;
  }
  return kOk;
}

}  // namespace

Status FindFirst(const char* pattern, Word attributes, SearchRecord& record) {
  if (const Search* old = SearchOf(record)) EndSearch(old);
  std::vector<FoundEntry> entries;
  const Status status = ByPath(DriveOfPath(pattern), false, [&]() -> Status {
    HostLocation location;
    if (const Status found = ResolveLocation(pattern, location); found != kOk) return found;
    if (location.last.empty()) {
      entries.clear();
      return kOk;
    }
    return TakeEntries(*location.folder, location.last, attributes, entries);
  });
  if (status != kOk) return status;
  if (entries.empty()) return kNoMoreFiles;
  if (liveSearches.size() == kLiveSearches) liveSearches.pop_front();
  if (++lastSearchId == 0) ++lastSearchId;
  liveSearches.push_back(Search{lastSearchId, std::move(entries)});
  std::memset(record.reserved, 0, sizeof record.reserved);
  WriteDWord(record, kIdAt, lastSearchId);
  WriteDWord(record, kCheckAt, lastSearchId ^ kCheckMask);
  WriteDWord(record, kNextAt, 1);
  Describe(record, liveSearches.back().entries.front());
  return kOk;
}

Status FindNext(SearchRecord& record) {
  Search* search = SearchOf(record);
  if (search == nullptr) return kNoMoreFiles;
  const DWord next = ReadDWord(record, kNextAt);
  if (next >= search->entries.size()) {
    EndSearch(search);
    return kNoMoreFiles;
  }
  Describe(record, search->entries[next]);
  WriteDWord(record, kNextAt, next + 1);
  return kOk;
}

std::string FoundName(const SearchRecord& record) {
  const Search* search = SearchOf(record);
  const DWord next = ReadDWord(record, kNextAt);
  if (search != nullptr && next >= 1 && next <= search->entries.size()) return search->entries[next - 1].name;
  return std::string(record.name, strnlen(record.name, sizeof record.name));
}

}  // namespace platform::dos
