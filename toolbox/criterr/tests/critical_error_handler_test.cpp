#include "toolbox/criterr/critical_error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/video.h"
#include "platform/process/process.h"
#include "tests/support/headless.h"
#include "toolbox/criterr/abort_point.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::Byte;
using platform::Word;

namespace toolbox {

namespace {

namespace headless = platform::headless;
using End = headless::Outcome::End;

// 80 columns by 25 rows, two bytes to a cell.
constexpr std::size_t kPageBytes = 4000;

struct Display {
  Byte mode;
  Word segment;
  Attribute frame;  // Palette entry 3
  Attribute text;   // Palette entry 1
};
constexpr Display kColour{3, platform::display::kColourSegment, 0x1F, 0x30};
constexpr Display kMonochrome{7, platform::display::kMonoSegment, 0x0F, 0x70};

class CriticalErrorBox : public testing::Test {
 protected:
  // A screen whose every cell differs from its neighbours, so a cell put back wrong shows.
  void Start(const Display& display) {
    headless::Reset({display.mode, {}});
    VideoSegment = display.segment;
    Palette.fill(0x00);
    Palette[1] = display.text;
    Palette[3] = display.frame;
    Byte* video = platform::display::VideoMemory(display.segment);
    for (std::size_t i = 0; i < kPageBytes; ++i) video[i] = static_cast<Byte>(i * 7 + i / 160);
    before_.assign(video, video + kPageBytes);
  }
  std::vector<Byte> Page() const {
    const Byte* video = platform::display::VideoMemory(VideoSegment);
    return {video, video + kPageBytes};
  }
  static std::string Text(int row, int first, int count) { return headless::RowText(row).substr(first, count); }

  headless::Outcome Handle(const platform::dos::CriticalErrorCall& call) {
    return headless::Run([&] { answer_ = CriticalErrorHandler(call); });
  }

  std::vector<Byte> before_;
  // Neither kRetry nor any other answer of the handler; still there after a run that did not
  // return.
  Byte answer_ = 0xFF;
};

const platform::dos::CriticalErrorCall kDriveANotReady{0x0000, 2, nullptr};

TEST_F(CriticalErrorBox, IsDrawnOverTheScreenAndTouchesNothingElse) {
  for (const Display& display : {kColour, kMonochrome}) {
    Start(display);
    // No key is queued, so the run ends inside the wait for an answer, before the screen is put
    // back.
    EXPECT_EQ(Handle(kDriveANotReady).end, End::InputExhausted);

    const std::string line(38, '\xC4');
    const std::string rows[8] = {
        "\xDA" + line + "\xBF",
        "\xB3" + std::string(17, ' ') + "ERROR" + std::string(16, ' ') + "\xB3",
        "\xC3" + line + "\xB4",
        "\xB3 Drive Not Ready Reading Drive A" + std::string(6, ' ') + "\xB3",
        "\xB3 Insert Disk In Drive Properly" + std::string(8, ' ') + "\xB3",
        "\xC3" + line + "\xB4",
        "\xB3Press: (A)bort or (R)etry" + std::string(13, ' ') + "\xB3",
        "\xC0" + line + "\xD9",
    };
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(Text(7 + r, 20, 40), rows[r]) << 7 + r;
      std::vector<Attribute> expected(40, display.frame);
      if (r == 3 || r == 4) std::fill(expected.begin() + 1, expected.begin() + 39, display.text);
      // Offsets from the box's left edge: 20 + 9 and 20 + 20 are columns 29 and 40.
      if (r == 6) expected[9] = expected[20] = display.text;  // the A and the R
      std::vector<Attribute> attributes = headless::RowAttributes(7 + r);
      EXPECT_EQ(std::vector<Attribute>(attributes.begin() + 20, attributes.begin() + 60), expected) << 7 + r;
    }
    std::vector<Byte> page = Page();
    for (std::size_t cell = 0; cell < kPageBytes / 2; ++cell) {
      const std::size_t row = cell / 80, column = cell % 80;
      // Skips the 8 by 40 cells of the box, which the loop above has checked.
      if (row >= 7 && row <= 14 && column >= 20 && column <= 59) continue;
      EXPECT_EQ(page[2 * cell], before_[2 * cell]) << row << "," << column;
      EXPECT_EQ(page[2 * cell + 1], before_[2 * cell + 1]) << row << "," << column;
    }
  }
}

TEST_F(CriticalErrorBox, RetryPutsTheScreenBackAndAsksDosToRepeat) {
  for (const char* answer : {"R", "r"}) {
    Start(kColour);
    headless::Type("typed ahead: ARAR");  // gone with the flush before the answer is read
    // The handler flushes before each read, so keys already waiting never reach it; these arrive
    // only once a read asks. None of them is an answer, and the handler must go on waiting.
    headless::TypeWhenAsked({headless::kEnter, headless::kEsc, headless::kF3, headless::kBackspace});
    headless::TypeWhenAsked(std::string("xQ5 ") + answer);
    EXPECT_EQ(Handle(kDriveANotReady).end, End::Exited) << answer;
    EXPECT_EQ(answer_, kRetry);
    EXPECT_EQ(headless::KeysLeft(), 0u);
    EXPECT_EQ(Page(), before_) << answer;
  }
}

int abortsSeen = 0;
void RecordAbort() {
  ++abortsSeen;
  platform::process::DosExit(7);
}

TEST_F(CriticalErrorBox, AbortPutsTheScreenBackAndResumesAtTheAbortPoint) {
  SetAbortPoint(RecordAbort);
  for (const char* answer : {"A", "a"}) {
    abortsSeen = 0;
    Start(kMonochrome);
    headless::TypeWhenAsked(std::string("zq") + answer);
    headless::Outcome outcome = Handle({0x8000, 9, nullptr});
    EXPECT_EQ(outcome.end, End::Exited) << answer;
    EXPECT_EQ(outcome.exitCode, 7);
    EXPECT_EQ(abortsSeen, 1);
    EXPECT_EQ(answer_, 0xFF);  // the handler did not return
    // The screen is restored before the abort point is called, so it is already whole when the
    // program ends.
    EXPECT_EQ(Page(), before_) << answer;
  }
  // The abort point is global and would otherwise stay set for later tests.
  SetAbortPoint(nullptr);
}

}  // namespace

}  // namespace toolbox
