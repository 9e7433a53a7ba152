// A fresh temporary directory that a test runs in, removed afterwards with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/dos/dos.h"

inline void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The whole file; empty for a missing file or a directory.
inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

// The directory is the current one while the object lives. Tests that make entries read-only or
// unreadable need no cleanup of their own: the owner gets every right back before the removal.
class TempDir {
 public:
  TempDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "blg-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::filesystem::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
    path_ = pattern;
    std::filesystem::current_path(path_);
    platform::dos::ResetDisk();  // a new current directory: nothing the layer kept of the last one holds
  }
  ~TempDir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    platform::dos::ResetDisk();
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code walk;
    for (fs::recursive_directory_iterator it(path_, walk), end; !walk && it != end; it.increment(walk)) {
      if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    std::error_code error;
    fs::remove_all(path_, error);
    if (error) ADD_FAILURE() << "left behind: " << path_ << ": " << error.message();
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& previous() const { return previous_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

class InTempDir : public ::testing::Test {
 protected:
  // A host file with the given contents, relative to the directory.
  void MakeFile(const std::string& name, const std::string& contents = "") const {
    WriteHostFile(dir_ / name, contents);
  }
  void MakeDir(const std::string& name) const { std::filesystem::create_directory(dir_ / name); }
  bool Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::symlink_status(dir_ / name));
  }
  std::string Host(const std::string& name) const { return (dir_ / name).string(); }

  TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
};
