/*
 * Runs a program without a terminal, feeding it scripted keys and letting the caller read the
 * screen back from video memory. Reset comes first, as it empties the key queue; then Type or
 * TypeWhenAsked fills it and Run calls the program. The internal functions serve the console from
 * the same queue, bell count and clock. When the program waits and no key is left, an exception
 * carries the outcome back to Run.
 */
#include "platform/headless.h"

#include <deque>

#include "platform/adapter.h"
#include "platform/command_tail.h"
#include "platform/console.h"
#include "platform/headless_console.h"
#include "platform/session_state.h"
#include "platform/signals.h"

namespace platform::headless {

namespace {

// Thrown to leave the program's flow; only Run catches it.
struct RunEnded {
  Outcome outcome;
};

struct ScriptedKey {
  KeyPress press;
  bool whenAsked;  // not type-ahead: typed when the program waits
};

bool active = false;
std::deque<ScriptedKey> keys;
int bells = 0;
Word ticks = 0;

// Video mode 7 is the monochrome text mode, which has its own segment.
const Byte* ShownPage() { return VideoMemory(BiosVideoMode() == 7 ? kMonoSegment : kColourSegment); }

}  // namespace

namespace internal {

bool Active() { return active; }

// End throws, so the tick passes only for a poll that finds no key.
bool KeyReady(bool wait) {
  if (!keys.empty()) return true;
  if (wait) End(Outcome{Outcome::End::InputExhausted, 0, {}, {}});
  PassTick();
  return false;
}

// The queue must not be empty, so KeyReady has to return true first.
DecodedKey TakeKey() {
  const KeyPress key = keys.front().press;
  keys.pop_front();
  return DecodedKey{key.word, key.ctrl};
}

// Stops at the first key marked whenAsked; type-ahead queued behind it stays.
void DropTypeAhead() {
  while (!keys.empty() && !keys.front().whenAsked) keys.pop_front();
}

void Bell() { ++bells; }

Word Ticks() { return ticks; }

void PassTick() { ++ticks; }

void End(const Outcome& outcome) { throw RunEnded{outcome}; }

}  // namespace internal

void Reset(const Options& options) {
  active = true;
  keys.clear();
  bells = 0;
  ticks = 0;
  adapter::Reset(options.videoMode);
  console::Start(0x7F);
  signals::SetHangUpHandler(nullptr);
  session::SetCommandTail(BuildCommandTail(options.arguments));
}

void Type(const std::vector<KeyPress>& presses) {
  for (const KeyPress& press : presses) keys.push_back(ScriptedKey{press, false});
}

void Type(std::string_view text) {
  for (char c : text) {
    const DecodedKey key = KeyForCharacter(static_cast<Byte>(c));
    keys.push_back(ScriptedKey{KeyPress{key.word, key.ctrl}, false});
  }
}

void TypeWhenAsked(const std::vector<KeyPress>& presses) {
  for (const KeyPress& press : presses) keys.push_back(ScriptedKey{press, true});
}

void TypeWhenAsked(std::string_view text) {
  for (char c : text) {
    const DecodedKey key = KeyForCharacter(static_cast<Byte>(c));
    keys.push_back(ScriptedKey{KeyPress{key.word, key.ctrl}, true});
  }
}

// A program that returns by itself gives a default Outcome. Exceptions other than RunEnded pass
// through to the caller.
Outcome Run(const std::function<void()>& program) {
  try {
    program();
  } catch (const RunEnded& ended) {
    return ended.outcome;
  }
  return Outcome{};
}

std::string RowText(int row) {
  std::string text(kScreenColumns, ' ');
  for (int column = 0; column < kScreenColumns; ++column) {
    // A cell is two bytes, character then attribute: with 80 columns, row 1 column 2 starts at
    // byte 164. The row is not checked.
    text[static_cast<std::size_t>(column)] = static_cast<char>(ShownPage()[2 * (row * kScreenColumns + column)]);
  }
  return text;
}

std::vector<Attribute> RowAttributes(int row) {
  std::vector<Attribute> attributes(kScreenColumns);
  for (int column = 0; column < kScreenColumns; ++column) {
    attributes[static_cast<std::size_t>(column)] = ShownPage()[2 * (row * kScreenColumns + column) + 1];
  }
  return attributes;
}

CursorState Cursor() { return BiosCursor(); }

bool CursorHidden() { return (BiosCursor().type & kCursorOffBit) != 0; }

int Bells() { return bells; }

std::size_t KeysLeft() { return keys.size(); }

}  // namespace platform::headless
