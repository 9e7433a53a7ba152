// TAXFEED, the client-data import converter: the names its parts share.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/types.h"

namespace import {

// Cursor shape with bit 5 of the start line set: the BIOS hides the cursor.
inline constexpr Word NOCURSOR = 0x2000;

// fgets size for the source lines: pieces of at most 126 characters, the line feed included.
inline constexpr int kPieceSize = 127;
// Capacity of the code table: entry 0 is never used.
inline constexpr short kMaxCodes = 500;

// The whole run: converts every .INT file and starts the main program. Returns only when that
// start fails, with -1.
int taxfeed(const std::vector<std::string>& arguments);
void setcursor(Word shape);
void scrnbox();
// What did not go as it should, below the box, for a few seconds.
void shownotes(const std::vector<std::string>& notes);

// First-occurrence test of a field code (up to 4 characters packed in a word, the first in the lowest
// byte, zeros after the last): 1 with the code recorded and the count raised, else 0.
int isvalid(short* lno, DWord key);
// Upper-cases `s`, then overwrites the first `s1` in it with the characters of `s2` (as long as `s1`).
bool strisrep(char* s, const char* s1, const char* s2);
// Cuts every trailing character whose code, as a signed byte, is 32 or less.
void strtrim(char* s);

// Where the records of one conversion come from and go to.
struct RecordStreams {
  // The next piece as fgets(is, kPieceSize, ...) reads it; false at the end of the data.
  virtual bool ReadPiece(char* is) = 0;
  // The same piece where it lies, which the caller may change until the next read, and its length
  // (not terminated); nullptr at the end of the data. Unless a source hands out its pieces in place,
  // they are read into a buffer of the streams' own.
  virtual char* NextPiece(std::size_t& length);
  virtual void Write(const char* bytes, std::size_t count) = 0;

 protected:
  ~RecordStreams() = default;

 private:
  char piece_[kPieceSize + 1];
};

}  // namespace import
