// What a sign-on costs a file server: the host file calls of whole flows on a local product
// directory, each one request or more where the directory is shared. A change that adds calls to
// one of these flows shows here, and the table is put right only on purpose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process/process.h"
#include "signon/main_flow.h"
#include "signon/tests/keys.h"
#include "signon/tests/sign_on_fixture.h"
#include "tests/support/host_calls_since.h"

using platform::KeyPress;

namespace signon {
namespace {

using End = headless::Outcome::End;

class HostCalls : public ProductDirectory {
 protected:
  void SetUp() override {
    ProductDirectory::SetUp();
    setenv("DONTCLRKEYBUF", "1", 1);
    WriteHostFile("BLG.VER", "Brightledge\r\nVersion 1994\r\nNetwork\r\n");
    WriteHostFile("TAXORBIT.EXE", "");
    fs::permissions("TAXORBIT.EXE", fs::perms::owner_all);
    fs::create_directory("JOE");
    fs::create_directory("ANN");
  }
  void TearDown() override {
    unsetenv("DONTCLRKEYBUF");
    ProductDirectory::TearDown();
  }
  // The calls the flow made, its end being the hand-over.
  HostCallsSince Calls(const std::vector<KeyPress>& keys) {
    headless::Type(keys);
    const HostCallsSince calls;
    const headless::Outcome outcome = headless::Run([] { SignOnMain(); });
    EXPECT_EQ(outcome.end, End::Started);
    return calls;
  }
};

TEST_F(HostCalls, OfWholeSignOns) {
  const std::vector<KeyPress> known = Keys({"joe", headless::kEnter});
  const std::vector<KeyPress> added =
      Keys({"ann", headless::kEnter, "y", headless::kEnter, "ann smith", headless::kEnter, "y", headless::kEnter});
  struct Case {
    const char* what;
    const char* registerName;  // as the programs make every name (in capitals), or as a site copied in keeps it
    std::vector<KeyPress> keys;
    std::size_t calls;
  };
  const Case cases[] = {
      {"a known user, from the start to the hand-over", "USERID.FIL", known, 78},
      {"a new user, from the start to the hand-over", "USERID.FIL", added, 92},
      {"a known user, the register in another case", "UserID.Fil", known, 82},
      {"a new user, the register in another case", "UserID.Fil", added, 98},
  };
  for (const Case& c : cases) {
    fs::remove_all("SYS");
    fs::create_directory("SYS");
    WriteHostFile(fs::path("SYS") / c.registerName, RecordBytes("JOE", "JOE BLOGGS", 0));
    fs::remove("ANN/INUSE.LOK");
    fs::remove("JOE/INUSE.LOK");
    headless::Reset();  // each a run of its own
    const HostCallsSince calls = Calls(c.keys);
    EXPECT_EQ(calls.Total(), c.calls) << c.what << ": " << calls.ByKind();
  }
}

TEST_F(HostCalls, OfTheHandOverAlone) {
  headless::Reset();
  const HostCallsSince calls;
  const headless::Outcome outcome =
      headless::Run([] { platform::process::DosExec("TAXORBIT", {"JOE      *"}); });
  EXPECT_EQ(outcome.end, End::Started);
  EXPECT_EQ(calls.Total(), 5u) << calls.ByKind();
}

}  // namespace
}  // namespace signon
