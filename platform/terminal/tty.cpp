/*
 * Open turns the terminal's description into ready byte strings and saves the tty settings it
 * finds. EnterModes then takes the terminal, Draw sends the changes between view_ and the new
 * image, and GiveBack undoes it for the shell or the next program. What is still to be undone
 * stands in chain_, which the programs of a chain share, while modesActive_ holds Draw back
 * whenever the terminal is not the program's. Open has to come first, since the later steps rely
 * on the settings, strings and flags it fills in.
 */
#include "platform/terminal/tty.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <term.h>

#include "platform/display/renderer.h"

namespace platform::terminal {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

}  // namespace

std::string Tty::Capability(const char* name) const {
  if (!terminfoLoaded_) return {};
  const char* value = tigetstr(name);
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
  // capability. Both become empty, and WriteAll sends nothing for an empty string.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// tigetnum is itself negative for a missing number, so callers compare with a bound and need no
// separate test for failure.
int Tty::NumericCapability(const char* name) const { return terminfoLoaded_ ? tigetnum(name) : -1; }

namespace {

bool Utf8Locale() {
  // A locale object of its own, built from the environment, leaves the process's global locale as
  // it was.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

}  // namespace

void Tty::ReadSize() {
  winsize size{};
  if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    caps_.height = size.ws_row;
    caps_.width = size.ws_col;
    return;
  }
  const int height = NumericCapability("lines");
  const int width = NumericCapability("cols");
  caps_.height = height > 0 ? height : kScreenRows;
  caps_.width = width > 0 ? width : kScreenColumns;
}

namespace {

std::string Padded(const std::string& capability) {
  std::string bytes;
  display::AppendCapability(bytes, capability);
  return bytes;
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part: of 10 bytes with 4 taken, the next round sends the other 6.
    const ssize_t n = write(kOut, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more can be shown
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void Tty::Open() {
  int error = 0;
  // With a place for the error code, setupterm returns on failure; given null it would print a
  // message and end the program.
  terminfoLoaded_ = std::getenv("TERM") != nullptr && setupterm(nullptr, kOut, &error) == 0;
  inputIsTerminal_ = isatty(kIn) == 1 && tcgetattr(kIn, &original_) == 0;
  caps_.colours = NumericCapability("colors");
  caps_.moveCursor = Capability("cup");
  drawing_ = isatty(kOut) == 1 && !caps_.moveCursor.empty();
  caps_.resetAttributes = Capability("sgr0");
  caps_.setForeground = Capability("setaf");
  caps_.setBackground = Capability("setab");
  caps_.bold = Capability("bold");
  caps_.blink = Capability("blink");
  caps_.underline = Capability("smul");
  caps_.reverse = Capability("rev");
  caps_.enterLineDrawing = Capability("smacs");
  caps_.exitLineDrawing = Capability("rmacs");
  caps_.lineDrawingMap = Capability("acsc");
  caps_.hideCursor = Capability("civis");
  caps_.showCursor = Capability("cnorm");
  caps_.cursorStyle = Capability("Ss");
  caps_.resetCursorStyle = Capability("Se");
  caps_.clearToLineEnd = Capability("el");
  caps_.clearToScreenEnd = Capability("ed");
  caps_.clearScreen = Capability("clear");
  // Unicode comes before the line-drawing set, which needs both its map and the sequence that
  // enters it. The choice must precede takeModes_, which adds enacs for line drawing alone.
  if (Utf8Locale()) {
    caps_.glyphs = display::TerminalCaps::Glyphs::Unicode;
  } else if (!caps_.lineDrawingMap.empty() && !caps_.enterLineDrawing.empty()) {
    caps_.glyphs = display::TerminalCaps::Glyphs::LineDrawing;
  } else {
    caps_.glyphs = display::TerminalCaps::Glyphs::Ascii;
  }
  ReadSize();
  takeScreen_ = Padded(Capability("smcup"));
  leaveScreen_ = Padded(Capability("rmcup"));
  takeModes_ = Padded(Capability("smkx"));
  if (caps_.glyphs == display::TerminalCaps::Glyphs::LineDrawing) takeModes_ += Padded(Capability("enacs"));
  resetModes_ = Padded(caps_.exitLineDrawing) + Padded(caps_.resetAttributes) + Padded(caps_.showCursor) +
                Padded(Capability("rmkx"));
  resetShape_ = Padded(caps_.resetCursorStyle);
  clearBytes_ = Padded(caps_.clearScreen);
  bellBytes_ = Padded(Capability("bel"));
}

Byte Tty::VideoModeForTerminal() const {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && noColour[0] != '\0') return 7;
  // An unknown number of colours is -1 and so gives mode 7, as 2 does; 8 and 256 give 3.
  return NumericCapability("colors") < 8 ? 7 : 3;
}

void Tty::Assume(const ScreenImage& image, const std::bitset<kScreenCells>& known, Byte videoMode) {
  view_ = display::TerminalView{};
  view_.shown = image;
  view_.known = known;
  caps_.monochrome = videoMode == 7;
}

void Tty::EnterModes() {
  if (inputIsTerminal_) {
    termios raw = original_;
    // This also turns off the tty's signal keys, so Ctrl-C arrives as byte 3 and raises no SIGINT.
    cfmakeraw(&raw);
    raw.c_oflag = original_.c_oflag;  // output as the terminal had it; only input goes raw
    // A read waits for at least one byte, without a time limit.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(kIn, TCSANOW, &raw);
    int waiting = 0;
    // Counted after the switch to raw input, because in line mode a line not yet ended may be left
    // out of the count.
    cookedBytes_ = ioctl(kIn, FIONREAD, &waiting) == 0 && waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
    enterAsLineFeed_ = (original_.c_iflag & ICRNL) != 0 && (original_.c_iflag & (IGNCR | INLCR)) == 0;
  }
  if (drawing_) {
    const Byte flags = chain_.Get();
    if ((flags & ChainFlags::kScreenTaken) == 0) WriteAll(takeScreen_);
    WriteAll(takeModes_);
    // A kCursorShapeSet already in the flags is kept, so GiveBack still resets a shape that this
    // program did not set.
    chain_.Set(flags | ChainFlags::kScreenTaken);
  }
  modesActive_ = true;
}

void Tty::LendModes() {
  modesActive_ = false;
  // TCSADRAIN lets the output already written go out before the settings change.
  if (inputIsTerminal_) tcsetattr(kIn, TCSADRAIN, &original_);
}

// The terminal's modes, attributes and cursor reset and the tty modes given back; the screen also
// left when `leave`, else kept taken for the next program of the chain.
void Tty::GiveBack(bool leave) {
  modesActive_ = false;
  const Byte flags = chain_.Get();
  // After a call with `leave` the flags are 0, so a second one writes nothing to the screen.
  if (drawing_ && (flags & ChainFlags::kScreenTaken) != 0) {
    WriteAll(resetModes_);
    if ((flags & ChainFlags::kCursorShapeSet) != 0) WriteAll(resetShape_);
    if (leave) WriteAll(leaveScreen_);
  }
  // With both flags set, a hand-over keeps kScreenTaken alone, since the shape has just been
  // reset.
  chain_.Set(leave ? 0 : flags & ChainFlags::kScreenTaken);
  shapeSet_ = false;
  // The view has to match what the reset bytes did, or the next Draw would work from a cursor
  // state the terminal no longer has.
  view_.cursorVisible = true;
  view_.shape = display::CursorShape::Default;
  if (inputIsTerminal_) tcsetattr(kIn, TCSADRAIN, &original_);
}

void Tty::RestoreForMessage() {
  Restore();
  if (drawing_ && takeScreen_.empty()) WriteAll(clearBytes_);
}

void Tty::Resume() {
  EnterModes();
  // Where the shell had the terminal meanwhile, its lines may stand anywhere.
  view_.clear = true;
}

void Tty::Draw(const ScreenImage& image) {
  if (!drawing_ || !modesActive_) return;
  WriteAll(display::RenderChanges(view_, image, caps_));
  // The flags change only between the default shape and any other; going from one special shape to
  // another leaves them alone.
  if (const bool shaped = view_.shape != display::CursorShape::Default; shaped != shapeSet_) {
    shapeSet_ = shaped;
    chain_.Set(shaped ? ChainFlags::kScreenTaken | ChainFlags::kCursorShapeSet : ChainFlags::kScreenTaken);
  }
}

void Tty::Resized() {
  ReadSize();
  view_.redraw = true;
}

void Tty::Bell() {
  if (drawing_) WriteAll(bellBytes_);
}

Byte Tty::EraseCharacter() const {
  return inputIsTerminal_ ? static_cast<Byte>(original_.c_cc[VERASE]) : 0x7F;
}

void Tty::UndoInputProcessing(char* bytes, std::size_t count) {
  // With cookedBytes_ 3 and "a\nb\n" read, the first line feed becomes a carriage return and the
  // last one, typed in raw mode, stays. The count falls to 0, so each block read must pass through
  // here once, in order.
  const std::size_t cooked = std::min(count, cookedBytes_);
  if (enterAsLineFeed_) std::replace(bytes, bytes + cooked, '\n', '\r');
  cookedBytes_ -= cooked;
}

void Tty::DropInput() {
  if (inputIsTerminal_) tcflush(kIn, TCIFLUSH);
  // The flush discarded the early bytes as well; a count left over would turn a line feed typed
  // later into an Enter.
  cookedBytes_ = 0;
}

}  // namespace platform::terminal
