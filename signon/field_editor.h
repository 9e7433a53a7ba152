// The one-line input field every answer of the sign-on is typed into.
#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/types.h"

namespace signon {

// 80 characters, positions 1..80, not length-prefixed: the callers fill it before an edit and read it
// back afterwards.
struct FieldText {
  char& operator[](std::size_t position) { return cells[position - 1]; }
  char operator[](std::size_t position) const { return cells[position - 1]; }
  // Positions first..last.
  std::string_view Span(std::size_t first, std::size_t last) const {
    return {cells.data() + first - 1, last - first + 1};
  }
  void Blank(std::size_t first, std::size_t last) {
    for (std::size_t position = first; position <= last; ++position) (*this)[position] = ' ';
  }
  std::array<char, 80> cells{};
};

// LastKey while an edit is in progress.
constexpr platform::Word kEditing = 32;

extern FieldText FieldBuffer;
// The key that ended the last edit (13, 27 or 189); 32 while an edit is in progress.
extern platform::Word LastKey;

// Paints the field: dots unless its first position holds a character; entry 14 during an edit, else 4.
void ShowField(int row, int column, int width);
// Runs one edit until Enter, Esc or F3; idOnly takes letters and digits only.
void EditField(int row, int column, int width, bool idOnly);

}  // namespace signon
