// Inside the terminal console: keys from standard input, decoded as a terminal sends them.
#pragma once
#include <optional>

#include "platform/keyboard/key_decoder.h"
#include "platform/terminal/tty.h"
#include "platform/types.h"

namespace platform::terminal {

class Input {
 public:
  explicit Input(Tty& tty) : tty_(tty) {}
  // Input decoded with the tty's erase character; forgets every key and input state.
  void Start();
  // As console::Backend::KeyReady. At the end of the input the hang-up handler runs, or the program
  // ends with exit code 1.
  bool KeyReady(bool wait);
  KeyPress TakeKey();
  // Only a terminal has type-ahead; the bytes of other input are the script itself.
  void DropTypeAhead();

 private:
  bool ReadInput();

  Tty& tty_;
  keyboard::KeyDecoder decoder_;
  std::optional<KeyPress> ready_;
  bool inputEnded_ = false;
};

}  // namespace platform::terminal
