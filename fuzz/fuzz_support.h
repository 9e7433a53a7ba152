// What the fuzz targets share.
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A broken invariant aborts, so that libFuzzer keeps the input as a finding.
inline void Check(bool condition) {
  if (!condition) std::abort();
}

// A fresh directory of the target's own, made once at start-up and removed when the target ends.
// Its name is never destroyed, so that the removal at exit can still read it.
inline const std::string& ScratchTree() {
  static const std::string& root = *[] {
    auto* pattern = new std::string((std::filesystem::temp_directory_path() / "blg-fuzz-XXXXXX").string());
    Check(mkdtemp(pattern->data()) != nullptr);
    std::atexit([] { std::filesystem::remove_all(ScratchTree()); });
    return pattern;
  }();
  return root;
}
