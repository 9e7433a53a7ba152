// The console the layer's services run on: screen out, keys in, the bell, the tick count, and the
// program's end and replacement. One back end is chosen when the program starts and kept: the terminal
// (platform/terminal), or a console of the tests' own. Inside the layer: not for program code.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen_image.h"
#include "platform/types.h"

namespace platform::console {

// A start that replaces the program, as the program's life makes it (platform/process): the program
// file and its arguments, and the start itself, which the console calls back once it has handed the
// screen over.
struct ProgramStart {
  std::string hostPath;
  std::vector<std::string> arguments;  // after argv[0]
  // Runs the program with `environment`; `handOver` (or -1) is a descriptor only the new program needs,
  // `onTerminal` whether the programs run on a terminal. Returns only on failure, with the host's
  // error number.
  std::function<int(std::vector<std::string> environment, int handOver, bool onTerminal)> run;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen now.
  virtual void Show(const ScreenImage& image) = 0;
  virtual void Bell() = 0;

  // True when a key is there to take. The screen is shown first; with wait, waits until a key comes,
  // otherwise idles for up to one timer tick when none is there.
  virtual bool KeyReady(bool wait) = 0;
  // Takes the key KeyReady found.
  virtual KeyPress TakeKey() = 0;
  // Drops every key typed ahead.
  virtual void DropTypeAhead() = 0;

  // The low 16 bits of the BIOS tick count, and a sleep until it has advanced (the screen shown first).
  virtual Word Ticks() = 0;
  virtual void WaitForNextTick() = 0;

  // Around a child that shares the console (the command processor): the console is given back to
  // the host as it was, then taken again.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;

  // The program of `start` replaces this one: the console hands its screen over (the environment the
  // new program gets, and a descriptor only it needs) and lets `start` run it. Returns only when that
  // fails, with the host's error number, the console taken again.
  virtual int Replace(const ProgramStart& start) = 0;
  // The program ends with its clean-up (DosExit), or at once (the run time's file-error report).
  [[noreturn]] virtual void Exit(int exitCode) = 0;
  [[noreturn]] virtual void Abort(int exitCode) = 0;
  // Gives the host's console its own modes back (idempotent; also safe inside a signal handler).
  virtual void Restore() = 0;
  // Restore, for a message that ends the program: on a clean screen.
  virtual void RestoreForMessage() = 0;
};

// The back end from now on; what DOS keeps of the keys starts afresh.
void Use(Backend& backend);
// The back end in use: until one is chosen, a console that shows nothing and has no keys.
Backend& Current();

// Keys through the back end, with what the BIOS and DOS keep of them.
bool KeyReady(bool wait);
KeyPress TakeKey();
// Whether Ctrl was held with the last key taken.
bool LastKeyCtrl();
// The scan code DOS still owes after an extended key was read as 0.
std::optional<Byte>& OwedScanCode();
// Drops the owed scan code and every key typed ahead.
void DropTypeAhead();
void Bell();

// The program ends through the back end: with its clean-up (DosExit), or at once (the run time's
// file-error report).
[[noreturn]] void Exit(int exitCode);
[[noreturn]] void Abort(int exitCode);

// Like Ctrl-Break's handler: what the back end runs on a hang-up, or at the end of its input.
using HangUpHandler = void (*)();
void SetHangUpHandler(HangUpHandler handler);
HangUpHandler CurrentHangUpHandler();

}  // namespace platform::console
