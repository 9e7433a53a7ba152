/*
 * Carries the screen across an exec in a memory file whose descriptor number travels in the
 * environment. The starting side calls PrepareExec, and ExecFailed if the start returns. The
 * started side calls TakeScreenHandOver, then ApplyScreenHandOver to fill video memory and the
 * adapter state.
 */
#include "platform/terminal/hand_over_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/adapter.h"
#include "platform/display/video.h"

extern char** environ;

namespace platform::terminal {

namespace {

// Larger than any hand-over; a bigger file is not one.
constexpr off_t kMostBytes = 1 << 17;

ScreenHandOver Capture(const terminal::Tty& tty) {
  const display::adapter::State& state = display::adapter::Current();
  ScreenHandOver h;
  h.videoMode = state.mode;
  h.cursorRow = state.cursorRow;
  h.cursorColumn = state.cursorColumn;
  h.cursorType = state.cursorType;
  h.cursorTypeSet = state.cursorTypeSet;
  std::memcpy(h.colourSegment.data(), display::VideoMemory(display::kColourSegment),
              display::kVideoSegmentBytes);
  std::memcpy(h.monoSegment.data(), display::VideoMemory(display::kMonoSegment), display::kVideoSegmentBytes);
  h.known = tty.KnownCells();
  return h;
}

}  // namespace

int WriteScreenHandOver(const ScreenHandOver& handOver) {
  // No MFD_CLOEXEC here: the descriptor has to stay open through the exec.
  const int fd = memfd_create("blg-screen", 0);
  if (fd < 0) return -1;
  const std::string bytes = SerialiseHandOver(handOver);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return fd;
}

std::optional<ScreenHandOver> TakeScreenHandOver() {
  const char* value = std::getenv(kHandOverVariable);
  if (value == nullptr) return std::nullopt;
  // Copied first, since getenv points into the environment that the next line changes.
  const std::string text = value;
  unsetenv(kHandOverVariable);
  int fd = -1;
  // The whole text must be a number: "12x" stops before its end and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
  // Never standard input, output or error, whatever the variable says.
  if (error != std::errc{} || end != text.data() + text.size() || fd <= STDERR_FILENO) return std::nullopt;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMostBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    // A read of 0 means that the file is shorter than fstat said; without this the loop would not
    // end.
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  std::optional<ScreenHandOver> handOver = ParseHandOver(bytes);
  // A descriptor without a valid hand-over stays open, as it may belong to something else.
  if (handOver) close(fd);
  return handOver;
}

// Leaves h.known alone: the caller passes it to the tty itself.
void ApplyScreenHandOver(const ScreenHandOver& h) {
  std::memcpy(display::VideoMemory(display::kColourSegment), h.colourSegment.data(),
              display::kVideoSegmentBytes);
  std::memcpy(display::VideoMemory(display::kMonoSegment), h.monoSegment.data(), display::kVideoSegmentBytes);
  display::adapter::State& state = display::adapter::Current();
  state.mode = h.videoMode;
  state.cursorRow = h.cursorRow;
  state.cursorColumn = h.cursorColumn;
  state.cursorType = h.cursorType;
  state.cursorTypeSet = h.cursorTypeSet;
}

std::vector<std::string> PrepareExec(terminal::Tty& tty, int& descriptor) {
  std::vector<std::string> environment;
  const std::size_t nameLength = std::strlen(kHandOverVariable);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    // The '=' test spares longer names that merely begin the same way. Dropping an old entry
    // leaves the new program at most the one added below.
    if (std::strncmp(*entry, kHandOverVariable, nameLength) == 0 && (*entry)[nameLength] == '=') continue;
    environment.emplace_back(*entry);
  }
  // Flushed before the capture, so that the known cells are those after the last drawing.
  display::FlushScreen();
  descriptor = WriteScreenHandOver(Capture(tty));
  if (descriptor >= 0)
    environment.push_back(std::string(kHandOverVariable) + "=" + std::to_string(descriptor));
  tty.HandOver();
  return environment;
}

// Only the environment copy built by PrepareExec names the descriptor, so this process has no
// variable to remove.
void ExecFailed(terminal::Tty& tty, int& descriptor) {
  if (descriptor >= 0) close(descriptor);
  descriptor = -1;
  tty.EnterModes();
}

}  // namespace platform::terminal
