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

namespace signon {

using namespace toolbox;

platform::RecordFile UserRegister;
UserRecord WorkingRecord;
DWord RecordNumber = 0;
bool RegisterLockHeld = false;

namespace {

constexpr Byte kRegisterFileMode = platform::dos::kDenyNone | platform::dos::kAccessReadWrite;
constexpr int kLockAttempts = 11;
constexpr int kLockMessageAttempt = 5;
// The search reads this many records at a time.
constexpr std::size_t kBlockRecords = 1260;

std::array<UserRecord, kBlockRecords> SearchBlock;

[[noreturn]] void RegisterFailure() {
  if (UserRegister.open) platform::CloseRecords(UserRegister);
  ReleaseRegisterLock();
  ExitAfterKey();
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

bool TakeRegisterLock() {
  for (int attempt = 1; attempt <= kLockAttempts; ++attempt) {
    bool taken = CreateExclusive(kRegisterLockPath);
    if (taken) {
      RegisterLockHeld = true;
      return true;
    }
    PauseSeconds(1);
    if (attempt == kLockMessageAttempt) {
      ClearSpan(23, 2, 75);
      WriteAt(23, 2, "The user lock file USERLOK.LOK cannot be created.");
    }
  }
  return false;
}

void ReleaseRegisterLock() {
  DeleteMatching(kRegisterLockPath);
  RegisterLockHeld = false;
}

bool FindUser() {
  std::memset(&WorkingRecord, ' ', sizeof WorkingRecord);
  DirEntry entry;
  if (FindFirstEntry(kUserRegisterPath, platform::dos::kArchive, entry) != 0) {
    RecordNumber = 0;
    return false;
  }
  // Only whole records count; a piece left at the end is overwritten by the next user added.
  DWord count = entry.size / DWord{sizeof(UserRecord)};
  if (platform::ResetRecords(UserRegister, kRegisterFileMode) != 0) RegisterFailure();
  bool found = SearchRecords(count);
  if (!found) RecordNumber = count + 1;
  platform::CloseRecords(UserRegister);
  return found;
}

void SaveUserRecord(bool takeLock) {
  if (takeLock && !TakeRegisterLock()) ExitAfterKey();
  Status status;
  if (RecordNumber == 0) {
    RecordNumber = 1;
    status = platform::RewriteRecords(UserRegister);
  } else {
    status = platform::ResetRecords(UserRegister, kRegisterFileMode);
  }
  if (status != 0) RegisterFailure();
  // An existing marker stays as it is; without the user's directory there is none.
  CreateExclusive(InUseMarker().str().c_str());
  WorkingRecord.active = 1;
  status = platform::SeekRecord(UserRegister, RecordNumber - 1);
  if (status == 0) status = platform::WriteRecord(UserRegister, &WorkingRecord);
  if (status != 0) RegisterFailure();
  if (platform::CloseRecords(UserRegister) != 0) RegisterFailure();
  ReleaseRegisterLock();
}

}  // namespace signon
