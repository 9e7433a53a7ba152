/*
 * Checks the bytes of a taxpayer file or user register already held in memory and reports the
 * outcome in a result object. The taxpayer check stops at the first problem, while the register
 * check marks a bad record and goes on to the next.
 */
#include "tools/mainstub/product_files.h"

#include <algorithm>

namespace mainstub {

namespace {
// The length is given because a plain C string would end at the zero byte: 13 characters, the zero
// and 9 more make 23.
constexpr std::string_view kHeader{"TAXORBIT 94.0\0TAXPAYER=", 23};
constexpr std::string_view kEndMarker = "END OF FILE";
constexpr std::size_t kRecordSize = 52;
}  // namespace

TaxpayerCheck CheckTaxpayerFile(std::string_view bytes) {
  TaxpayerCheck check;
  if (bytes.substr(0, kHeader.size()) != kHeader) {
    check.problem = "no TAXORBIT 94.0 header";
    return check;
  }
  std::string_view body = bytes.substr(kHeader.size());
  // The marker comes off before the records are looked at, or its text would pass for a last
  // record without its zero byte.
  if (body.size() >= kEndMarker.size() && body.substr(body.size() - kEndMarker.size()) == kEndMarker) {
    check.endMarker = true;
    body.remove_suffix(kEndMarker.size());
  }
  if (body.find_first_of("\r\n") != std::string_view::npos) {
    check.problem = "holds a line end";
    return check;
  }
  if (!body.empty() && body.back() != '\0') {
    check.problem = "last record has no end";
    return check;
  }
  check.records = static_cast<std::size_t>(std::count(body.begin(), body.end(), '\0'));
  check.valid = true;
  return check;
}

RegisterCheck CheckUserRegister(std::string_view bytes) {
  RegisterCheck check;
  // 107 bytes give 2 whole records and 3 trailing bytes.
  std::size_t whole = bytes.size() / kRecordSize;
  check.trailingBytes = bytes.size() % kRecordSize;
  for (std::size_t n = 0; n < whole; ++n) {
    std::string_view record = bytes.substr(n * kRecordSize, kRecordSize);
    UserEntry user;
    user.id = std::string(record.substr(1, 8));
    std::string_view name = record.substr(11, 38);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    user.name = std::string(name);
    user.active = record[50] == 1;
    if (record[0] != 8 || record[10] != 30 || user.id[0] == ' ')
      user.problem = "damaged";
    else if (record[50] != 0 && record[50] != 1)
      user.problem = "bad active flag";
    check.users.push_back(std::move(user));
  }
  return check;
}

std::string VisibleBlanks(std::string_view text) {
  std::string shown(text);
  std::replace(shown.begin(), shown.end(), ' ', '\xFA');  // the middle dot of the text screen
  return shown;
}

}  // namespace mainstub
