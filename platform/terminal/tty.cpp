#include "platform/terminal/tty.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <term.h>

#include "platform/display/renderer.h"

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
std::string keypadOn;
std::string bellBytes;
// Prepared at Open so that Restore needs no allocation; the second one also resets the cursor shape.
std::string restoreBytes;
std::string restoreWithShapeBytes;
std::atomic<bool> modesActive{false};
std::atomic<bool> shapeChanged{false};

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
  if (Utf8Locale()) {
    caps.glyphs = TerminalCaps::Glyphs::Unicode;
  } else if (!caps.lineDrawingMap.empty() && !caps.enterLineDrawing.empty()) {
    caps.glyphs = TerminalCaps::Glyphs::LineDrawing;
  } else {
    caps.glyphs = TerminalCaps::Glyphs::Ascii;
  }
  ReadSize();
  keypadOn = Capability("smkx");
  bellBytes = Capability("bel");
  restoreBytes = caps.exitLineDrawing + caps.resetAttributes + caps.showCursor + Capability("rmkx");
  restoreWithShapeBytes = caps.exitLineDrawing + caps.resetAttributes + caps.resetCursorStyle +
                          caps.showCursor + Capability("rmkx");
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

void EnterModes() {
  if (inputIsTerminal) {
    termios raw = original;
    cfmakeraw(&raw);
    raw.c_oflag = original.c_oflag;  // output as the terminal had it; only input goes raw
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(kIn, TCSANOW, &raw);
  }
  if (drawing) WriteAll(keypadOn);
  // Restore shows the cursor in the terminal's own shape.
  view.cursorVisible = true;
  view.shape = CursorShape::Default;
  shapeChanged = false;
  modesActive = true;
}

void Restore() {
  if (!modesActive.exchange(false)) return;
  if (drawing) WriteAll(shapeChanged ? restoreWithShapeBytes : restoreBytes);
  if (inputIsTerminal) tcsetattr(kIn, TCSADRAIN, &original);
}

void Draw(const ScreenImage& image) {
  if (!drawing || !modesActive) return;
  WriteAll(RenderChanges(view, image, caps));
  shapeChanged = view.shape != CursorShape::Default;
}

void Resized() {
  ReadSize();
  view.redraw = true;
}

void Bell() {
  if (drawing) WriteAll(bellBytes);
}

Byte EraseCharacter() { return inputIsTerminal ? static_cast<Byte>(original.c_cc[VERASE]) : 0x7F; }

}  // namespace platform::tty
