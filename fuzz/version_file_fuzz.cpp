// BLG.VER of any bytes, read by both programs: corvlan's version label and firstrun's short version
// are what lines 2 and 3 of the file give, within their lengths, and reading never fails.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/runtime/files.h"
#include "setup/launcher_state.h"
#include "setup/short_version.h"
#include "signon/program_state.h"
#include "signon/startup.h"
#include "tests/support/headless.h"

namespace {

namespace headless = platform::headless;

// The lines of a text file read directly: nothing from the first Ctrl+Z on, lines ended by CR LF,
// LF or a lone CR.
std::vector<std::string_view> Lines(std::string_view file) {
  file = file.substr(0, file.find('\x1A'));
  std::vector<std::string_view> lines;
  while (!file.empty()) {
    const std::size_t end = std::min(file.find_first_of("\r\n"), file.size());
    lines.push_back(file.substr(0, end));
    std::size_t next = end;
    if (next < file.size()) next += file.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    file.remove_prefix(next);
  }
  return lines;
}

std::string_view Line(const std::vector<std::string_view>& lines, std::size_t number, std::size_t keep) {
  return number <= lines.size() ? lines[number - 1].substr(0, keep) : std::string_view();
}

// Without the characters 0..32 at either end.
std::string_view Trimmed(std::string_view text) {
  auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blankOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && blankOrControl(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Check(chdir(ScratchTree().c_str()) == 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::ofstream("BLG.VER", std::ios::binary | std::ios::trunc) << file;
  const std::vector<std::string_view> lines = Lines(file);

  headless::Reset();
  platform::runtime::AssignText(signon::VersionFile, "BLG.VER");
  signon::VersionLabel = "old";
  headless::Outcome outcome = headless::Run(signon::ReadVersionFile);
  Check(outcome.end == headless::Outcome::End::Exited && outcome.exitCode == 0);
  Check(!signon::VersionFile.open);
  // Joined as the toolbox joins: the third line's part only after a second line's part.
  const std::string_view release = Trimmed(Line(lines, 2, 80));
  const std::string_view level = Trimmed(Line(lines, 3, 80));
  std::string label = "Ver " + std::string(release);
  if (!release.empty()) label += level;
  Check(signon::VersionLabel.size() <= 80);
  Check(signon::VersionLabel.view() == std::string_view(label).substr(0, 80));

  headless::Reset();
  setup::ShortVersion = "old";
  outcome = headless::Run(setup::ReadShortVersion);
  Check(outcome.end == headless::Outcome::End::Exited && outcome.exitCode == 0);
  Check(setup::ShortVersion.size() <= 5);
  Check(setup::ShortVersion.view() == std::string(Line(lines, 2, 3)) + std::string(Line(lines, 3, 2)));
  return 0;
}
