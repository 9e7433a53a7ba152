// DOS names of any bytes: parsing, wildcard matching and resolution never fail badly, and a resolved
// name never leaves its drive. The names are resolved on drive D:, mapped to a small temporary tree.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/dos/dos.h"
#include "platform/dos/names.h"
#include "platform/dos/resolve.h"

namespace {

namespace dos = platform::dos;

// Set once in LLVMFuzzerInitialize, before any input runs, and without a trailing slash, which
// Within relies on.
std::string treeRoot;

// Compares text only. The slash after the root is required so that a sibling sharing the prefix
// fails: with root /tmp/a, /tmp/a/SUB passes and /tmp/ab does not.
bool Within(const std::string& path) {
  return path == treeRoot || (path.size() > treeRoot.size() && path.compare(0, treeRoot.size(), treeRoot) == 0 &&
                              path[treeRoot.size()] == '/');
}

void CheckParse(std::string_view name) {
  dos::DosPath parsed;
  // Refusing a name is a valid result; only an accepted one has parts to check.
  if (dos::ParseDosPath(name, parsed) != dos::kOk) return;
  Check(parsed.drive < 26);
  for (const std::string& component : parsed.components) {
    Check(!component.empty());
    Check(component.find_first_of("\\/:") == std::string::npos);
  }
}

void CheckMatch(std::string_view pattern, std::string_view name) {
  // No expected result for an arbitrary pair: the call only has to return.
  dos::MatchesPattern(pattern, name);
  Check(dos::MatchesPattern("*.*", name));
  // A name holding wildcards would act as a pattern here, so matching itself is demanded only of
  // names without them.
  if (!dos::HasWildcards(name)) {
    Check(dos::MatchesPattern(name, name));
    Check(dos::MatchesPattern(dos::UpperName(name), name));
  }
}

void CheckResolve(std::string_view name) {
  // The prefix goes before the whole input, so C:X is tried as D:C:X.
  const std::string path = "D:" + std::string(name);
  dos::HostEntry entry;
  if (dos::ResolveEntry(path, entry) == dos::kOk) {
    Check(Within(entry.folder->path));
    // The null device is the one entry allowed outside the tree, though its folder must still lie
    // inside.
    Check(entry.nullDevice ? entry.path == "/dev/null" : Within(entry.path));
  }
  dos::HostLocation location;
  if (dos::ResolveLocation(path, location) == dos::kOk) Check(Within(location.folder->path));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  treeRoot = ScratchTree();
  const std::filesystem::path root(treeRoot);
  // SUB comes before SUB/DEEP because create_directory makes one level only.
  for (const char* directory : {"SUB", "SUB/DEEP", "sub2", "A B", "Data"}) {
    std::filesystem::create_directory(root / directory);
  }
  // FILE.TXT and file.txt differ only in case, so a case-sensitive host holds two candidates for
  // one DOS name.
  for (const char* file : {"FILE.TXT", "file.txt", "MiXeD.dat", "SUB/CLIENT01.INT", "Data/x.TXP", "NOEXT"}) {
    std::ofstream(root / file) << "x";
  }
  setenv("BLG_DRIVE_D", treeRoot.c_str(), 1);
  return 0;
}

// The input is a pattern and a name, separated by the first NUL byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view pattern = input.substr(0, split);
  // Without a NUL the whole input is the pattern and the name is empty; later NULs stay in the
  // name.
  const std::string_view name = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  for (std::string_view text : {pattern, name}) {
    CheckParse(text);
    CheckResolve(text);
  }
  CheckMatch(pattern, name);
  return 0;
}
