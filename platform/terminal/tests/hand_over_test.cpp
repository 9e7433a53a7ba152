/*
 * Checks that a screen's state survives the way from one program to the next, both as a byte
 * string and through a descriptor whose number an environment variable carries. Sample builds the
 * state and ExpectSame compares it field by field. The refusal tests give damaged bytes to
 * ParseHandOver and wrong variable values to TakeScreenHandOver.
 */
#include "platform/terminal/hand_over.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/terminal/hand_over_file.h"

namespace platform::terminal {
namespace {

ScreenHandOver Sample() {
  ScreenHandOver h;
  h.videoMode = 7;
  h.cursorRow = 24;
  h.cursorColumn = 79;
  h.cursorType = 0x2000;
  h.cursorTypeSet = true;
  h.known.set(0).set(1999).set(850);
  for (std::size_t i = 0; i < display::kVideoSegmentBytes; ++i) {
    // The cast keeps the low byte: i = 37 gives 259, stored as 3. The segments follow different
    // patterns, so swapping them or shifting one by a byte fails the comparison.
    h.colourSegment[i] = static_cast<Byte>(i * 7);
    h.monoSegment[i] = static_cast<Byte>(i * 13 + 1);
  }
  return h;
}

void ExpectSame(const ScreenHandOver& a, const ScreenHandOver& b) {
  EXPECT_EQ(a.videoMode, b.videoMode);
  EXPECT_EQ(a.cursorRow, b.cursorRow);
  EXPECT_EQ(a.cursorColumn, b.cursorColumn);
  EXPECT_EQ(a.cursorType, b.cursorType);
  EXPECT_EQ(a.cursorTypeSet, b.cursorTypeSet);
  EXPECT_EQ(a.known, b.known);
  EXPECT_EQ(a.colourSegment, b.colourSegment);
  EXPECT_EQ(a.monoSegment, b.monoSegment);
}

TEST(HandOver, BytesRoundTrip) {
  const std::optional<ScreenHandOver> back = ParseHandOver(SerialiseHandOver(Sample()));
  ASSERT_TRUE(back);
  ExpectSame(*back, Sample());
}

TEST(HandOver, AnythingElseIsRefused) {
  const std::string good = SerialiseHandOver(Sample());
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badMode = good;
  // The length stays right, so the refusal has to come from the content.
  badMode[8] = 5;
  for (const std::string& bytes : {std::string(), good.substr(0, good.size() - 1), good + "x", badMagic, badMode}) {
    EXPECT_FALSE(ParseHandOver(bytes));
  }
}

TEST(HandOver, DescriptorNamedInTheEnvironment) {
  const int fd = WriteScreenHandOver(Sample());
  // 0 to 2 are the standard streams; a negative result stops the test here too.
  ASSERT_GE(fd, 3);
  setenv(kHandOverVariable, std::to_string(fd).c_str(), 1);
  const std::optional<ScreenHandOver> back = TakeScreenHandOver();
  ASSERT_TRUE(back);
  ExpectSame(*back, Sample());
  EXPECT_EQ(std::getenv(kHandOverVariable), nullptr);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the hand-over descriptor is closed once read";
}

TEST(HandOver, GarbageInTheVariableIsIgnoredAndLeftOpen) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The last value names an open descriptor that holds no hand-over: it must be refused and still
  // be open after the loop.
  for (const std::string& value :
       std::vector<std::string>{"", "abc", "1", "0", "99999", "7x", std::to_string(pipeFds[0])}) {
    setenv(kHandOverVariable, value.c_str(), 1);
    EXPECT_FALSE(TakeScreenHandOver()) << value;
    EXPECT_EQ(std::getenv(kHandOverVariable), nullptr);
  }
  EXPECT_NE(fcntl(pipeFds[0], F_GETFD), -1);
  close(pipeFds[0]);
  close(pipeFds[1]);
}

}  // namespace
}  // namespace platform::terminal
