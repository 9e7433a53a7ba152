// Turns the bytes a terminal sends into BIOS key words and the Ctrl state of each key.
// Pure: it never reads or sleeps; the caller feeds bytes and reports when the Esc delay ran out.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::keyboard {

// What the terminal's application keypad (DECKPAM) sends for keypad * - +.
enum class KeypadStyle {
  Vt,            // SS3 j m k; SS3 P Q R S are F1..F4
  LinuxConsole,  // the Linux virtual console (TERM=linux): SS3 R S l, its F1..F5 being CSI [ A..E
};

class KeyDecoder {
 public:
  // erase: the terminal's erase character (termios VERASE), the byte that Backspace sends.
  explicit KeyDecoder(Byte erase = 0x7F, KeypadStyle keypad = KeypadStyle::Vt);

  void Feed(std::string_view bytes);
  // The next complete key, if any.
  bool Next(KeyPress& key);
  // True while bytes are held that could still become a longer sequence (a lone Esc, a half CSI,
  // a half UTF-8 character).
  bool Waiting() const;
  // No byte came within the Esc delay: a lone Esc becomes the Esc key, anything else held is dropped.
  void Timeout();

 private:
  void Decode();
  Byte erase_;
  KeypadStyle keypad_;
  std::string held_;
  bool discarding_ = false;  // inside an over-long sequence: dropping bytes up to its final byte
  std::deque<KeyPress> keys_;
};

// The key word a US keyboard gives for a typed code page 437 character (letters, digits, punctuation,
// control characters as Ctrl+letter); characters 128..255 as Alt+keypad entry (scan code 0).
KeyPress KeyForCharacter(Byte character);

// Milliseconds a lone Esc waits for the rest of a sequence: ESCDELAY from the environment, else 25.
int EscDelayMilliseconds();

}  // namespace platform::keyboard
