// DOS's date and time of day: the host's local time.
#include <algorithm>
#include <ctime>

#include "platform/dos/dos.h"

namespace platform::dos {
namespace {

std::tm Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

void GetDate(Word& year, Byte& month, Byte& day) {
  // One reading serves all three fields, so midnight cannot fall between them.
  const std::tm now = Now();
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
  year = static_cast<Word>(now.tm_year + 1900);
  month = static_cast<Byte>(now.tm_mon + 1);
  day = static_cast<Byte>(now.tm_mday);
}

void GetTime(Byte& hour, Byte& minute, Byte& second) {
  const std::tm now = Now();
  hour = static_cast<Byte>(now.tm_hour);
  minute = static_cast<Byte>(now.tm_min);
  // tm_sec may be 60 in a leap second.
  second = static_cast<Byte>(std::min(now.tm_sec, 59));
}

}  // namespace platform::dos
