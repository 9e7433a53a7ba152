// A user register of any bytes and size, searched and saved to as corvlan signs a user on: the first
// record of the user's ID is found, only its active flag changes, a new user goes after the whole
// records (over any piece left at the end), every other byte stays as it was and no lock is left.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/runtime/files.h"
#include "signon/program_state.h"
#include "signon/user_register.h"
#include "tests/support/headless.h"
#include "tests/support/register_record.h"

namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;

constexpr std::size_t kRecord = sizeof(signon::UserRecord);
constexpr std::size_t kIdBytes = 8;
constexpr std::string_view kName = "FUZZ USER                     ";

fs::path treeRoot;

std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one entry of a directory, with a name equal to `name` but for case.
fs::path OnlyEntry(const fs::path& directory, std::string_view name) {
  fs::path found;
  int entries = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    found = entry.path();
    ++entries;
  }
  Check(entries == 1);
  const std::string host = found.filename().string();
  Check(host.size() == name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    Check(std::toupper(static_cast<unsigned char>(host[i])) == name[i]);
  }
  return found;
}

bool SameId(std::string_view record, std::string_view id) {
  return record[0] == '\x08' && record.substr(1, kIdBytes) == id;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  treeRoot = ScratchTree();
  Check(chdir(treeRoot.c_str()) == 0);
  return 0;
}

// Byte 0: bit 0 a register exists, bit 1 the user's directory exists, bit 2 the register starts with
// 1255 to 1262 records of no user (past the search's first block), bit 3 the found user is saved under
// a lock taken afresh. Bytes 1 to 8: the ID, up to the first that is no upper-case letter or digit.
// The rest: the register's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 + kIdBytes) return 0;
  const std::uint8_t flags = data[0];
  std::string id;
  for (std::size_t i = 1; i <= kIdBytes && (std::isupper(data[i]) || std::isdigit(data[i])); ++i) {
    id += static_cast<char>(data[i]);
  }
  // The sign-on dialogue takes no empty ID; SYS as a user's directory would share the register's.
  if (id.empty() || id == "SYS") id = "A";
  const std::string trimmedId = id;
  id.resize(kIdBytes, ' ');

  std::string before;
  if (flags & 4) {
    std::string noUser(kRecord, ' ');
    noUser[0] = '\0';
    for (int i = 0; i < 1255 + (flags >> 4) % 8; ++i) before += noUser;
  }
  before.append(reinterpret_cast<const char*>(data) + 1 + kIdBytes, size - 1 - kIdBytes);

  for (const fs::directory_entry& entry : fs::directory_iterator(treeRoot)) fs::remove_all(entry.path());
  fs::create_directory("SYS");
  if (flags & 1) std::ofstream("SYS/USERID.FIL", std::ios::binary) << before;
  if (flags & 2) fs::create_directory(trimmedId);

  headless::Reset();
  headless::Type("x");  // ends the wait after a register failure
  signon::RegisterLockHeld = false;
  platform::runtime::AssignRecords(signon::UserRegister, signon::kUserRegisterPath, kRecord);
  signon::UserId = id;
  bool found = false;
  const headless::Outcome outcome = headless::Run([&] {
    Check(signon::TakeRegisterLock());
    found = signon::FindUser();
    if (!found) {
      SetRecordId(signon::WorkingRecord, signon::UserId);
      SetRecordName(signon::WorkingRecord, kName);
    }
    if (found && (flags & 8)) {
      signon::ReleaseRegisterLock();
      signon::SaveUserRecord(true);
    } else {
      signon::SaveUserRecord(false);
    }
  });
  Check(outcome.end == headless::Outcome::End::Exited && outcome.exitCode == 0);
  Check(!signon::RegisterLockHeld && !signon::UserRegister.open);

  // The register alone in SYS: no lock left.
  const std::string after = ReadHostFile(OnlyEntry("SYS", "USERID.FIL"));
  const std::size_t whole = (flags & 1) ? before.size() / kRecord : 0;
  std::size_t first = 0;
  while (first < whole && !SameId(std::string_view(before).substr(first * kRecord, kRecord), id)) ++first;
  Check(found == (first < whole));
  if (found) {
    Check(signon::RecordNumber == first + 1);
    std::string expected = before;
    expected[first * kRecord + offsetof(signon::UserRecord, active)] = '\x01';
    Check(after == expected);
  } else {
    Check(signon::RecordNumber == whole + 1);
    Check(after == before.substr(0, whole * kRecord) + RecordBytes(id, std::string(kName)));
  }

  // Nothing else in the product directory; the in-use marker empty, made only in the user's directory.
  const auto entries = std::distance(fs::directory_iterator(treeRoot), fs::directory_iterator());
  Check(entries == ((flags & 2) ? 2 : 1));
  if (flags & 2) Check(fs::file_size(OnlyEntry(trimmedId, "INUSE.LOK")) == 0);
  return 0;
}
