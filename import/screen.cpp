// The progress box and the cursor shape.
#include <array>
#include <string>

#include "import/console.h"
#include "import/taxfeed.h"
#include "platform/display/video.h"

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

}  // namespace

void setcursor(Word shape) { platform::BiosSetCursorType(shape); }

void scrnbox() {
  for (const BoxRow& line : kBox) {
    movecursor(14, line.row);
    writeout(line.text + "\n");
  }
}

}  // namespace import
