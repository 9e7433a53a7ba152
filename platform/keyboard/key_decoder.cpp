#include "platform/keyboard/key_decoder.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/display/cp437.h"
#include "platform/keyboard/key_words.h"
#include "platform/keyboard/scan_codes.h"

namespace platform::keyboard {
namespace {

constexpr Byte kEsc = 0x1B;
// No key report has more parameter bytes than this; a longer sequence is dropped unread.
constexpr std::size_t kLongestParameters = 32;
// kitty's event type for a key release, after the modifiers.
constexpr unsigned kReleaseEvent = 3;
constexpr int kDefaultEscDelay = 25;

bool IsParameterByte(Byte b) { return b >= 0x20 && b <= 0x3F; }  // parameters and intermediates
bool IsFinalByte(Byte b) { return b >= 0x40 && b <= 0x7E; }

// What one step took from the front of the held bytes.
struct Step {
  enum class Kind { Taken, Incomplete, Overlong } kind = Kind::Taken;
  std::size_t length = 0;
  std::optional<KeyPress> key;
};

constexpr Step kIncomplete{Step::Kind::Incomplete, 0, std::nullopt};
Step Taken(std::size_t length, std::optional<KeyPress> key = std::nullopt) {
  return {Step::Kind::Taken, length, key};
}

// Numbers of a key report: up to four ';'-separated parameters of up to three ':'-separated parts.
struct Parameters {
  std::array<std::array<unsigned, 3>, 4> values{};
  std::size_t count = 0;
  unsigned First(std::size_t i) const { return values[i][0]; }
  // Modifier bits of parameter i, absent or not.
  unsigned Modifiers(std::size_t i) const {
    return i < count && values[i][0] > 0 ? (values[i][0] - 1) & (keys::kShift | keys::kAlt | keys::kCtrl) : 0;
  }
  bool Released() const { return count > 1 && values[1][1] == kReleaseEvent; }
};

// nullopt for anything but digits, ';' and ':' (private markers of replies, intermediates).
std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  std::size_t part = 0;
  p.count = 1;
  for (char c : text) {
    if (c == ';') {
      if (++p.count > p.values.size()) return std::nullopt;
      part = 0;
    } else if (c == ':') {
      if (++part >= p.values[0].size()) return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      unsigned& v = p.values[p.count - 1][part];
      v = std::min(v * 10 + static_cast<unsigned>(c - '0'), 0x110000u);
    } else {
      return std::nullopt;
    }
  }
  return p;
}

std::optional<KeyPress> CsiReport(std::string_view text, Byte final) {
  const std::optional<Parameters> p = ParseParameters(text);
  if (!p || p->Released()) return std::nullopt;
  switch (final) {
    case '~':
      if (p->count == 3 && p->First(0) == 27) return keys::Modified(keys::CodeKey(p->First(2)), p->Modifiers(1));
      if (p->count == 1 || p->count == 2) return keys::Modified(keys::TildeKey(p->First(0)), p->Modifiers(1));
      return std::nullopt;
    case 'u':
      if (p->count == 0 || p->count > 3) return std::nullopt;
      return keys::Modified(keys::CodeKey(p->First(0)), p->Modifiers(1));
    default:
      // Only "1;m" may come before the final byte; other numbers are reports such as a cursor position.
      if (p->count > 2 || (p->count > 0 && p->First(0) != 1)) return std::nullopt;
      return keys::Modified(keys::CsiKey(final), p->Modifiers(1));
  }
}

std::optional<KeyPress> Ss3Report(std::string_view text, Byte final, KeypadStyle keypad) {
  const std::optional<Parameters> p = ParseParameters(text);
  if (!p || p->count > 2 || (p->count == 2 && p->First(0) != 1)) return std::nullopt;
  // Older terminals put the modifier alone between SS3 and the final byte.
  const unsigned modifiers = p->Modifiers(p->count == 2 ? 1 : 0);
  return keys::Modified(keys::Ss3Key(final, keypad), modifiers);
}

// A sequence of parameter bytes from `start` up to a final byte, handed to `report`.
template <typename Report>
Step ControlSequence(std::string_view bytes, std::size_t start, Report report) {
  std::size_t end = start;
  while (end < bytes.size() && IsParameterByte(static_cast<Byte>(bytes[end]))) ++end;
  if (end - start > kLongestParameters) return {Step::Kind::Overlong, end, std::nullopt};
  if (end == bytes.size()) return kIncomplete;
  const Byte final = static_cast<Byte>(bytes[end]);
  // Broken off by another byte: drop what came so far and decode that byte afresh.
  if (!IsFinalByte(final)) return Taken(end);
  return Taken(end + 1, report(bytes.substr(start, end - start), final));
}

// A typed character beyond ASCII.
std::optional<KeyPress> CharacterKey(char32_t character) {
  // xterm's default 8-bit input sends Alt+key as the key's character plus 80h.
  if (character >= 0xA0 && character <= 0xFF) {
    const char32_t base = character - 0x80;
    if ((base >= 'a' && base <= 'z') || (base >= '0' && base <= '9') || base == '-' || base == '=') {
      return KeyPress{keys::AltWord(KeyForCharacter(static_cast<Byte>(base)).word)};
    }
  }
  const Byte code = display::UnicodeToCp437(character);
  if (code == 0) return std::nullopt;
  return KeyPress{code};  // scan code 0: the Alt+keypad form
}

Step Utf8Character(std::string_view bytes) {
  const Byte lead = static_cast<Byte>(bytes[0]);
  std::size_t length = 0;
  char32_t value = 0;
  Byte low = 0x80, high = 0xBF;  // range of the second byte, narrower where it would be overlong
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Taken(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return kIncomplete;
    const Byte b = static_cast<Byte>(bytes[i]);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return Taken(i);
    value = value << 6 | (b & 0x3Fu);
  }
  return Taken(length, CharacterKey(value));
}

}  // namespace

KeyDecoder::KeyDecoder(Byte erase, KeypadStyle keypad) : erase_(erase), keypad_(keypad) {}

void KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  Decode();
}

bool KeyDecoder::Next(KeyPress& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

bool KeyDecoder::Waiting() const { return !held_.empty() || discarding_; }

void KeyDecoder::Timeout() {
  if (held_.size() == 1 && static_cast<Byte>(held_[0]) == kEsc) keys_.push_back(kEscPress);
  held_.clear();
  discarding_ = false;
}

void KeyDecoder::Decode() {
  // A plain byte other than Esc.
  auto byteKey = [this](Byte b) -> KeyPress {
    // Backspace sends the erase character; the other of BS and DEL is then Ctrl+H or Ctrl+Backspace.
    if (b == 0x08) return erase_ == 0x08 ? kBackspacePress : KeyPress{0x2308, true};  // else Ctrl+H
    if (b == 0x7F) return erase_ == 0x08 ? KeyPress{KeyWordOf(kScanBackspace, 0x7F), true} : kBackspacePress;
    if (b == 0x00) return {KeyWordOf(kScanSpace, ' '), true};  // Ctrl+Space
    return KeyForCharacter(b);
  };
  auto character = [&](std::string_view bytes) {
    const Byte b = static_cast<Byte>(bytes[0]);
    return b < 0x80 ? Taken(1, byteKey(b)) : Utf8Character(bytes);
  };
  auto escape = [&](std::string_view bytes) -> Step {
    if (bytes.size() < 2) return kIncomplete;
    const Byte second = static_cast<Byte>(bytes[1]);
    if (second == '[') {
      if (bytes.size() < 3) return kIncomplete;
      if (bytes[2] == '[') {  // the Linux console's F1..F5
        if (bytes.size() < 4) return kIncomplete;
        const Byte letter = static_cast<Byte>(bytes[3]);
        if (!IsFinalByte(letter)) return Taken(3);
        return Taken(4, keys::Modified(keys::ConsoleFunctionKey(letter), 0));
      }
      return ControlSequence(bytes, 2, CsiReport);
    }
    if (second == 'O') {
      return ControlSequence(bytes, 2, [this](std::string_view text, Byte final) {
        return Ss3Report(text, final, keypad_);
      });
    }
    if (second == kEsc) return Taken(1, kEscPress);         // Esc twice: the first stands alone
    if (second == '\t') return Taken(2, KeyPress{0x0F00});  // Shift+Tab in Debian's console keymap
    // Alt sent as an Esc before the key.
    const Step key = character(bytes.substr(1));
    if (key.kind == Step::Kind::Incomplete) return kIncomplete;
    std::optional<KeyPress> alt;
    if (key.key) {
      const KeyWord word = keys::AltWord(key.key->word);
      if (word != 0) alt = KeyPress{word, key.key->ctrl};
    }
    return Taken(1 + key.length, alt);
  };

  const std::string_view bytes = held_;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const Byte b = static_cast<Byte>(bytes[at]);
    if (discarding_) {
      if (IsParameterByte(b)) {
        ++at;
        continue;
      }
      discarding_ = false;
      if (IsFinalByte(b)) ++at;
      continue;
    }
    const Step step = b == kEsc ? escape(bytes.substr(at)) : character(bytes.substr(at));
    if (step.kind == Step::Kind::Incomplete) break;
    if (step.kind == Step::Kind::Overlong) discarding_ = true;
    if (step.key) keys_.push_back(*step.key);
    at += step.length;
  }
  held_.erase(0, at);
}

int EscDelayMilliseconds() {
  if (const char* value = std::getenv("ESCDELAY")) {
    const char* end = value + std::strlen(value);
    int milliseconds = 0;
    const auto [stop, error] = std::from_chars(value, end, milliseconds);
    if (error == std::errc{} && stop == end && milliseconds >= 0) return milliseconds;
  }
  return kDefaultEscDelay;
}

}  // namespace platform::keyboard
