// One record of the user register, built byte by byte as the sign-on program writes it and the main
// program reads it: the ID's length 8 and the ID blank padded, a blank, the name's length 30 and the name
// padded to 38, a blank, the active flag, a blank. 52 bytes; an ID or a name too long is cut.
#pragma once
#include <string>

inline std::string RecordBytes(std::string id, std::string name, char active = 1) {
  id.resize(8, ' ');
  name.resize(30, ' ');
  return std::string(1, '\x08') + id + ' ' + '\x1e' + name + std::string(8, ' ') + ' ' + active + ' ';
}
