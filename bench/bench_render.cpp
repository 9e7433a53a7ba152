// What the renderer costs: bytes for a full 80 x 25 repaint and for one typed character, and the time
// to render a full screen against the time to write the same bytes to /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/renderer.h"

using platform::Byte;

namespace {

using platform::ScreenImage;
using platform::display::TerminalCaps;
using platform::display::TerminalView;

// xterm-256color in a UTF-8 locale.
TerminalCaps Caps() {
  // The strings are fixed here rather than looked up, so the byte counts do not depend on the
  // terminal the benchmark runs in.
  TerminalCaps caps;
  caps.colours = 256;
  caps.glyphs = TerminalCaps::Glyphs::Unicode;
  // %i adds one to both parameters, turning zero-based cells into the terminal's one-based ones:
  // row 21, column 19 gives ESC[22;20H.
  caps.moveCursor = "\x1b[%i%p1%d;%p2%dH";
  caps.resetAttributes = "\x1b(B\x1b[m";
  // Three forms by colour number: below 8 is 3n, 8 to 15 is 9(n-8), the rest 38;5;n. Colour 12
  // gives ESC[94m; the background string gives ESC[104m for it.
  caps.setForeground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  caps.setBackground = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  caps.bold = "\x1b[1m";
  caps.blink = "\x1b[5m";
  caps.underline = "\x1b[4m";
  caps.reverse = "\x1b[7m";
  caps.hideCursor = "\x1b[?25l";
  caps.showCursor = "\x1b[?12l\x1b[?25h";
  return caps;
}

// Each cell is two bytes, character then attribute: with 80 columns, row 21, column 19 is cell
// 1699, bytes 3398 and 3399. Nothing wraps or clips, so the caller must pass text that fits its
// row.
void Put(ScreenImage& image, int row, int column, const std::string& text, Byte attribute) {
  for (char c : text) {
    const int cell = row * platform::kScreenColumns + column++;
    image.cells[2 * cell] = static_cast<Byte>(c);
    image.cells[2 * cell + 1] = attribute;
  }
}

// A screen like the programs' own: blue ground, a double frame, a title, a few lines and a field.
ScreenImage TitleScreen() {
  ScreenImage image;
  for (int row = 0; row < 25; ++row) Put(image, row, 0, std::string(80, ' '), 0x17);
  // One corner, 78 bars and one corner fill the 80 columns exactly.
  Put(image, 0, 0, "\xC9" + std::string(78, '\xCD') + "\xBB", 0x1F);
  for (int row = 1; row < 24; ++row) {
    Put(image, row, 0, "\xBA", 0x1F);
    Put(image, row, 79, "\xBA", 0x1F);
  }
  Put(image, 24, 0, "\xC8" + std::string(78, '\xCD') + "\xBC", 0x1F);
  Put(image, 2, 25, "Brightledge Tax Planning System", 0x1E);
  for (int row = 5; row < 20; row += 2) Put(image, row, 10, "Line of text with some words in it", 0x17);
  Put(image, 21, 10, "User ID: ", 0x1F);
  Put(image, 21, 19, "        ", 0x70);
  Put(image, 23, 3, "<F3> Exit", 0x1B);
  // The cursor sits on the first cell of the eight-cell field, where main then types its
  // character.
  image.cursorRow = 21;
  image.cursorColumn = 19;
  return image;
}

// Times each run on its own and takes the middle one, so a few interrupted runs do not shift the
// result. With 301 runs that is index 150. `runs` must be at least 1.
template <typename F>
double MedianNanoseconds(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
  return times[static_cast<std::size_t>(runs / 2)];
}

}  // namespace

int main() {
  const TerminalCaps caps = Caps();
  const ScreenImage screen = TitleScreen();

  // One view serves both calls, and their order matters: the first paints everything on a new
  // view, the second sends only what differs from it, the "S" and the cursor.
  TerminalView view;
  const std::string full = platform::display::RenderChanges(view, screen, caps);
  ScreenImage typed = screen;
  Put(typed, 21, 19, "S", 0x70);
  typed.cursorColumn = 20;
  const std::string one = platform::display::RenderChanges(view, typed, caps);

  const int null = open("/dev/null", O_WRONLY);
  if (null < 0) return 1;
  constexpr int kRuns = 301;
  std::size_t sink = 0;
  const double render = MedianNanoseconds(kRuns, [&] {
    // A new view each time forces a full repaint; a reused one would already hold this screen.
    TerminalView fresh;
    // Adding up the sizes keeps the rendering from being optimised away, and the exit status
    // depends on the sum.
    sink += platform::display::RenderChanges(fresh, screen, caps).size();
  });
  const double write = MedianNanoseconds(kRuns, [&] {
    // The :: is required: inside its own initialiser, plain `write` would name the double being
    // declared.
    if (::write(null, full.data(), full.size()) != static_cast<ssize_t>(full.size())) ++sink;
  });
  close(null);

  std::printf("bytes for a full 80x25 repaint:  %zu\n", full.size());
  std::printf("bytes for one typed character:   %zu\n", one.size());
  std::printf("median full render:              %.0f ns\n", render);
  std::printf("median write to /dev/null:       %.0f ns\n", write);
  std::printf("render / write ratio:            %.1f\n", render / write);
  return sink == 0 ? 1 : 0;
}
