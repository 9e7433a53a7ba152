// What an import costs a file server: the host file calls of whole runs on a local product directory,
// each one request or more where the directory is shared. A change that adds calls shows here, and
// the table is put right only on purpose.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "import/taxfeed.h"
#include "platform/process/process.h"
#include "tests/support/headless.h"
#include "tests/support/host_calls_since.h"
#include "tests/support/temp_dir.h"

using platform::Byte;

namespace import {
namespace {

class ImportHostCalls : public InTempDir {
 protected:
  void SetUp() override {
    WriteHostFile("TAXORBIT.EXE", "");
    std::filesystem::permissions("TAXORBIT.EXE", std::filesystem::perms::owner_all);
  }
};

TEST_F(ImportHostCalls, OfWholeRuns) {
  struct Case {
    const char* what;
    int clients;
    std::size_t calls;
  };
  const Case cases[] = {
      {"one client file", 1, 36},
      {"ten client files", 10, 171},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("DATA");
    for (int i = 0; i < c.clients; ++i) {
      const std::string name = "CLIENT" + std::to_string(i) + ".INT";
      WriteHostFile(name, "NAMEJohn Smith\r\nWAGE58250\r\nEOF\r\n");
      // Written a while ago: a client file changed a moment ago waits for the next run.
      std::filesystem::last_write_time(name, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    }
    platform::headless::Reset();  // each a run of its own
    const HostCallsSince calls;
    platform::headless::Run(
        [] { platform::process::DosExit(static_cast<Byte>(taxfeed(platform::process::CArguments()))); });
    EXPECT_EQ(calls.Total(), c.calls) << c.what << ": " << calls.ByKind();
  }
}

}  // namespace
}  // namespace import
