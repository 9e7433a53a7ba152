// The user register .\SYS\UserID.Fil and the users' in-use markers; the register's lock is in
// register_lock.h.
#pragma once
#include <string_view>

#include "platform/runtime/files.h"
#include "platform/runtime/pstring.h"
#include "platform/types.h"
#include "signon/register_lock.h"

namespace signon {

// One user in the register, byte for byte as the main program reads it.
#pragma pack(push, 1)
struct UserRecord {
  platform::Byte idLength;  // 8 in every record written here
  char id[8];     // upper-case letters and digits, blank padded
  char idFiller;
  platform::Byte nameLength;  // 30 in every record written here
  char name[38];    // the 30 characters typed, then 8 blanks
  char nameFiller;
  platform::Byte active;  // 1 in every record written here
  char activeFiller;
};
#pragma pack(pop)
static_assert(sizeof(UserRecord) == 52);

inline constexpr const char* kUserRegisterPath = ".\\SYS\\UserID.Fil";

// The register's file variable; records of 52 bytes, opened read/write deny none.
extern platform::runtime::RecordFile UserRegister;
// The record that was found, or the one being built for a new user.
extern UserRecord WorkingRecord;
// The working record's number in the register (from 1); the record count + 1 for a user not found;
// 0 when the register did not exist at the last search.
extern platform::DWord RecordNumber;

void SetRecordId(UserRecord& record, std::string_view id);
void SetRecordName(UserRecord& record, std::string_view name);
// The stored name as its length byte gives it, at most the 38 characters the record holds.
std::string_view RecordName(const UserRecord& record);

// ".\" + UserId without its blanks + "\INUSE.LOK".
platform::runtime::PString<132> InUseMarker();

// Searches the register for UserId; the caller holds the lock. A failure ends the run.
bool FindUser();
// Writes the working record at RecordNumber with its active flag set, makes the in-use marker and
// releases the lock; takes the lock first when asked. The record is read back before the lock goes:
// when another workstation's write has taken its place (on a share whose create-new is not
// exclusive, two runs can hold the lock at once), or the lock is no longer this run's, the record
// is placed again under a lock taken anew. A failure ends the run.
void SaveUserRecord(bool takeLock);

}  // namespace signon
