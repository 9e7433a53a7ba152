#include "setup/launcher_options.h"

#include "setup/command_tail.h"
#include "setup/launcher_state.h"
#include "toolbox/screen/screen_output.h"

namespace setup {

using namespace toolbox;

namespace {

// NextToken keeps limit - 1 characters: all that Token holds.
constexpr std::size_t kTokenLimit = decltype(Token)::capacity() + 1;

}  // namespace

void ReadLauncherOptions() {
  NetworkInstall = false;
  TallyforgeUser = false;
  AskQuestions = true;
  UseMonochrome = true;
  Token = "";
  if (IsColourDisplay()) UseMonochrome = false;

  GetCommandTail(CommandTail, decltype(CommandTail)::capacity() + 1);
  // The whole tail, even one longer than the working copy, goes on to the main program.
  GetCommandTail(SavedTail, decltype(SavedTail)::capacity() + 1);

  if (CommandTail.empty()) return;
  AskQuestions = false;
  NextToken(CommandTail, Token, kTokenLimit);
  NextToken(CommandTail, Token, kTokenLimit);
  if (Token.empty()) return;
  if (Token == "/M") {
    UseMonochrome = true;
  } else if (Token == "*") {
    NetworkInstall = true;
  }
  NextToken(CommandTail, Token, kTokenLimit);
  if (!Token.empty() && Token == "*") NetworkInstall = true;
}

}  // namespace setup
