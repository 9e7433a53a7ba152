// Terminal input of any bytes: every key comes out as a whole BIOS word, how the bytes are cut into reads
// changes nothing, and once the Esc delay has run out nothing is left half-decoded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/keyboard/key_decoder.h"

using platform::Byte;
using platform::KeyPress;

namespace {

using platform::keyboard::KeyDecoder;
using platform::keyboard::KeypadStyle;

void Drain(KeyDecoder& decoder, std::vector<KeyPress>& keys) {
  KeyPress key{};
  while (decoder.Next(key)) {
    Check(key.word != 0);
    keys.push_back(key);
  }
}

}  // namespace

// The first byte chooses the erase character, the keypad style and how the rest is cut into reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const Byte erase = (options & 1) ? 0x08 : 0x7F;
  const KeypadStyle keypad = (options & 2) ? KeypadStyle::LinuxConsole : KeypadStyle::Vt;
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  // All in one read.
  KeyDecoder whole(erase, keypad);
  std::vector<KeyPress> wholeKeys;
  whole.Feed(input);
  whole.Timeout();
  Drain(whole, wholeKeys);
  Check(!whole.Waiting());
  Check(wholeKeys.size() <= input.size());

  // Cut into reads of 1 to 8 bytes; the same keys must come out.
  KeyDecoder pieces(erase, keypad);
  std::vector<KeyPress> pieceKeys;
  unsigned cut = options >> 2;
  for (std::size_t at = 0; at < input.size();) {
    cut = cut * 1103515245u + 12345u;
    const std::size_t length = 1 + (cut >> 16) % 8;
    pieces.Feed(input.substr(at, length));
    Drain(pieces, pieceKeys);
    at += length;
  }
  pieces.Timeout();
  Drain(pieces, pieceKeys);
  Check(!pieces.Waiting());
  Check(pieceKeys.size() == wholeKeys.size());
  for (std::size_t i = 0; i < pieceKeys.size(); ++i) {
    Check(pieceKeys[i].word == wholeKeys[i].word && pieceKeys[i].ctrl == wholeKeys[i].ctrl);
  }

  // The delay running out after every read.
  KeyDecoder hurried(erase, keypad);
  std::vector<KeyPress> hurriedKeys;
  for (char byte : input) {
    hurried.Feed(std::string_view(&byte, 1));
    hurried.Timeout();
    Check(!hurried.Waiting());
    Drain(hurried, hurriedKeys);
  }
  return 0;
}
