// A temporary tree for program starts: a work directory (the current one) and places for PATH.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "tests/support/headless.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using platform::process::DosExec;
namespace headless = platform::headless;

class ProgramStart : public InTempDir {
 protected:
  void SetUp() override {
    fs::create_directory(dir_ / "work");
    fs::current_path(dir_ / "work");
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", "", 1);
  }
  void TearDown() override { setenv("PATH", oldPath_.c_str(), 1); }

  // A program file: a shell script that records its arguments in `log` beside the work directory.
  fs::path Program(const fs::path& where, fs::perms mode = fs::perms::owner_all) {
    fs::create_directories(where.parent_path());
    std::ofstream(where) << "#!/bin/sh\nprintf '%s|' \"$@\" >> " << (dir_ / "log") << "\n";
    fs::permissions(where, mode);
    return where;
  }
  fs::path Work() const { return dir_ / "work"; }
  fs::path Root() const { return dir_; }
  void SetPath(const std::string& value) { setenv("PATH", value.c_str(), 1); }

  // Runs DosExec on the headless console: the host path started, or empty and the status returned.
  std::pair<std::string, platform::Status> Exec(const std::string& name,
                                                std::vector<std::string> arguments = {}) {
    headless::Reset();
    platform::Status status = 0;
    headless::Outcome outcome = headless::Run([&] { status = DosExec(name, arguments); });
    if (outcome.end != headless::Outcome::End::Started) return {"", status};
    EXPECT_EQ(outcome.arguments, arguments);
    return {fs::path(outcome.program).lexically_normal().string(), 0};
  }
  std::string Log() const { return ReadHostFile(dir_ / "log"); }

 private:
  std::string oldPath_;
};

inline std::string Norm(const fs::path& path) { return path.lexically_normal().string(); }
