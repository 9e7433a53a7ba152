#include "signon/register_lock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/timer/timer.h"
#include "signon/pause.h"
#include "signon/startup.h"
#include "toolbox/dos/files.h"
#include "toolbox/screen/screen_output.h"

using platform::Byte;
using platform::DWord;
using platform::Status;
using platform::Word;

namespace process = platform::process;

namespace signon {

using namespace toolbox;
namespace dos = platform::dos;

bool RegisterLockHeld = false;

namespace {

// The whole wait, as the eleven one-second pauses of the DOS program made it, and the point at
// which the message comes, after the fifth of them.
constexpr Word kWaitTicks = 11 * kTicksPerSecond;
constexpr Word kMessageTicks = 5 * kTicksPerSecond;
constexpr int kHolderRow = 21;
constexpr std::size_t kHolderLineWidth = 72;
// A lock file written by this program is one short line; longer ones are not of its making.
constexpr std::size_t kLongestHolderText = 512;
constexpr const char* kHolderMark = "signon";

// What this run wrote into the lock file it holds, and the file, open from its making to its release.
std::string ownText;
dos::Handle ownHandle = 0;

enum class Attempt { Taken, Held, Unreachable, Refused };

// Why the lock's folder takes no new file, for the message that ends the wait at once: waiting does
// not change it.
struct Refusal {
  Status status;
  const char* reason;
};
constexpr Refusal kRefusals[] = {
    {dos::kAccessDenied, "no permission to write there."},
    {dos::kWriteProtected, "it is read-only."},
    {dos::kPathNotFound, "the folder is missing."},
    {dos::kDiskFull, "the disk is full."},
};

void ShowRefusal(Status status) {
  std::string reason = "DOS error " + std::to_string(status) + ".";
  for (const Refusal& refusal : kRefusals) {
    if (refusal.status == status) reason = refusal.reason;
  }
  ShowMessage("The user lock file cannot be created in SYS: " + reason);
}

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

// The pause before the next attempt, in ticks: 1-2, then 1-4, 2-8, 5-16 and from then on 9-27 (a
// second on average, as a workstation of the DOS program waits), so that runs that met at the
// lock soon try again but not in step.
Word RetryPause(int attempt) {
  const int high = std::min(2 << std::min(attempt - 1, 4), 27);
  const int low = std::max(1, high / 3);
  return static_cast<Word>(std::uniform_int_distribution<int>(low, high)(Random()));
}

std::string TwoDigits(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

std::string Now() {
  Word year = 0;
  Byte month = 0, day = 0, hour = 0, minute = 0, second = 0;
  dos::GetDate(year, month, day);
  dos::GetTime(hour, minute, second);
  return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day) + " " + TwoDigits(hour) + ":" +
         TwoDigits(minute) + ":" + TwoDigits(second);
}

LockHolder NewHolder() {
  LockHolder holder;
  holder.process = process::ThisProcess();
  holder.since = Now();
  char take[24];
  std::snprintf(take, sizeof take, "%08x%08x", static_cast<unsigned>(Random()()),
                static_cast<unsigned>(Random()()));
  holder.take = take;
  return holder;
}

// A field's text with what would break the line into fields taken out.
std::string Field(std::string_view text) {
  std::string field(text);
  for (char& c : field)
    if (static_cast<unsigned char>(c) <= ' ' || c == '=') c = '_';
  return field;
}

// The text of an open lock file, from its start.
Status ReadOpenLock(dos::Handle handle, std::string& text) {
  text.clear();
  DWord at = 0;
  if (const Status status = dos::Seek(handle, 0, 0, at); status != 0) return status;
  char bytes[kLongestHolderText + 1];
  std::size_t done = 0;
  const Status status = dos::Read(handle, bytes, sizeof bytes, done);
  if (status == 0) text.assign(bytes, done);
  return status;
}

// The text of the lock file that the lock's name leads to now.
Status ReadLockText(std::string& text) {
  text.clear();
  dos::Handle handle = 0;
  if (const Status status = dos::Open(kRegisterLockPath, dos::kAccessRead | dos::kDenyNone, handle);
      status != 0)
    return status;
  const Status status = ReadOpenLock(handle, text);
  dos::Close(handle);
  return status;
}

// The holder line written into a new lock file and read back once through the same handle. The
// create succeeded, so the file is this run's unless a share without exclusive create let another
// run make it as well: the file read back then holds the other run's text, or none. Who holds a lock
// that is there is not asked here: a waiting run opens another's lock file only when it must, since a
// file open on a FUSE share when its holder deletes it can be left behind under a hidden name.
// `refused`: why, when the attempt is Refused.
Attempt TryTake(Status& refused) {
  const std::string text = HolderText(NewHolder());
  dos::Handle handle = 0;
  const Status status = dos::CreateNew(kRegisterLockPath, 0, handle);
  if (status == dos::kFileExists) return Attempt::Held;
  refused = status;
  if (status != 0) return Unreachable(status) ? Attempt::Unreachable : Attempt::Refused;
  std::size_t done = 0;
  std::string found;
  const Status written = dos::Write(handle, text.data(), text.size(), done);
  const Status read = written == 0 ? ReadOpenLock(handle, found) : written;
  if (read == 0 && found == text) {
    ownText = text;
    ownHandle = handle;
    RegisterLockHeld = true;
    return Attempt::Taken;
  }
  dos::Close(handle);
  if (written != 0) {
    // What is in the file cannot be told: it is this run's to take away.
    dos::Delete(kRegisterLockPath);
    refused = written;
    return Unreachable(written) ? Attempt::Unreachable : Attempt::Refused;
  }
  return read != 0 && Unreachable(read) ? Attempt::Unreachable : Attempt::Held;
}

bool SameProcess(const process::ProcessIdentity& a, const process::ProcessIdentity& b) {
  return !a.machine.empty() && a.machine == b.machine && a.boot == b.boot && a.process == b.process &&
         a.started == b.started;
}

// A lock nobody will release: its run of this machine has ended, or it is this run's own from an
// attempt whose outcome could not be read.
bool Stale(const LockHolder& holder) {
  return process::StateOf(holder.process) == process::ProcessState::Gone ||
         SameProcess(holder.process, process::ThisProcess());
}

// The take-over of a stale lock, by one run only: the runs that find the same stale lock each try
// to create a file whose name comes from that lock's text, and only the one that makes it deletes
// the lock, if it still holds that text. A later run can make the same file again only after the
// lock has changed, and then deletes nothing. True when the stale lock was deleted here.
bool TakeOverStale(const std::string& stale) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : stale) hash = (hash ^ c) * 16777619u;
  char guard[24];
  std::snprintf(guard, sizeof guard, ".\\SYS\\TAKE%04X.LOK",
                static_cast<unsigned>((hash ^ (hash >> 16)) & 0xFFFF));
  if (!CreateExclusive(guard)) return false;
  std::string now;
  const bool deleted = ReadLockText(now) == 0 && now == stale && dos::Delete(kRegisterLockPath) == 0;
  dos::Delete(guard);
  return deleted;
}

// The line above the message row, inside the menu's frame.
void ShowHolderLine(std::string_view text) {
  ClearSpan(kHolderRow, 4, kHolderLineWidth);
  WriteAt(kHolderRow, 4, text.substr(0, kHolderLineWidth));
}

// Who holds the lock and what to do about it, when the wait gives up.
void ShowHolder(const std::string& text) {
  const std::optional<LockHolder> holder = ReadHolderText(text);
  if (!holder) {
    ShowHolderLine("Held by a sign-on that does not name itself.");
  } else {
    const bool running = process::StateOf(holder->process) == process::ProcessState::Running;
    const std::string rest = ", process " + std::to_string(holder->process.process) +
                             (running ? " (running)" : "") + ", since " + holder->since + ".";
    // The workstation's name gives way where the line is too long.
    const std::string start = "Held by ";
    const std::size_t room = kHolderLineWidth - std::min(kHolderLineWidth, start.size() + rest.size());
    ShowHolderLine(start + holder->process.workstation.substr(0, room) + rest);
  }
  ShowMessage(std::string("Delete ") + kRegisterLockShown + " if that sign-on is no longer running.");
}

}  // namespace

std::string HolderText(const LockHolder& holder) {
  std::string since = holder.since;
  std::replace(since.begin(), since.end(), ' ', 'T');
  return std::string(kHolderMark) + " workstation=" + Field(holder.process.workstation) +
         " process=" + std::to_string(holder.process.process) + " since=" + Field(since) +
         " machine=" + Field(holder.process.machine) + " boot=" + Field(holder.process.boot) +
         " started=" + std::to_string(holder.process.started) + " take=" + Field(holder.take) + "\r\n";
}

std::optional<LockHolder> ReadHolderText(std::string_view text) {
  if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return std::nullopt;
  std::istringstream fields{std::string(text.substr(0, text.size() - 2))};
  std::string field;
  if (!(fields >> field) || field != kHolderMark) return std::nullopt;
  LockHolder holder;
  int seen = 0;
  while (fields >> field) {
    const std::size_t equals = field.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::string name = field.substr(0, equals), value = field.substr(equals + 1);
    char* end = nullptr;
    if (name == "workstation") {
      holder.process.workstation = value;
    } else if (name == "process") {
      holder.process.process = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0') return std::nullopt;
    } else if (name == "since") {
      holder.since = value;
      std::replace(holder.since.begin(), holder.since.end(), 'T', ' ');
    } else if (name == "machine") {
      holder.process.machine = value;
    } else if (name == "boot") {
      holder.process.boot = value;
    } else if (name == "started") {
      holder.process.started = std::strtoull(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0') return std::nullopt;
    } else if (name == "take") {
      holder.take = value;
    } else {
      return std::nullopt;
    }
    ++seen;
  }
  if (seen != 7) return std::nullopt;
  return holder;
}

bool TakeRegisterLock() {
  const Word start = platform::timer::BiosTickCount();
  bool heldShown = false;
  // Whether the holder of a lock found is to be looked at: at the first attempt, and once the wait
  // has gone on for a while (its holder may have died meanwhile).
  bool lookAtHolder = true;
  Attempt outcome = Attempt::Held;
  std::string found;
  for (int attempt = 1;; ++attempt) {
    Status refused = 0;
    outcome = TryTake(refused);
    if (outcome == Attempt::Taken) return true;
    if (outcome == Attempt::Held) {
      if (lookAtHolder) {
        lookAtHolder = false;
        ReadLockText(found);
        const std::optional<LockHolder> holder = ReadHolderText(found);
        if (holder && Stale(*holder) && TakeOverStale(found)) continue;
      }
    } else if (outcome == Attempt::Unreachable) {
      ShowUnreachable();
    } else {
      ShowRefusal(refused);
      return false;
    }
    const Word elapsed = static_cast<Word>(platform::timer::BiosTickCount() - start);
    if (elapsed >= kWaitTicks) break;
    PauseTicks(std::min<Word>(RetryPause(attempt), static_cast<Word>(kWaitTicks - elapsed)));
    if (outcome == Attempt::Held && !heldShown &&
        static_cast<Word>(platform::timer::BiosTickCount() - start) >= kMessageTicks) {
      ShowMessage("The user lock file USERLOK.LOK cannot be created.");
      heldShown = true;
      lookAtHolder = true;
    }
  }
  if (outcome == Attempt::Held) {
    ReadLockText(found);
    ShowHolder(found);
  }
  return false;
}

bool RegisterLockStillOurs() {
  std::string text;
  return RegisterLockHeld && ReadLockText(text) == 0 && text == ownText;
}

bool ReleaseRegisterLock() {
  if (!RegisterLockHeld) return false;
  // Closed before anything else: a file server may refuse to delete a file that is open.
  dos::Close(ownHandle);
  const bool ours = RegisterLockStillOurs();
  if (ours) dos::Delete(kRegisterLockPath);
  RegisterLockHeld = false;
  return ours;
}

}  // namespace signon
