/*
 * Turns errno values into DOS statuses by a linear search of one table, and the number chosen also
 * decides whether the critical-error handler is called, since only 19..34 reach it.
 */
#include "platform/dos/errors.h"

#include <cerrno>
#include <iterator>

#include "platform/dos/dos.h"

namespace platform::dos {
namespace {

// One errno value with its status for each direction; the two differ only for EIO, which gives 30
// on a read and 29 on a write.
struct HostError {
  int hostError;
  Status onRead;
  Status onWrite;
};

// Moving a row into or out of 19..34 changes whether its operation can be retried: a full disk
// (39) goes straight back to the caller.
constexpr HostError kHostErrors[] = {
    {ENOENT, kFileNotFound, kFileNotFound},
    {ENOTDIR, kPathNotFound, kPathNotFound},
    {ENAMETOOLONG, kPathNotFound, kPathNotFound},
    {ELOOP, kPathNotFound, kPathNotFound},
    {EACCES, kAccessDenied, kAccessDenied},
    {EPERM, kAccessDenied, kAccessDenied},
    {EISDIR, kAccessDenied, kAccessDenied},
    {ENOTEMPTY, kAccessDenied, kAccessDenied},
    {EBUSY, kAccessDenied, kAccessDenied},
    {ETXTBSY, kAccessDenied, kAccessDenied},
    {EEXIST, kFileExists, kFileExists},
    {EBADF, kInvalidHandle, kInvalidHandle},
    {EMFILE, kTooManyOpenFiles, kTooManyOpenFiles},
    {ENFILE, kTooManyOpenFiles, kTooManyOpenFiles},
    {ENOMEM, kInsufficientMemory, kInsufficientMemory},
    {ENOSPC, kDiskFull, kDiskFull},
    {EDQUOT, kDiskFull, kDiskFull},
    {EFBIG, kDiskFull, kDiskFull},
    {EXDEV, kNotSameDevice, kNotSameDevice},
    {EINVAL, kInvalidFunction, kInvalidFunction},
    // The hardware kind: the critical-error handler sees these.
    {EROFS, kWriteProtected, kWriteProtected},
    {ENOMEDIUM, kNotReady, kNotReady},
    {ENXIO, kNotReady, kNotReady},
    {ENODEV, kNotReady, kNotReady},
    {EIO, kReadFault, kWriteFault},
    {ESTALE, kNotReady, kNotReady},
    {ETIMEDOUT, kNotReady, kNotReady},
    {EHOSTDOWN, kNotReady, kNotReady},
    {ENOTCONN, kNotReady, kNotReady},
    {ECONNABORTED, kNotReady, kNotReady},  // a FUSE mount whose server has gone
};

}  // namespace

Status DosErrorFromHost(int hostError, bool writing) {
  for (const HostError& row : kHostErrors) {
    if (row.hostError == hostError) return writing ? row.onWrite : row.onRead;
  }
  // An errno without a row becomes 31, which is within the critical range, so an installed handler
  // sees it too.
  return kGeneralFailure;
}

// Leaves errno as it was: CreateFile and CreateExclusive still test it after MakeNew has returned
// this status.
Status LastHostError(bool writing, Status notFound) {
  return errno == ENOENT ? notFound : DosErrorFromHost(errno, writing);
}

}  // namespace platform::dos
