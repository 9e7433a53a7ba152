#include "toolbox/criterr/critical_error_handler.h"

#include "platform/display/video.h"
#include "platform/keyboard/keyboard.h"
#include "toolbox/criterr/abort_point.h"
#include "toolbox/criterr/error_box.h"
#include "toolbox/criterr/message_lines.h"
#include "toolbox/screen/screen_state.h"

using platform::Attribute;
using platform::Byte;

namespace toolbox {

namespace {

constexpr Byte kFrameEntry = 3;
constexpr Byte kTextEntry = 1;

// Only A and R answer; lower case is taken as upper case. The handler reads through DOS, not ReadKey,
// since it runs in the middle of a DOS service.
Byte ReadAnswer() {
  for (;;) {
    Byte key = platform::keyboard::DosFlushAndReadNoEcho();
    if (key >= 'a' && key <= 0x7F) key = static_cast<Byte>(key - 0x20);
    if (key == 'A' || key == 'R') return key;
  }
}

}  // namespace

void InstallCriticalErrorHandler() { platform::dos::SetCriticalErrorVector(CriticalErrorHandler); }

Byte CriticalErrorHandler(const platform::dos::CriticalErrorCall& call) {
  // The launcher's screen data as they are at the moment of the error.
  Byte* video = platform::display::VideoMemory(VideoSegment);
  Attribute frame = Palette[kFrameEntry];
  Attribute text = Palette[kTextEntry];

  SaveBoxCells(video);
  DrawErrorBox(video, frame, text);
  WriteCells(video, kMessageRow1, kMessageColumn, MessageLine1(call), text);
  WriteCells(video, kMessageRow2, kMessageColumn, MessageLine2(call), text);
  Byte answer = ReadAnswer();
  RestoreBoxCells(video);

  if (answer == 'A') ResumeAtAbortPoint();
  return kRetry;
}

}  // namespace toolbox
