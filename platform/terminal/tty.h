// Inside the terminal console: the tty. Reads the terminal's capabilities, keeps its modes and draws the
// screen through the renderer. Standard output that is not a terminal gets nothing drawn.
#pragma once
#include <termios.h>

#include <atomic>
#include <bitset>
#include <cstddef>
#include <string>

#include "platform/screen_image.h"
#include "platform/display/renderer.h"
#include "platform/terminal/chain_flags.h"

namespace platform::terminal {

class Tty {
 public:
  // Reads terminfo, the locale and the tty settings (once, at program start).
  void Open();
  // 7 when the terminal has fewer than 8 colours or NO_COLOR is set, otherwise 3.
  Byte VideoModeForTerminal() const;
  // The terminal begins by showing `image` (in its `known` cells, and the cursor where it stands) in
  // the given video mode.
  void Assume(const ScreenImage& image, const std::bitset<kScreenCells>& known, Byte videoMode);
  std::bitset<kScreenCells> KnownCells() const { return view_.known; }

  // Whether the programs run on a terminal: their input or their screen is one.
  bool OnTerminal() const { return inputIsTerminal_ || drawing_; }
  ChainFlags& Chain() { return chain_; }

  // Takes the terminal for the program: raw input, keypad mode, the line-drawing set designated, and
  // the alternate screen (smcup) unless the chain's programs already hold the screen.
  void EnterModes();
  // Around the command processor: the tty's own modes for the child, the screen kept as it is.
  void LendModes();
  // Before the next program starts: the tty's own modes, attributes reset, the cursor shown, keypad
  // mode left; the screen stays for the next program.
  void HandOver() { GiveBack(false); }
  // Gives the shell its screen back (rmcup), with attributes reset, the cursor shown, keypad mode left
  // and the tty modes that Open found. Idempotent and safe in a signal handler; the chain's head uses
  // it for whatever the last program left.
  void Restore() { GiveBack(true); }
  // Restore, and a clean screen for a message where the terminal has no alternate screen to leave.
  void RestoreForMessage();
  // After the program was stopped and continued: the terminal taken again and drawn afresh.
  void Resume();

  void Draw(const ScreenImage& image);
  // The terminal changed size: everything known is drawn again at the next Draw.
  void Resized();
  void Bell();

  // The tty's erase character (the byte Backspace sends); DEL where input is not a terminal.
  Byte EraseCharacter() const;

  // Input read from the terminal: the bytes that were typed before EnterModes went through the tty's
  // input processing (an Enter became a line feed); they are given back as they were typed.
  void UndoInputProcessing(char* bytes, std::size_t count);
  // Drops whatever has been typed and not read.
  void DropInput();

 private:
  std::string Capability(const char* name) const;
  int NumericCapability(const char* name) const;
  void ReadSize();
  void GiveBack(bool leave);

  bool inputIsTerminal_ = false;
  bool drawing_ = false;  // standard output is a terminal whose terminfo can place the cursor
  bool terminfoLoaded_ = false;
  termios original_{};
  display::TerminalCaps caps_;
  display::TerminalView view_;
  // Prepared at Open, through tputs: a signal handler can send them without allocating.
  std::string takeScreen_;   // smcup
  std::string leaveScreen_;  // rmcup
  std::string takeModes_;    // smkx, and enacs where the frames use the line-drawing set
  std::string resetModes_;   // rmacs sgr0 cnorm rmkx
  std::string resetShape_;   // Se
  std::string clearBytes_;   // clear
  std::string bellBytes_;
  std::atomic<bool> modesActive_{false};  // raw input, and the screen drawn
  bool shapeSet_ = false;                 // the cursor shape the chain's flags tell of
  // Bytes read from now on that were typed before the raw modes, and whether an Enter came as LF then.
  std::size_t cookedBytes_ = 0;
  bool enterAsLineFeed_ = false;
  ChainFlags chain_;
};

}  // namespace platform::terminal
