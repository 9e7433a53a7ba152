/*
 * Checks how host errors turn into DOS critical errors and how the installed handler's answer
 * decides what happens to the failed operation. WithCriticalErrors runs an operation, calls the
 * handler for failures of the hardware kind and repeats the operation when told to. The handlers
 * here log each call in the shared calls vector, which the fixture empties before every test. The
 * first two tests feed in made-up failures, while the last two provoke real ones by remounting a
 * tmpfs inside a child process.
 */
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos/critical.h"
#include "platform/dos/critical_error.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/dos/names.h"
#include "tests/support/child_process.h"
#include "tests/support/private_tmpfs.h"
#include "tests/support/temp_dir.h"

using platform::Byte;
using platform::Status;

using namespace platform::dos;

namespace {

std::vector<CriticalErrorCall> calls;
int retriesLeft = 0;

// Answers retry until retriesLeft is used up, then fail. With retriesLeft at 2, a failure that
// persists gives three logged calls: retry, retry, fail.
Byte Handler(const CriticalErrorCall& call) {
  calls.push_back(call);
  if (retriesLeft == 0) return 3;  // fail
  --retriesLeft;
  return 1;
}

class DosCritical : public InTempDir {
 protected:
  void SetUp() override {
    calls.clear();
    retriesLeft = 0;
  }
  // The vector is not part of the fixture object, so a handler left installed would also be called
  // in later tests.
  void TearDown() override {
    SetCriticalErrorVector(nullptr);
  }
};

}  // namespace

TEST_F(DosCritical, HostErrorsOfTheHardwareKindReachTheHandlerWithDosRegisters) {
  struct Case {
    int hostError;
    bool writing;
    Status status;
    int errorCode;  // -1: no handler call
    // Expected bit 8 of AX: 1 when the failed operation was a write.
    int writeBit;
  };
  // EIO is listed twice because the direction alone decides its outcome: code 11 for a read, 10
  // for a write. The last three rows are ordinary DOS errors, which must come back without the
  // handler being asked.
  const Case cases[] = {
      {EROFS, true, kWriteProtected, 0, 1},
      {ENOMEDIUM, false, kNotReady, 2, 0},
      {ENXIO, true, kNotReady, 2, 1},
      {ENODEV, false, kNotReady, 2, 0},
      {EIO, false, kReadFault, 11, 0},
      {EIO, true, kWriteFault, 10, 1},
      {ESTALE, false, kNotReady, 2, 0},
      {ETIMEDOUT, true, kNotReady, 2, 1},
      {EHOSTDOWN, false, kNotReady, 2, 0},
      {ENOTCONN, false, kNotReady, 2, 0},
      {ENOENT, false, kFileNotFound, -1, 0},
      {EACCES, true, kAccessDenied, -1, 0},
      {ENOSPC, true, kDiskFull, -1, 0},
  };
  SetCriticalErrorVector(Handler);
  for (const Case& c : cases) {
    calls.clear();
    // The operation does no I/O; it only translates the host error. As retriesLeft is 0 the
    // handler answers fail at once, so one call is logged and the translated status comes back.
    const Status status = WithCriticalErrors(kDriveC, c.writing, [&] { return DosErrorFromHost(c.hostError, c.writing); });
    EXPECT_EQ(status, c.status) << std::strerror(c.hostError);
    if (c.errorCode < 0) {
      EXPECT_TRUE(calls.empty()) << std::strerror(c.hostError);
      continue;
    }
    // Fatal on a mismatch, because the checks below index calls[0].
    ASSERT_EQ(calls.size(), 1u) << std::strerror(c.hostError);
    EXPECT_EQ(calls[0].ax & 0x00FF, 2);        // AL: drive C
    EXPECT_EQ(calls[0].ax & 0x8000, 0);        // a disk error
    EXPECT_EQ(calls[0].ax >> 8 & 1, c.writeBit) << std::strerror(c.hostError);
    EXPECT_EQ(calls[0].di & 0xFF, c.errorCode) << std::strerror(c.hostError);
    ASSERT_NE(calls[0].device, nullptr);
    // Byte 5 is the high half of the attribute word at offset 4 of a DOS device header, so its top
    // bit is bit 15, which is set for character devices.
    EXPECT_EQ(calls[0].device[5] & 0x80, 0);  // a block device
  }
}

TEST_F(DosCritical, RetryRepeatsTheOperationAndAnythingElseFailsIt) {
  SetCriticalErrorVector(Handler);
  int attempts = 0;
  // Attempts 1 and 2 fail and attempt 3 succeeds. The counter is captured by reference, so it has
  // to be zeroed before each reuse.
  auto failTwice = [&]() -> Status { return ++attempts <= 2 ? Status{kNotReady} : Status{kOk}; };
  retriesLeft = 5;
  EXPECT_EQ(WithCriticalErrors(3, false, failTwice), kOk);
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].ax & 0xFF, 3);  // drive D

  attempts = 0;
  calls.clear();
  retriesLeft = 0;
  EXPECT_EQ(WithCriticalErrors(kDriveC, false, failTwice), kNotReady);
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(calls.size(), 1u);

  // With no handler installed the first failure is final, just as if a handler had answered fail.
  SetCriticalErrorVector(nullptr);
  attempts = 0;
  calls.clear();
  EXPECT_EQ(WithCriticalErrors(kDriveC, false, failTwice), kNotReady);
  EXPECT_EQ(attempts, 1);
  EXPECT_TRUE(calls.empty());
}

// A real write-protected disk: a tmpfs made read-only in a mount namespace of a child process.
// The child's exit code tells what went wrong: 0 all well, 77 no such namespace here.
TEST_F(DosCritical, AReadOnlyFileSystemIsAWriteProtectedDisk) {
  MakeDir("disk");
  // The mount, the change of directory and the handler all stay in the child, so the test process
  // keeps its own state.
  const int status = RunChild([](int) {
    if (!MountPrivateTmpfs("disk")) return 77;
    if (chdir("disk") != 0) return 10;
    Handle h = 0;
    // Made while the disk is still writable, so that the delete, rename and open further down have
    // a file to work on.
    if (Create("BLG.EXE", 0, h) != kOk || Close(h) != kOk) return 11;
    if (mount(nullptr, ".", nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) return 77;
    if (Create("TFG.FIL", 0, h) != kWriteProtected) return 13;  // no handler: just the status
    SetCriticalErrorVector(Handler);
    retriesLeft = 2;
    if (Create("TFG.FIL", 0, h) != kWriteProtected) return 14;
    if (calls.size() != 3) return 15;  // the first call and two retries
    for (const CriticalErrorCall& call : calls) {
      // The mask 0x80FF tests two things at once: the result is 2 only if bit 15 is clear and AL
      // names drive C.
      if ((call.ax & 0x80FF) != 2 || (call.ax >> 8 & 1) != 1 || (call.di & 0xFF) != 0) return 16;
    }
    calls.clear();
    // The create above used up both retries, so from here each refused operation logs exactly one
    // call.
    if (Delete("BLG.EXE") != kWriteProtected || calls.size() != 1) return 17;
    calls.clear();
    if (Rename("BLG.EXE", "TAXORBIT.EXE") != kWriteProtected || calls.size() != 1) return 18;
    calls.clear();
    if (Open("BLG.EXE", kAccessRead, h) != kOk || Close(h) != kOk || !calls.empty()) return 19;
    return 0;
  }).status;
  // The exit code means something only for a child that ended by itself, not for one killed by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here (needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the step codes in the test";
}

// Retry that succeeds: the handler makes the disk writable again, as a user would turn the
// write-protect tab, and the repeated create goes through.
namespace {
Byte MakeWritableAndRetry(const CriticalErrorCall& call) {
  calls.push_back(call);
  // Remounting without MS_RDONLY lifts the protection; "." is the disk because the child has
  // changed into it. If the remount fails the answer is fail, which keeps the create from being
  // retried forever.
  return mount(nullptr, ".", nullptr, MS_REMOUNT, nullptr) == 0 ? 1 : 3;
}
}  // namespace

TEST_F(DosCritical, RetryAfterTheDiskIsWritableAgainSucceeds) {
  MakeDir("disk");
  const int status = RunChild([](int) {
    if (!MountPrivateTmpfs("disk", MS_RDONLY)) return 77;
    if (chdir("disk") != 0) return 10;
    SetCriticalErrorVector(MakeWritableAndRetry);
    Handle h = 0;
    if (Create("TFG.FIL", 0, h) != kOk || Close(h) != kOk) return 11;
    // Exactly one call shows that the first create was refused and the second went through.
    if (calls.size() != 1 || access("TFG.FIL", F_OK) != 0) return 12;
    return 0;
  }).status;
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here (needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the step codes in the test";
}
