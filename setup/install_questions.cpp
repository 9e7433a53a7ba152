/*
 * Asks the two install questions in turn, each in a popup that is closed before the next opens,
 * and leaves the answers in the launcher's global flags. The title line is drawn first, so
 * ShortVersion must have been read by then.
 */
#include "setup/install_questions.h"

#include "platform/runtime/charset.h"
#include "platform/runtime/pstring.h"
#include "setup/launcher_state.h"
#include "setup/title_line.h"
#include "toolbox/screen/keyboard_input.h"
#include "toolbox/screen/popup_windows.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;

using platform::runtime::CharSet;
using platform::runtime::PString;

namespace setup {

using namespace toolbox;

namespace {

constexpr int kQuestionRow = 12;
constexpr Byte kQuestionEntry = 3;
constexpr Byte kAnswerEntry = 1;

}  // namespace

void AskInstallQuestions() {
  if (!AskQuestions) return;
  DrawTitleLine();
  // The question's 65 characters fill columns 6 to 70, which leaves one blank before the answer
  // field at 72.
  AskYesNo("Do you want to install the Network version of Brightledge (Y/N) ?", 6, 72, NetworkInstall);
  AskYesNo("Are you a Tallyforge user (Y/N) ?", 21, 59, TallyforgeUser);
}

void AskYesNo(std::string_view question, int textColumn, int answerColumn, bool& flag) {
  const CharSet answers = {'N', 'Y'};
  WindowHandle popup = OpenPopup(3, 10, 74, 14, 0, 0, 0, true);
  WriteAtColour(kQuestionRow, textColumn, question, kQuestionEntry);
  WriteAtColour(kQuestionRow, answerColumn, " ", kAnswerEntry);
  ShowCursor();
  SetCursorPos(kQuestionRow, answerColumn);
  // No default and no way out: every other key is passed over without a sign.
  Byte key;
  do {
    key = UpCaseChar(ReadKey());
  } while (!answers.Contains(key));
  const char letter = static_cast<char>(key);
  PString<1> answer = std::string_view(&letter, 1);
  WriteAtColour(kQuestionRow, answerColumn, answer, kAnswerEntry);
  // N leaves the flag as it was, so it must be cleared beforehand, as ReadLauncherOptions does.
  if (key == 'Y') flag = true;
  CloseWindow(popup);
}

}  // namespace setup
