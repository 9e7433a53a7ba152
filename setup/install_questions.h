// The two install questions, asked in popup windows when the command line is empty.
#pragma once
#include <string_view>

namespace setup {

// Both questions when AskQuestions is set; otherwise nothing.
void AskInstallQuestions();
// One question on row 12 of a popup; waits for Y or N (either case) and sets flag on Y.
void AskYesNo(std::string_view question, int textColumn, int answerColumn, bool& flag);

}  // namespace setup
