// Stand-in for the main program: shows what the system handed it and the files it left, waits for a
// key and ends with exit code 0. A site uses it until the real main program is installed.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/video.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "platform/screen_image.h"
#include "tools/mainstub/product_files.h"

using platform::Attribute;
using platform::Byte;
using platform::Status;
using platform::Word;

namespace display = platform::display;

namespace {

// The high half of an attribute is the background and the low half the foreground: 0x1F is white
// on blue, 0x0C light red on black.
constexpr Attribute kText = 0x07;
constexpr Attribute kTitle = 0x1F;
constexpr Attribute kBad = 0x0C;
constexpr Attribute kGood = 0x0A;

Byte* Screen() {
  return display::VideoMemory(display::BiosVideoMode() == 7 ? display::kMonoSegment
                                                            : display::kColourSegment);
}

// A cell is two bytes, character then attribute, so row 2, column 3 starts at offset (2 * 80 + 3)
// * 2 = 326. Text is cut after column 79, or it would run on into the next row; the row is not
// checked and must lie on the screen.
void Put(int row, int column, std::string_view text, Attribute attribute = kText) {
  Byte* cells = Screen();
  for (char c : text) {
    if (column > 79) break;
    cells[(row * 80 + column) * 2] = static_cast<Byte>(c);
    cells[(row * 80 + column) * 2 + 1] = attribute;
    ++column;
  }
}

// The stand-in draws in a window of its own and leaves the rest of the screen as the program before it
// left it, so a run shows that the screen carried over.
constexpr int kTop = 2, kLeft = 1, kBottom = 22, kRight = 78;
void ClearWindow() { display::BiosScrollUp(0, kText, kTop, kLeft, kBottom, kRight); }

// The whole of a DOS file, or nothing when it cannot be read.
bool ReadWhole(const std::string& path, std::string& bytes) {
  platform::dos::Handle handle;
  if (platform::dos::Open(path.c_str(), platform::dos::kAccessRead | platform::dos::kDenyNone, handle) != 0)
    return false;
  bytes.clear();
  char block[65536];
  std::size_t done = 0;
  bool ok = true;
  while (true) {
    if (platform::dos::Read(handle, block, sizeof block, done) != 0) {
      ok = false;
      break;
    }
    // A read that succeeds with no bytes marks the end of the file. A failed read leaves the loop
    // too, so the handle is closed either way.
    if (done == 0) break;
    bytes.append(block, done);
  }
  platform::dos::Close(handle);
  return ok;
}

bool Exists(const std::string& pattern, Word attributes = platform::dos::kArchive) {
  platform::dos::SearchRecord record{};
  return platform::dos::FindFirst(pattern.c_str(), attributes, record) == 0;
}

// Runs of blanks and tabs give no empty tokens: " JOE  /M " yields "JOE" and "/M".
std::vector<std::string> Tokens(std::string_view tail) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < tail.size()) {
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < tail.size() && tail[i] != ' ' && tail[i] != '\t') ++i;
    if (i > start) tokens.emplace_back(tail.substr(start, i - start));
  }
  return tokens;
}

int ShowHandOver(int row) {
  std::string_view tail = platform::process::DosCommandTail();
  Put(row++, 2, "Command tail: [" + mainstub::VisibleBlanks(tail) + "]");
  auto tokens = Tokens(tail);
  std::string id = tokens.empty() ? "(none)" : tokens[0];
  bool mono = std::find(tokens.begin(), tokens.end(), "/M") != tokens.end();
  bool network = std::find(tokens.begin(), tokens.end(), "*") != tokens.end();
  Put(row++, 2, "User ID: " + id + "   /M: " + (mono ? "yes" : "no") + "   *: " + (network ? "yes" : "no"));
  Put(row++, 2, std::string("TFG.Fil: ") + (Exists("TFG.FIL") ? "present" : "absent") +
                    "   Network sign-on program CORVLAN.EXE: " + (Exists("CORVLAN.EXE") ? "present" : "absent"));
  return row + 1;
}

int ShowRegister(int row) {
  std::string bytes;
  if (!ReadWhole("SYS\\USERID.FIL", bytes)) {
    Put(row++, 2, "User register SYS\\USERID.FIL: none");
    return row + 1;
  }
  auto check = mainstub::CheckUserRegister(bytes);
  Put(row++, 2, "User register SYS\\USERID.FIL: " + std::to_string(check.users.size()) +
                    (check.users.size() == 1 ? " record" : " records") +
                    (check.trailingBytes ? ", " + std::to_string(check.trailingBytes) + " trailing bytes" : ""));
  // The limit keeps room for the files below: from row 8 the heading, six records and the "more"
  // line end at row 15, and the next block starts at 17.
  constexpr std::size_t kShown = 6;
  for (std::size_t n = 0; n < check.users.size() && n < kShown; ++n) {
    const auto& user = check.users[n];
    std::string id = user.id;
    while (!id.empty() && id.back() == ' ') id.pop_back();
    // The padding is gone by now, so "JOE     " leads to JOE\INUSE.LOK. An ID of blanks only is
    // not looked up, as its path would start at the root directory.
    bool inUse = !id.empty() && Exists(id + "\\INUSE.LOK");
    std::string line = std::to_string(n + 1) + ". " + user.id + " " + user.name.substr(0, 30) +
                       "  active " + (user.active ? "1" : "0") + "  in use: " + (inUse ? "yes" : "no");
    Put(row++, 4, user.problem.empty() ? line : line + "  " + user.problem, user.problem.empty() ? kText : kBad);
  }
  if (check.users.size() > kShown)
    Put(row++, 4, "... and " + std::to_string(check.users.size() - kShown) + " more");
  return row + 1;
}

int ShowTaxpayerFiles(int row) {
  Put(row++, 2, "Taxpayer files in DATA:");
  platform::dos::SearchRecord record{};
  std::vector<std::string> names;
  // The names are collected first, so the search is over before the first of the files is opened.
  for (Status s = platform::dos::FindFirst("DATA\\*.TXP", platform::dos::kArchive, record); s == 0;
       s = platform::dos::FindNext(record))
    names.emplace_back(record.name);
  if (names.empty()) Put(row++, 4, "none");
  for (const std::string& name : names) {
    // Names may fill rows up to 20; if more are left, "..." goes on row 21, just above the prompt
    // on row 22.
    if (row > kBottom - 2) {
      Put(row++, 4, "...");
      break;
    }
    std::string bytes;
    if (!ReadWhole("DATA\\" + name, bytes)) {
      Put(row++, 4, name + "  cannot be read", kBad);
      continue;
    }
    auto check = mainstub::CheckTaxpayerFile(bytes);
    if (check.valid)
      Put(row++, 4, name + "  valid, " + std::to_string(check.records) + " records" +
                        (check.endMarker ? ", end marker" : ", no end marker"), kGood);
    else
      Put(row++, 4, name + "  BROKEN: " + check.problem, kBad);
  }
  return row;
}

}  // namespace

int main(int argc, char** argv) {
  platform::process::StartProgram(argc, argv);
  // Whatever cursor the program before it left: the stand-in asks for no typing.
  display::BiosSetCursorType(platform::kCursorOffBit);
  ClearWindow();
  Put(kTop, kLeft, std::string(kRight - kLeft + 1, ' '), kTitle);
  Put(kTop, kLeft + 1, "Brightledge main program (stand-in)", kTitle);
  int row = ShowHandOver(kTop + 2);
  row = ShowRegister(row);
  ShowTaxpayerFiles(row);
  Put(kBottom, kLeft + 1, "Press any key to leave.");
  display::BiosSetCursorPosition(kBottom, kLeft + 25);
  platform::keyboard::BiosReadKey();
  display::BiosScrollUp(0, kText, 0, 0, 24, 79);
  display::BiosSetCursorPosition(0, 0);
  platform::process::DosExit(0);
}
