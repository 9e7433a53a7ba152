// The box of the critical-error handler, drawn and taken away straight in video memory.
#pragma once
#include <array>
#include <string_view>

#include "platform/types.h"

namespace toolbox {

constexpr int kBoxTop = 7;
constexpr int kBoxLeft = 20;
constexpr int kBoxRows = 8;
constexpr int kBoxColumns = 40;
// Where the two message lines go and the last column they may use.
constexpr int kMessageRow1 = 10;
constexpr int kMessageRow2 = 11;
constexpr int kMessageColumn = 21;
constexpr int kMessageLastColumn = 58;
// The key letters of "Press: (A)bort or (R)etry", shown in the text attribute.
constexpr int kKeyRow = 13;
constexpr int kAbortKeyColumn = 29;
constexpr int kRetryKeyColumn = 40;

// One row of the box: its corner or side characters, and the inside (a text, then the fill character).
struct BoxRow {
  char left;
  std::string_view text;
  char fill;
  char right;
};
extern const std::array<BoxRow, kBoxRows> ErrorBox;

// The character and attribute bytes of the cells the box covers, row after row.
extern std::array<platform::Byte, kBoxRows * kBoxColumns * 2> BoxSave;

// video: the bytes of the text video segment in use.
void SaveBoxCells(const platform::Byte* video);
void DrawErrorBox(platform::Byte* video, platform::Attribute frame, platform::Attribute text);
void RestoreBoxCells(platform::Byte* video);
// Character and attribute byte of each cell from (row, column) on.
void WriteCells(platform::Byte* video, int row, int column, std::string_view text,
                platform::Attribute attribute);

}  // namespace toolbox
