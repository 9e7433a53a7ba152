/*
 * Passes a ScreenHandOver to the next program through an anonymous memory file.
 * WriteScreenHandOver fills the file and returns its descriptor, whose number travels in an
 * environment variable; TakeScreenHandOver reads that number back, checks the descriptor and
 * parses the content. Reads and writes give explicit offsets, so the file position left by the
 * writer does not matter.
 */
#include "platform/screen_handover.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/session.h"

namespace platform {

namespace {

// Larger than any hand-over; a bigger file is not one.
constexpr off_t kMostBytes = 1 << 17;

}  // namespace

int WriteScreenHandOver(const ScreenHandOver& handOver) {
  // Without MFD_CLOEXEC the descriptor stays open across exec.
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
  const char* value = std::getenv(session::kHandOverVariable);
  if (value == nullptr) return std::nullopt;
  // Copied before unsetenv, which may invalidate the pointer from getenv.
  const std::string text = value;
  unsetenv(session::kHandOverVariable);
  int fd = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
  // Never standard input, output or error, whatever the variable says.
  if (error != std::errc{} || end != text.data() + text.size() || fd <= STDERR_FILENO) return std::nullopt;
  struct stat status {};
  // The size is bounded here because the next line allocates that much.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMostBytes) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) return std::nullopt;
    done += static_cast<std::size_t>(n);
  }
  std::optional<ScreenHandOver> handOver = ParseHandOver(bytes);
  // A descriptor whose content does not parse may belong to something else, so it is left open.
  if (handOver) close(fd);
  return handOver;
}

}  // namespace platform
