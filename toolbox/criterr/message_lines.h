// The two message lines of the critical-error box, from the registers DOS hands the handler.
#pragma once
#include <string>

#include "platform/dos/critical_error.h"

namespace toolbox {

// The error code the texts are taken for: the low byte of DI, a code above 15 taken as 12.
platform::Byte ShownErrorCode(const platform::dos::CriticalErrorCall& call);
// Line 1: a blank, the error text and where it happened. Line 2: a blank and the advice. Each exactly
// fills the box's inside from column 21 to 58: padded with blanks, or cut there.
std::string MessageLine1(const platform::dos::CriticalErrorCall& call);
std::string MessageLine2(const platform::dos::CriticalErrorCall& call);

}  // namespace toolbox
