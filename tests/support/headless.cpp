#include "tests/support/headless.h"

#include <unistd.h>

#include <cerrno>
#include <deque>

#include "platform/console/console.h"
#include "platform/display/adapter.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/key_decoder.h"
#include "platform/process/start_on.h"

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

// Unwinding runs the destructors of the program's local objects on the way to Run, which a real
// process exit would not do.
[[noreturn]] void End(const Outcome& outcome) { throw RunEnded{outcome}; }

// Nothing is drawn; keys come from the script; the console's own clock ticks only while the program
// idles; a program start and the program's end come back to Run.
class HeadlessConsole final : public console::Backend {
 public:
  void Show(const ScreenImage&) override {}
  void Bell() override { ++bells; }
  // With wait and no scripted key left, the run ends with InputExhausted. Without wait and no key, one
  // tick of the console's clock passes.
  bool KeyReady(bool wait) override {
    if (!keys.empty()) return true;
    if (wait) End(Outcome{Outcome::End::InputExhausted, 0, {}, {}});
    ++ticks;
    return false;
  }
  KeyPress TakeKey() override {
    const KeyPress key = keys.front().press;
    keys.pop_front();
    return key;
  }
  void DropTypeAhead() override {
    while (!keys.empty() && !keys.front().whenAsked) keys.pop_front();
  }
  Word Ticks() override { return ticks; }
  void WaitForNextTick() override { ++ticks; }
  void Suspend() override {}
  void Resume() override {}
  int Replace(const console::ProgramStart& start) override {
    if (startError != 0) return startError;
    if (access(start.hostPath.c_str(), X_OK) != 0) return errno;
    End(Outcome{Outcome::End::Started, 0, start.hostPath, start.arguments});
  }
  [[noreturn]] void Exit(int exitCode) override { End(Outcome{Outcome::End::Exited, exitCode, {}, {}}); }
  [[noreturn]] void Abort(int exitCode) override { End(Outcome{Outcome::End::Exited, exitCode, {}, {}}); }
  void Restore() override {}
  void RestoreForMessage() override {}

  std::deque<ScriptedKey> keys;
  int bells = 0;
  Word ticks = 0;
  int startError = 0;
};

HeadlessConsole headlessConsole;

const Byte* ShownPage() {
  return display::VideoMemory(display::BiosVideoMode() == 7 ? display::kMonoSegment
                                                            : display::kColourSegment);
}

}  // namespace

void Reset(const Options& options) {
  // A run of its own: nothing the DOS layer kept of the disk from an earlier one holds.
  platform::dos::ResetDisk();
  headlessConsole.keys.clear();
  headlessConsole.bells = 0;
  headlessConsole.ticks = 0;
  headlessConsole.startError = options.startError;
  display::adapter::Reset(options.videoMode);
  console::SetHangUpHandler(nullptr);
  process::StartProgramOn(headlessConsole, options.arguments);
}

bool InUse() { return &console::Current() == &headlessConsole; }

void Type(const std::vector<KeyPress>& presses) {
  for (const KeyPress& press : presses) headlessConsole.keys.push_back(ScriptedKey{press, false});
}

void Type(std::string_view text) {
  for (char c : text)
    headlessConsole.keys.push_back(ScriptedKey{keyboard::KeyForCharacter(static_cast<Byte>(c)), false});
}

void TypeWhenAsked(const std::vector<KeyPress>& presses) {
  for (const KeyPress& press : presses) headlessConsole.keys.push_back(ScriptedKey{press, true});
}

void TypeWhenAsked(std::string_view text) {
  for (char c : text)
    headlessConsole.keys.push_back(ScriptedKey{keyboard::KeyForCharacter(static_cast<Byte>(c)), true});
}

Outcome Run(const std::function<void()>& program) {
  try {
    program();
  } catch (const RunEnded& ended) {
    return ended.outcome;
  }
  // A program that simply returns gives the same outcome as one that exits with code 0.
  return Outcome{};
}

std::string RowText(int row) {
  std::string text(kScreenColumns, ' ');
  for (int column = 0; column < kScreenColumns; ++column) {
    // Each cell is two bytes, character then attribute: with 80 columns, row 23 column 5 has its
    // character at 3690 and its attribute at 3691.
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

display::CursorState Cursor() { return display::BiosCursor(); }

bool CursorHidden() { return (display::BiosCursor().type & kCursorOffBit) != 0; }

int Bells() { return headlessConsole.bells; }

std::size_t KeysLeft() { return headlessConsole.keys.size(); }

}  // namespace platform::headless
