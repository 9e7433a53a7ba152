// TAXFEED, the client-data import converter: the names its parts share.
#pragma once
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/types.h"

namespace import {

// Cursor shape with bit 5 of the start line set: the BIOS hides the cursor.
inline constexpr platform::Word NOCURSOR = 0x2000;

// fgets size for the source lines: pieces of at most 126 characters, the line feed included.
inline constexpr int kPieceSize = 127;
// Capacity of the code table.
inline constexpr short kMaxCodes = 500;

// The whole run: converts every .INT file and starts the main program. Returns only when that
// start fails, with -1.
int taxfeed(const std::vector<std::string>& arguments);
void setcursor(platform::Word shape);
void scrnbox();
// What did not go as it should, below the box, for a few seconds.
void shownotes(const std::vector<std::string>& notes);

// First-occurrence test of a field code (up to 4 characters packed in a word, the first in the lowest
// byte, zeros after the last): 1 with the code recorded and the count raised, else 0.
int isvalid(short* lno, platform::DWord key);
// Upper-cases `s`, then overwrites the first `s1` in it with the characters of `s2` (as long as `s1`).
bool strisrep(char* s, const char* s1, const char* s2);

}  // namespace import
