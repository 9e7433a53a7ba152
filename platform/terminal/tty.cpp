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
#include "platform/terminal/chain.h"

namespace platform::tty {

namespace {

constexpr int kIn = STDIN_FILENO;
constexpr int kOut = STDOUT_FILENO;

bool inputIsTerminal = false;
bool drawing = false;  // standard output is a terminal whose terminfo can place the cursor
bool terminfoLoaded = false;
termios original{};
TerminalCaps caps;
TerminalView view;
// Prepared at Open, through tputs: a signal handler can send them without allocating.
std::string takeScreen;     // smcup
std::string leaveScreen;    // rmcup
std::string takeModes;      // smkx, and enacs where the frames use the line-drawing set
std::string resetModes;     // rmacs sgr0 cnorm rmkx
std::string resetShape;     // Se
std::string clearBytes;     // clear
std::string bellBytes;
std::atomic<bool> modesActive{false};  // raw input, and the screen drawn
bool shapeSet = false;                 // the cursor shape the chain's flags tell of
// Bytes read from now on that were typed before the raw modes, and whether an Enter came as LF then.
std::size_t cookedBytes = 0;
bool enterAsLineFeed = false;

std::string Capability(const char* name) {
  if (!terminfoLoaded) return {};
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

int NumericCapability(const char* name) { return terminfoLoaded ? tigetnum(name) : -1; }

bool Utf8Locale() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

void ReadSize() {
  winsize size{};
  if (ioctl(kOut, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    caps.height = size.ws_row;
    caps.width = size.ws_col;
    return;
  }
  const int height = NumericCapability("lines");
  const int width = NumericCapability("cols");
  caps.height = height > 0 ? height : kScreenRows;
  caps.width = width > 0 ? width : kScreenColumns;
}

std::string Padded(const std::string& capability) {
  std::string bytes;
  AppendCapability(bytes, capability);
  return bytes;
}

void WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(kOut, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; nothing more can be shown
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

void Open() {
  int error = 0;
  terminfoLoaded = std::getenv("TERM") != nullptr && setupterm(nullptr, kOut, &error) == 0;
  inputIsTerminal = isatty(kIn) == 1 && tcgetattr(kIn, &original) == 0;
  caps.colours = NumericCapability("colors");
  caps.moveCursor = Capability("cup");
  drawing = isatty(kOut) == 1 && !caps.moveCursor.empty();
  caps.resetAttributes = Capability("sgr0");
  caps.setForeground = Capability("setaf");
  caps.setBackground = Capability("setab");
  caps.bold = Capability("bold");
  caps.blink = Capability("blink");
  caps.underline = Capability("smul");
  caps.reverse = Capability("rev");
  caps.enterLineDrawing = Capability("smacs");
  caps.exitLineDrawing = Capability("rmacs");
  caps.lineDrawingMap = Capability("acsc");
  caps.hideCursor = Capability("civis");
  caps.showCursor = Capability("cnorm");
  caps.cursorStyle = Capability("Ss");
  caps.resetCursorStyle = Capability("Se");
  caps.clearToLineEnd = Capability("el");
  caps.clearToScreenEnd = Capability("ed");
  caps.clearScreen = Capability("clear");
  if (Utf8Locale()) {
    caps.glyphs = TerminalCaps::Glyphs::Unicode;
  } else if (!caps.lineDrawingMap.empty() && !caps.enterLineDrawing.empty()) {
    caps.glyphs = TerminalCaps::Glyphs::LineDrawing;
  } else {
    caps.glyphs = TerminalCaps::Glyphs::Ascii;
  }
  ReadSize();
  takeScreen = Padded(Capability("smcup"));
  leaveScreen = Padded(Capability("rmcup"));
  takeModes = Padded(Capability("smkx"));
  if (caps.glyphs == TerminalCaps::Glyphs::LineDrawing) takeModes += Padded(Capability("enacs"));
  resetModes = Padded(caps.exitLineDrawing) + Padded(caps.resetAttributes) + Padded(caps.showCursor) +
               Padded(Capability("rmkx"));
  resetShape = Padded(caps.resetCursorStyle);
  clearBytes = Padded(caps.clearScreen);
  bellBytes = Padded(Capability("bel"));
}

Byte VideoModeForTerminal() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && noColour[0] != '\0') return 7;
  return NumericCapability("colors") < 8 ? 7 : 3;
}

void Assume(const ScreenImage& image, const std::bitset<kScreenCells>& known, Byte videoMode) {
  view = TerminalView{};
  view.shown = image;
  view.known = known;
  caps.monochrome = videoMode == 7;
}

std::bitset<kScreenCells> KnownCells() { return view.known; }

bool OnTerminal() { return inputIsTerminal || drawing; }

void EnterModes() {
  if (inputIsTerminal) {
    termios raw = original;
    cfmakeraw(&raw);
    raw.c_oflag = original.c_oflag;  // output as the terminal had it; only input goes raw
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(kIn, TCSANOW, &raw);
    int waiting = 0;
    cookedBytes = ioctl(kIn, FIONREAD, &waiting) == 0 && waiting > 0 ? static_cast<std::size_t>(waiting) : 0;
    enterAsLineFeed = (original.c_iflag & ICRNL) != 0 && (original.c_iflag & (IGNCR | INLCR)) == 0;
  }
  if (drawing) {
    const Byte flags = chain::TerminalFlags();
    if ((flags & chain::kScreenTaken) == 0) WriteAll(takeScreen);
    WriteAll(takeModes);
    chain::SetTerminalFlags(flags | chain::kScreenTaken);
  }
  modesActive = true;
}

void LendModes() {
  modesActive = false;
  if (inputIsTerminal) tcsetattr(kIn, TCSADRAIN, &original);
}

namespace {

// The terminal's modes, attributes and cursor reset and the tty modes given back; the screen also
// left when `leave`, else kept taken for the next program of the chain.
void GiveBack(bool leave) {
  modesActive = false;
  const Byte flags = chain::TerminalFlags();
  if (drawing && (flags & chain::kScreenTaken) != 0) {
    WriteAll(resetModes);
    if ((flags & chain::kCursorShapeSet) != 0) WriteAll(resetShape);
    if (leave) WriteAll(leaveScreen);
  }
  chain::SetTerminalFlags(leave ? 0 : flags & chain::kScreenTaken);
  shapeSet = false;
  view.cursorVisible = true;
  view.shape = CursorShape::Default;
  if (inputIsTerminal) tcsetattr(kIn, TCSADRAIN, &original);
}

}  // namespace

void HandOver() { GiveBack(false); }

void Restore() { GiveBack(true); }

void RestoreForMessage() {
  Restore();
  if (drawing && takeScreen.empty()) WriteAll(clearBytes);
}

void Resume() {
  EnterModes();
  // Where the shell had the terminal meanwhile, its lines may stand anywhere.
  view.clear = true;
}

void Draw(const ScreenImage& image) {
  if (!drawing || !modesActive) return;
  WriteAll(RenderChanges(view, image, caps));
  if (const bool shaped = view.shape != CursorShape::Default; shaped != shapeSet) {
    shapeSet = shaped;
    chain::SetTerminalFlags(shaped ? chain::kScreenTaken | chain::kCursorShapeSet : chain::kScreenTaken);
  }
}

void Resized() {
  ReadSize();
  view.redraw = true;
}

void Bell() {
  if (drawing) WriteAll(bellBytes);
}

Byte EraseCharacter() { return inputIsTerminal ? static_cast<Byte>(original.c_cc[VERASE]) : 0x7F; }

void UndoInputProcessing(char* bytes, std::size_t count) {
  const std::size_t cooked = std::min(count, cookedBytes);
  if (enterAsLineFeed) std::replace(bytes, bytes + cooked, '\n', '\r');
  cookedBytes -= cooked;
}

void DropInput() {
  if (inputIsTerminal) tcflush(kIn, TCIFLUSH);
  cookedBytes = 0;
}

}  // namespace platform::tty
