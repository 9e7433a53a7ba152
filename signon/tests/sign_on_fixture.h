// A temporary product directory, made the current directory, and a fresh headless console.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "signon/program_state.h"
#include "signon/startup.h"
#include "signon/user_register.h"
#include "tests/support/headless.h"
#include "tests/support/register_record.h"
#include "tests/support/temp_dir.h"

namespace signon {

namespace fs = std::filesystem;
namespace headless = platform::headless;

// The entry of the directory whose name matches case-blind (DOS names have no case); the name as given
// when there is none.
inline fs::path FindCaseBlind(const fs::path& directory, const std::string& name) {
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error))
    if (lower(entry.path().filename().string()) == lower(name)) return entry.path();
  return directory / name;
}

class ProductDirectory : public InTempDir {
 protected:
  void SetUp() override {
    fs::create_directory(dir_ / "SYS");
    headless::Reset();
    MonochromeSwitch = ' ';
    SelectColourSet();
    RegisterLockHeld = false;
    platform::runtime::AssignRecords(UserRegister, kUserRegisterPath, sizeof(UserRecord));
  }
  fs::path RegisterPath() const { return FindCaseBlind(dir_ / "SYS", "UserID.Fil"); }
  fs::path LockPath() const { return FindCaseBlind(dir_ / "SYS", "UserLock.Lok"); }
  std::string Register() const { return ReadHostFile(RegisterPath()); }
  void SetRegister(const std::string& bytes) const { WriteHostFile(RegisterPath(), bytes); }
  bool LockPresent() const { return fs::exists(LockPath()); }
};

}  // namespace signon
