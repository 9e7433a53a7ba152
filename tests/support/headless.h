// A console without a terminal, for tests: scripted key words in, video memory and cursor out.
// A program's flow runs in-process; its end (DosExit) and a successful program start (DosExec) come
// back to Run as an Outcome instead of ending the test process.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/display/video.h"
#include "platform/keyboard/scan_codes.h"
#include "platform/types.h"

namespace platform::headless {

// Key words of the keys the screens use (US keyboard).
inline constexpr KeyPress kEnter = keyboard::kEnterPress;
inline constexpr KeyPress kEsc = keyboard::kEscPress;
inline constexpr KeyPress kBackspace = keyboard::kBackspacePress;
inline constexpr KeyPress kTab = keyboard::kTabPress;
inline constexpr KeyPress kF1{keyboard::KeyWordOf(keyboard::kScanF1)};
inline constexpr KeyPress kF3{keyboard::KeyWordOf(keyboard::kScanF3)};
inline constexpr KeyPress kLeft{keyboard::KeyWordOf(keyboard::kScanLeft)};
inline constexpr KeyPress kRight{keyboard::KeyWordOf(keyboard::kScanRight)};
inline constexpr KeyPress kCtrlBackslash = keyboard::kCtrlBackslashPress;        // 28
inline constexpr KeyPress kCtrlRightBracket = keyboard::kCtrlRightBracketPress;  // 29

struct Options {
  Byte videoMode = 3;
  std::vector<std::string> arguments;  // the command tail is built from these as for a real start
  int startError = 0;  // a host error every program start meets, as from a file server gone away
};

struct Outcome {
  enum class End { Exited, Started, InputExhausted } end = End::Exited;
  int exitCode = 0;
  std::string program;                 // host path of the program started
  std::vector<std::string> arguments;  // what it was given
};

// A fresh console, the one the layer runs on from now on: zeroed video memory, cursor at 0,0 shown, no
// keys, no bells, no hang-up handler.
void Reset(const Options& options = {});
// Whether the layer runs on the headless console.
bool InUse();
void Type(const std::vector<KeyPress>& presses);
// Each character as the key that types it on a US keyboard.
void Type(std::string_view text);
// Keys typed only once the program waits for them, one each time: a flush of the type-ahead (DOS
// function 0Ch) does not reach them.
void TypeWhenAsked(const std::vector<KeyPress>& presses);
void TypeWhenAsked(std::string_view text);
// Runs a program flow until it ends, starts a program, or waits for a key when none is left.
Outcome Run(const std::function<void()>& program);

// Page 0 of the segment the current mode shows.
std::string RowText(int row);                 // 80 code page 437 bytes
std::vector<Attribute> RowAttributes(int row);  // 80 attribute bytes
display::CursorState Cursor();
bool CursorHidden();
int Bells();
// How many key words are still unread.
std::size_t KeysLeft();

}  // namespace platform::headless
