// Command tails of any bytes, read by both programs: firstrun's tokens are runs of printable
// characters cut to what Token holds and its saved tail is the tail as given; corvlan's monochrome
// switch is set exactly when an M follows the first '/' one or two places after it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/process/process.h"
#include "setup/command_tail.h"
#include "setup/launcher_options.h"
#include "setup/launcher_state.h"
#include "signon/program_state.h"
#include "signon/startup.h"
#include "tests/support/headless.h"

using platform::runtime::PString;

namespace {

namespace headless = platform::headless;

bool Printable(char c) { return c >= 0x21 && c <= 0x7E; }

void CheckToken() {
  Check(setup::Token.size() <= 11);
  for (char c : setup::Token.view()) Check(Printable(c));
}

// NextToken against a direct reading: blanks skipped, then the run of printable characters taken
// off, of which the destination keeps the first limit - 1; with no run the destination stays.
void CheckNextToken(std::string_view text, std::size_t limit) {
  PString<255> source = text;
  PString<11> destination = "before";
  std::string_view rest = source.view();
  for (;;) {
    const std::size_t blanks = std::min(rest.find_first_not_of(' '), rest.size());
    std::size_t run = blanks;
    while (run < rest.size() && Printable(rest[run])) ++run;
    const std::string_view token = rest.substr(blanks, run - blanks);
    const std::string expectedRest(rest.substr(run));
    const std::string kept =
        token.empty() ? destination.str() : std::string(token.substr(0, limit - 1));

    setup::NextToken(source, destination, limit);
    Check(source.view() == expectedRest);
    Check(destination.view() == kept);
    rest = source.view();
    if (token.empty()) break;
  }
}

// corvlan's rule read directly from the command line.
char ExpectedSwitch(std::string_view commandLine) {
  auto isM = [&](std::size_t at) { return at < commandLine.size() && (commandLine[at] == 'M' || commandLine[at] == 'm'); };
  const std::size_t slash = commandLine.find('/');
  return slash != std::string_view::npos && (isM(slash + 1) || isM(slash + 2)) ? 'M' : ' ';
}

}  // namespace

// The input is one argument, however many blanks and other characters it holds; its first byte also
// chooses NextToken's limit, from 2 to the 12 that an 11-character destination takes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string argument(reinterpret_cast<const char*>(data), size);
  headless::Options options;
  if (size > 0) options.arguments = {argument};
  headless::Reset(options);
  const std::string_view tail = platform::process::DosCommandTail();
  Check(tail == (size > 0 ? " " + argument : std::string()));

  headless::Outcome outcome = headless::Run(setup::ReadLauncherOptions);
  Check(outcome.end == headless::Outcome::End::Exited && outcome.exitCode == 0);
  CheckToken();
  // A tail longer than SavedTail the launcher refuses before it is used.
  Check(setup::SavedTail.view() == tail.substr(0, setup::kMaxCommandTail));
  Check(setup::AskQuestions == tail.empty());
  CheckNextToken(argument.substr(0, 255), size > 0 ? 2 + data[0] % 11 : 12);

  outcome = headless::Run([] {
    signon::ReadCommandLine();
    signon::DecideMonochromeSwitch();
  });
  Check(outcome.end == headless::Outcome::End::Exited && outcome.exitCode == 0);
  Check(signon::CommandLine.view() == (tail.size() > 80 ? std::string_view() : tail.substr(std::min<std::size_t>(tail.size(), 1))));
  Check(signon::MonochromeSwitch == ExpectedSwitch(signon::CommandLine.view()));
  return 0;
}
