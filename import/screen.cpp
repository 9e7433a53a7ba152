// The progress box and the cursor shape.
#include <array>
#include <string>

#include "import/console.h"
#include "import/taxfeed.h"
#include "platform/display/video.h"
#include "platform/timer/timer.h"

using platform::Word;

namespace import {

namespace {

// Code page 437 box characters.
const std::string kTop = "\xC9" + std::string(46, '\xCD') + "\xBB";
const std::string kSide = "\xBA" + std::string(46, ' ') + "\xBA";
const std::string kBottom = "\xC8" + std::string(46, '\xCD') + "\xBC";
const std::string kMessage = "\xBA   Processing import data for client          \xBA";

struct BoxRow {
  int row;
  const std::string& text;
};
const std::array<BoxRow, 5> kBox = {{{11, kTop}, {12, kSide}, {13, kMessage}, {14, kSide}, {15, kBottom}}};

// The notes take rows 17 to 24 from column 3.
constexpr int kFirstNoteRow = 17;
constexpr int kLastNoteRow = 24;
constexpr std::size_t kNoteWidth = 76;
// How long the notes stay before the main program takes the screen: about three seconds. A key is
// not waited for, so that a run whose input is a script goes on as it would without notes.
constexpr int kNoteTicks = 55;

}  // namespace

void setcursor(Word shape) { platform::display::BiosSetCursorType(shape); }

void shownotes(const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  int row = kFirstNoteRow;
  for (std::size_t i = 0; i < notes.size() && row <= kLastNoteRow; ++i, ++row) {
    movecursor(3, row);
    if (row == kLastNoteRow && i + 1 < notes.size()) {
      writeout("... and " + std::to_string(notes.size() - i) + " more");
    } else {
      writeout(notes[i].substr(0, kNoteWidth));
    }
  }
  for (int tick = 0; tick < kNoteTicks; ++tick) platform::timer::WaitForNextTick();
}

void scrnbox() {
  for (const BoxRow& line : kBox) {
    movecursor(14, line.row);
    writeout(line.text);
    writeout("\n");
  }
}

}  // namespace import
