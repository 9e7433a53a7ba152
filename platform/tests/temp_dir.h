// A fresh temporary directory that a test runs in, removed afterwards with everything in it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "blg-dos-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  // A host file with the given contents, relative to the directory.
  void MakeFile(const std::string& name, const std::string& contents = "") {
    std::ofstream(dir_ / name, std::ios::binary) << contents;
  }
  void MakeDir(const std::string& name) { std::filesystem::create_directory(dir_ / name); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(std::filesystem::symlink_status(dir_ / name)); }
  std::string Host(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path previous_;
  std::filesystem::path dir_;
};
