#include "signon/user_register.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/dos/dos.h"
#include "signon/pause.h"
#include "signon/program_state.h"
#include "signon/startup.h"
#include "toolbox/dos/dos_strings.h"
#include "toolbox/dos/files.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;
using platform::DWord;
using platform::Status;

namespace runtime = platform::runtime;

using runtime::PString;

namespace signon {

using namespace toolbox;

runtime::RecordFile UserRegister;
UserRecord WorkingRecord;
DWord RecordNumber = 0;

namespace {

constexpr Byte kRegisterFileMode = platform::dos::kDenyNone | platform::dos::kAccessReadWrite;
// Saves whose record another workstation's write took the place of, before the run gives up.
constexpr int kSaveAttempts = 5;
// The search reads this many records at a time.
constexpr std::size_t kBlockRecords = 1260;

std::array<UserRecord, kBlockRecords> SearchBlock;

[[noreturn]] void RegisterFailure() {
  if (UserRegister.open) runtime::CloseRecords(UserRegister);
  ReleaseRegisterLock();
  ExitAfterKey();
}

// The whole records of the register as it is now; false when there is none.
bool RecordCount(DWord& count) {
  DirEntry entry;
  if (FindFirstEntry(kUserRegisterPath, platform::dos::kArchive, entry) != 0) return false;
  count = entry.size / DWord{sizeof(UserRecord)};
  return true;
}

bool SameId(const UserRecord& record) {
  return record.idLength == UserId.size() &&
         std::memcmp(record.id, UserId.data(), UserId.size()) == 0;
}

// Reads the register from its start until UserId turns up or `count` records are read; RecordNumber
// ends on the record found or on the last one read.
bool SearchRecords(DWord count) {
  RecordNumber = 0;
  while (RecordNumber < count) {
    std::size_t wanted = std::min<std::size_t>(count - RecordNumber, kBlockRecords);
    std::size_t done = 0;
    Status status = platform::dos::Read(UserRegister.handle, SearchBlock.data(),
                                        wanted * sizeof(UserRecord), done);
    std::size_t whole = status == 0 ? done / sizeof(UserRecord) : 0;
    for (std::size_t i = 0; i < whole; ++i) {
      ++RecordNumber;
      if (SameId(SearchBlock[i])) {
        WorkingRecord = SearchBlock[i];
        return true;
      }
    }
    if (whole < wanted) RegisterFailure();
  }
  return false;
}

}  // namespace

void SetRecordId(UserRecord& record, std::string_view id) {
  std::size_t n = std::min(id.size(), sizeof record.id);
  std::memcpy(record.id, id.data(), n);
  record.idLength = static_cast<Byte>(n);
}

void SetRecordName(UserRecord& record, std::string_view name) {
  std::size_t n = std::min(name.size(), sizeof record.name);
  std::memcpy(record.name, name.data(), n);
  record.nameLength = static_cast<Byte>(n);
}

std::string_view RecordName(const UserRecord& record) {
  return {record.name, std::min<std::size_t>(record.nameLength, sizeof record.name)};
}

PString<132> InUseMarker() {
  PString<8> id = UserId;
  Trim(id);
  return Concat(".\\", id, "\\INUSE.LOK");
}

bool FindUser() {
  std::memset(&WorkingRecord, ' ', sizeof WorkingRecord);
  // Only whole records count; a piece left at the end is overwritten by the next user added.
  DWord count = 0;
  if (!RecordCount(count)) {
    RecordNumber = 0;
    return false;
  }
  if (runtime::ResetRecords(UserRegister, kRegisterFileMode) != 0) RegisterFailure();
  bool found = SearchRecords(count);
  if (!found) RecordNumber = count + 1;
  runtime::CloseRecords(UserRegister);
  return found;
}

namespace {

// Record n of the open register.
bool ReadOpenRecord(DWord n, UserRecord& record) {
  Status status = runtime::SeekRecord(UserRegister, n - 1);
  if (status == 0) status = runtime::ReadRecord(UserRegister, &record);
  return status == 0;
}

// Opens the register for the save and checks RecordNumber against it as it is now: the place found
// for the user must still be the user's, or the next one after the last record. Otherwise another
// workstation has written there (or made the register that was missing) since the search, and the
// user is looked for again: found, that record is taken; not found, the user goes after the last
// record. Without a register one is made, where the search found none either.
void OpenAndPlaceRecord() {
  DWord count = 0;
  const bool present = RecordCount(count);
  const bool make = !present && RecordNumber == 0;
  if (make) RecordNumber = 1;
  const Status opened =
      make ? runtime::RewriteRecords(UserRegister) : runtime::ResetRecords(UserRegister, kRegisterFileMode);
  if (opened != 0) RegisterFailure();
  if (!present) return;
  UserRecord stored;
  if (RecordNumber >= 1 && RecordNumber <= count && ReadOpenRecord(RecordNumber, stored) && SameId(stored)) return;
  if (RecordNumber == count + 1) return;
  if (runtime::SeekRecord(UserRegister, 0) != 0) RegisterFailure();
  if (!SearchRecords(count)) RecordNumber = count + 1;
}

// Writes the working record at its place in the open register and reads it back: true while the
// record read back is the one written.
bool WriteWorkingRecord() {
  // An existing marker stays as it is; without the user's directory there is none.
  CreateExclusive(InUseMarker().str().c_str());
  WorkingRecord.active = 1;
  Status status = runtime::SeekRecord(UserRegister, RecordNumber - 1);
  if (status == 0) status = runtime::WriteRecord(UserRegister, &WorkingRecord);
  if (status != 0) RegisterFailure();
  UserRecord stored;
  const bool inPlace =
      ReadOpenRecord(RecordNumber, stored) && std::memcmp(&stored, &WorkingRecord, sizeof stored) == 0;
  if (runtime::CloseRecords(UserRegister) != 0) RegisterFailure();
  return inPlace;
}

}  // namespace

void SaveUserRecord(bool takeLock) {
  for (int attempt = 1;; ++attempt) {
    if (takeLock && !TakeRegisterLock()) ExitAfterKey();
    // A lock held since the search may have been lost meanwhile; one just taken is known to be ours.
    bool kept = takeLock || RegisterLockStillOurs();
    // A save that has to be made again takes the lock anew.
    takeLock = true;
    if (kept) {
      OpenAndPlaceRecord();
      kept = WriteWorkingRecord();
    }
    kept = ReleaseRegisterLock() && kept;
    if (kept) return;
    if (attempt == kSaveAttempts) {
      ShowMessage("Another workstation changed the register at the same time: sign on again.");
      ExitAfterKey();
    }
  }
}

}  // namespace signon
