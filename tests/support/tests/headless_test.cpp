/*
 * Drives the platform layer's display, keyboard, timer and process calls on the headless console
 * and reads back rows, attributes, cursor, bells, unread keys and run outcomes. Keys are scripted
 * before the code that reads them runs, because a wait with no key left throws out of the flow.
 * Code expected to end that way, to exit or to start a program goes through headless::Run, which
 * turns the throw into an Outcome. The console and its key queue are shared by the whole process,
 * so the tests depend on a Reset to be independent of each other.
 */
#include "tests/support/headless.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/console/console.h"
#include "platform/display/video.h"
#include "platform/keyboard/keyboard.h"
#include "platform/process/process.h"
#include "platform/timer/timer.h"

using platform::Attribute;
using platform::Byte;
using platform::Word;

namespace platform {
namespace {

using headless::Outcome;

// Gives each test the default options: video mode 3, which shows the colour segment, and no
// arguments. A test that needs another mode calls Reset again and loses whatever it had set up
// before.
class Headless : public ::testing::Test {
 protected:
  void SetUp() override { headless::Reset(); }
};

TEST_F(Headless, FreshConsole) {
  display::ConsoleWrite("dirty", 0x4F);
  Byte* mono = display::VideoMemory(display::kMonoSegment);
  mono[0] = 'x';
  headless::Type("abc");
  keyboard::DosDirectOutput(7);
  process::SetHangUpHandler([] {});
  // Everything above leaves a trace on purpose, in both segments, the key queue, the bell count
  // and the handler, so that state surviving this call fails a check below.
  headless::Reset({7, {"A", "B"}});
  EXPECT_TRUE(headless::InUse());
  EXPECT_EQ(display::BiosVideoMode(), 7);
  // Cleared cells hold zero bytes, not blanks, so an untouched row compares equal to 80 NULs and
  // not to 80 spaces.
  EXPECT_EQ(headless::RowText(0), std::string(80, '\0'));
  EXPECT_EQ(headless::RowAttributes(0), std::vector<Attribute>(80, 0));
  EXPECT_EQ(display::VideoMemory(display::kColourSegment)[0], 0);
  EXPECT_EQ(headless::Cursor().row, 0);
  EXPECT_EQ(headless::Cursor().column, 0);
  EXPECT_FALSE(headless::CursorHidden());
  EXPECT_EQ(headless::KeysLeft(), 0u);
  EXPECT_EQ(headless::Bells(), 0);
  EXPECT_EQ(console::CurrentHangUpHandler(), nullptr);
  EXPECT_EQ(process::DosCommandTail(), " A B");
  EXPECT_EQ(process::CArguments(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(Headless, TheModeChoosesTheSegmentShown) {
  display::VideoMemory(display::kColourSegment)[0] = 'C';
  display::VideoMemory(display::kMonoSegment)[0] = 'M';
  EXPECT_EQ(headless::RowText(0)[0], 'C');
  headless::Reset({7, {}});
  // The second Reset zeroed both segments, so the letter has to be stored again before it can be
  // read.
  display::VideoMemory(display::kMonoSegment)[0] = 'M';
  EXPECT_EQ(headless::RowText(0)[0], 'M');
  display::ConsoleWrite("m");
  EXPECT_EQ(display::VideoMemory(display::kColourSegment)[0], 0)
      << "console output goes to the shown segment";
}

TEST_F(Headless, ConsoleWriteIsTeletypeOutput) {
  display::BiosSetCursorPosition(2, 78);
  display::ConsoleWrite("abc", 0x1E);
  // From column 78, 'a' and 'b' fill columns 78 and 79 and 'c' goes on at column 0 of row 3.
  EXPECT_EQ(headless::RowText(2).substr(78), "ab");
  EXPECT_EQ(headless::RowText(3)[0], 'c');
  EXPECT_EQ(headless::RowAttributes(3)[0], 0x1E);
  // The CR returns to column 0, so 'd' replaces 'c'. The line feed then moves to the start of row
  // 4, not straight down to column 1.
  display::ConsoleWrite("\rd\n");
  EXPECT_EQ(headless::RowText(3)[0], 'd');
  EXPECT_EQ(headless::RowAttributes(3)[0], 0x1E) << "without an attribute the cell keeps its own";
  EXPECT_EQ(headless::Cursor().row, 4);
  EXPECT_EQ(headless::Cursor().column, 0);
  display::ConsoleWrite("\a\a");
  EXPECT_EQ(headless::Bells(), 2);
}

TEST_F(Headless, OutputPastTheLastRowScrolls) {
  display::ConsoleWrite("top");
  display::BiosSetCursorPosition(24, 0);
  display::ConsoleWrite("bottom", 0x07);
  display::ConsoleWrite("\n");
  EXPECT_EQ(headless::RowText(23).substr(0, 6), "bottom");
  EXPECT_EQ(headless::RowText(24).substr(0, 6), std::string(6, ' '));
  EXPECT_EQ(headless::RowText(0)[0], '\0') << "row 0 went off the top";
  EXPECT_EQ(headless::Cursor().row, 24);
  display::BiosSetCursorPosition(24, 77);
  // Three characters fit in columns 77 to 79 and the fourth needs a new row, so the page scrolls a
  // second time: "bottom" moves from row 23 to 22 and "wra" from 24 to 23.
  display::ConsoleWrite("wrap", 0x1E);
  EXPECT_EQ(headless::RowText(22).substr(0, 6), "bottom");
  EXPECT_EQ(headless::RowText(23).substr(77), "wra");
  EXPECT_EQ(headless::RowText(24).substr(0, 2), "p ");
  EXPECT_EQ(headless::RowAttributes(24)[0], 0x1E);
  EXPECT_EQ(headless::RowAttributes(24)[1], 0x07) << "the new row in the attribute of the cell at its start";
  EXPECT_EQ(headless::Cursor().row, 24);
  EXPECT_EQ(headless::Cursor().column, 1);
}

// A text written at once leaves the screen, the cursor and the bell as its characters written one
// at a time do; each row of the page starts in an attribute of its own, so that the attributes
// kept and those a scroll brings in show.
TEST_F(Headless, ConsoleWriteOfATextIsItsCharactersOneByOne) {
  struct Case {
    Byte row;
    Byte column;
    std::string text;
    bool withAttribute;
  };
  // The 250 characters starting at row 23, column 10 fill 70 cells there and 80 on row 24; the
  // remaining 100 bring two more rows in, so one write has to scroll twice.
  const Case cases[] = {
      {3, 70, "a run past the end of the row and on", true},
      {24, 75, "past the end of the screen", true},
      {24, 75, "past the end of the screen", false},
      {23, 10, std::string(250, 'x'), true},
      {24, 78, "ab\bc\rd\ne\a\nf\n", true},
      {30, 90, "from off the screen", false},
      {10, 79, "\x01\x1b\xff\t", true},
  };
  using Screen = std::tuple<std::vector<Byte>, Byte, Byte, int>;
  auto written = [](const Case& c, bool oneByOne) {
    headless::Reset();
    Byte* page = display::VideoMemory(display::kColourSegment);
    for (int cell = 0; cell < kScreenCells; ++cell) {
      page[2 * cell] = '.';
      // Row 0 gets attribute 1 and row 24 gets 25; no value repeats, so a row moved to the wrong
      // place is noticed.
      page[2 * cell + 1] = static_cast<Byte>(cell / kScreenColumns + 1);
    }
    display::BiosSetCursorPosition(c.row, c.column);
    const std::size_t step = oneByOne ? 1 : c.text.size();
    for (std::size_t at = 0; at < c.text.size(); at += step) {
      const std::string_view part = std::string_view(c.text).substr(at, step);
      c.withAttribute ? display::ConsoleWrite(part, 0x5E) : display::ConsoleWrite(part);
    }
    // The page is copied because the next call resets the same video memory before the two results
    // are compared.
    return Screen{std::vector<Byte>(page, page + 2 * kScreenCells), display::BiosCursor().row,
                  display::BiosCursor().column, headless::Bells()};
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c, false), written(c, true)) << c.text;
  }
}

TEST_F(Headless, ScrollUpBlanksOrMovesTheWindow) {
  Byte* page = display::VideoMemory(display::kColourSegment);
  for (int cell = 0; cell < 2000; ++cell) {
    page[2 * cell] = static_cast<Byte>('A' + cell / 80);
    page[2 * cell + 1] = 0x07;
  }
  // A count of 0 blanks the whole window, whose corners are inclusive: columns 5 to 76 are 72
  // cells, which leaves 5 letters on the left and 3 on the right.
  display::BiosScrollUp(0, 0x17, 5, 5, 20, 76);
  EXPECT_EQ(headless::RowText(5), std::string(5, 'F') + std::string(72, ' ') + std::string(3, 'F'));
  EXPECT_EQ(headless::RowAttributes(20)[5], 0x17);
  EXPECT_EQ(headless::RowAttributes(20)[77], 0x07);
  EXPECT_EQ(headless::RowText(21), std::string(80, 'V'));
  // With a count of 1 the rows move up by one: the 'W' row 22 lands on row 21, and only row 24 is
  // blanked in the new attribute.
  display::BiosScrollUp(1, 0x70, 21, 0, 24, 79);
  EXPECT_EQ(headless::RowText(21), std::string(80, 'W'));
  EXPECT_EQ(headless::RowText(24), std::string(80, ' '));
  EXPECT_EQ(headless::RowAttributes(24)[0], 0x70);
}

TEST_F(Headless, KeysThroughTheBiosAndDos) {
  headless::Type({headless::kF1, KeyPress{0x3920, true}, KeyPress{0x1E61}});
  EXPECT_TRUE(keyboard::DosInputStatus());
  // A key without a character takes two DOS reads, first 0 and then its scan code, here 0x3B for
  // F1.
  EXPECT_EQ(keyboard::DosReadNoEcho(), 0);
  EXPECT_TRUE(keyboard::DosInputStatus()) << "the scan code is still owed";
  EXPECT_EQ(keyboard::DosReadNoEcho(), 0x3B);
  EXPECT_EQ(keyboard::BiosReadKey(), 0x3920);
  EXPECT_EQ(keyboard::BiosShiftFlags(), keyboard::kCtrlShiftFlag);
  // The key 0x1E61 is still queued too; the flush drops it along with the 'z', so the read that
  // follows has nothing left.
  headless::Type("z");
  EXPECT_EQ(headless::Run([] { keyboard::DosFlushAndReadNoEcho(); }).end, Outcome::End::InputExhausted)
      << "the typed-ahead key was dropped";
}

TEST_F(Headless, BufferedInputEchoesAndEdits) {
  display::BiosSetCursorPosition(1, 0);
  headless::Type("abcd");
  headless::Type({headless::kBackspace});
  headless::Type("e");
  headless::Type({headless::kEnter});
  std::string line;
  // Exited here means that the call returned by itself; had Enter not ended the line, the run
  // would end with InputExhausted.
  EXPECT_EQ(headless::Run([&] { line = keyboard::DosBufferedInput(5); }).end, Outcome::End::Exited);
  EXPECT_EQ(line, "abce");
  EXPECT_EQ(headless::Bells(), 0);
  // Room for four characters and the CR: the fifth rings the bell.
  headless::Reset();
  headless::Type("abcde");
  headless::Type({headless::kEnter});
  EXPECT_EQ(headless::Run([&] { line = keyboard::DosBufferedInput(5); }).end, Outcome::End::Exited);
  EXPECT_EQ(line, "abcd");
  EXPECT_EQ(headless::Bells(), 1);
  // The refused 'e' is not echoed, so the fifth cell keeps its zero byte.
  EXPECT_EQ(headless::RowText(0).substr(0, 5), std::string("abcd") + '\0');
}

TEST_F(Headless, RunEndsAtExitStartOrWhenKeysRunOut) {
  headless::Type("x");
  Outcome outcome = headless::Run([] {
    keyboard::BiosReadKey();
    process::DosExit(99);
  });
  EXPECT_EQ(outcome.end, Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 99);

  outcome = headless::Run([] { keyboard::BiosReadKey(); });
  EXPECT_EQ(outcome.end, Outcome::End::InputExhausted);

  // A start of a program that is there to start: the headless console takes it and never runs it.
  outcome = headless::Run([] {
    // Replace checks that the path is executable before it ends the run, so a real program is
    // named; the callback must stay uncalled.
    console::Current().Replace({"/bin/sh", {"SMITHJ", "*"}, [](const std::vector<std::string>&, int, bool) {
                                  ADD_FAILURE() << "the start ran";
                                  return 0;
                                }});
  });
  EXPECT_EQ(outcome.end, Outcome::End::Started);
  EXPECT_EQ(outcome.program, "/bin/sh");
  EXPECT_EQ(outcome.arguments, (std::vector<std::string>{"SMITHJ", "*"}));

  // A flow that simply returns counts as an exit with code 0.
  outcome = headless::Run([] {});
  EXPECT_EQ(outcome.end, Outcome::End::Exited);
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST_F(Headless, IdleStatusChecksLetTicksPass) {
  const Word start = timer::BiosTickCount();
  // Each status check without a key lets one tick pass, so the 18th check ends the loop, which
  // would otherwise spin forever. The cast keeps the difference right when the 16-bit count wraps:
  // from 65530 to 12 is 18.
  while (!keyboard::DosInputStatus() && static_cast<Word>(timer::BiosTickCount() - start) < 18) {
  }
  EXPECT_EQ(static_cast<Word>(timer::BiosTickCount() - start), 18);
  timer::WaitForNextTick();
  EXPECT_EQ(static_cast<Word>(timer::BiosTickCount() - start), 19);
}

TEST_F(Headless, CursorTypeAndPosition) {
  display::BiosSetCursorType(0x2000);
  EXPECT_TRUE(headless::CursorHidden());
  display::BiosSetCursorType(0x0607);
  display::BiosSetCursorPosition(3, 4);
  EXPECT_FALSE(headless::CursorHidden());
  EXPECT_EQ(display::BiosCursor().type, 0x0607);
  EXPECT_EQ(headless::Cursor().row, 3);
  EXPECT_EQ(headless::Cursor().column, 4);
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, and the call dies in a
// child process, so the test process goes on.
TEST(VideoMemoryDeathTest, OnlyTheTwoTextSegmentsExist) { EXPECT_DEATH(display::VideoMemory(0xA000), ""); }

}  // namespace
}  // namespace platform
