#include "platform/program_host.h"

#include <cerrno>

#include "platform/dos.h"

namespace platform {
namespace {

struct ExecError {
  int error;
  Status status;
};

constexpr ExecError kExecErrors[] = {
    {ENOENT, dos::kFileNotFound},    {ENOTDIR, dos::kPathNotFound},   {ENAMETOOLONG, dos::kPathNotFound},
    {ELOOP, dos::kPathNotFound},     {EACCES, dos::kAccessDenied},    {EPERM, dos::kAccessDenied},
    {EISDIR, dos::kAccessDenied},    {ETXTBSY, dos::kAccessDenied},   {ENOMEM, dos::kInsufficientMemory},
    {EMFILE, dos::kTooManyOpenFiles}, {ENFILE, dos::kTooManyOpenFiles}, {E2BIG, 10},  // bad environment
    {ENOEXEC, 11},                                                                  // invalid format
};

}  // namespace

Status ExecFailure(int error) {
  for (const ExecError& entry : kExecErrors) {
    if (entry.error == error) return entry.status;
  }
  return dos::kGeneralFailure;
}

}  // namespace platform
