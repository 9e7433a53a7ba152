// A fresh headless colour console with a palette whose entries are told apart by their attributes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/video.h"
#include "tests/support/headless.h"
#include "toolbox/screen/screen_state.h"

namespace toolbox {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(3); }

  void Start(platform::Byte videoMode) {
    platform::headless::Options options;
    options.videoMode = videoMode;
    platform::headless::Reset(options);
    VideoSegment = videoMode == 7 ? platform::display::kMonoSegment : platform::display::kColourSegment;
    for (int i = 0; i < 16; ++i) Palette[i] = static_cast<platform::Attribute>(0x40 + i);
  }

  static char Char(int row, int column) { return platform::headless::RowText(row)[column]; }
  static platform::Attribute Attr(int row, int column) {
    return platform::headless::RowAttributes(row)[column];
  }

  // The whole visible page, characters and attributes.
  struct Screen {
    std::vector<std::string> text;
    std::vector<std::vector<platform::Attribute>> attributes;
    bool operator==(const Screen&) const = default;
  };
  static Screen Snapshot() {
    Screen screen;
    for (int row = 0; row < 25; ++row) {
      screen.text.push_back(platform::headless::RowText(row));
      screen.attributes.push_back(platform::headless::RowAttributes(row));
    }
    return screen;
  }

  // Every cell a different character and attribute, so that a misplaced or lost cell shows.
  static void FillPattern() {
    platform::Byte* video = platform::display::VideoMemory(VideoSegment);
    for (int cell = 0; cell < 2000; ++cell) {
      video[2 * cell] = static_cast<platform::Byte>('!' + cell % 90);
      video[2 * cell + 1] = static_cast<platform::Byte>(cell % 251 + 1);
    }
  }
};

}  // namespace toolbox
