// What the stand-in main program checks in the files the system leaves for the main program.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mainstub {

// A taxpayer file: "TAXORBIT 94.0", a zero byte, then records each ended by a zero byte (the first
// starting with "TAXPAYER="), and "END OF FILE" at the very end when the client file had its end line.
struct TaxpayerCheck {
  bool valid = false;
  std::string problem;  // empty when valid
  std::size_t records = 0;
  bool endMarker = false;
};
TaxpayerCheck CheckTaxpayerFile(std::string_view bytes);

// One 52-byte record of the user register.
struct UserEntry {
  std::string id;    // the 8 ID characters as stored
  std::string name;  // the name characters as stored, trailing blanks dropped
  bool active = false;
  std::string problem;  // empty for a record as the sign-on program writes it
};
struct RegisterCheck {
  std::vector<UserEntry> users;
  std::size_t trailingBytes = 0;  // a piece shorter than a record at the end
};
RegisterCheck CheckUserRegister(std::string_view bytes);

// The command tail with every blank made visible.
std::string VisibleBlanks(std::string_view text);

}  // namespace mainstub
