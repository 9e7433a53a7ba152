// INT 21h function 4Bh in overlay form: find the program as DOS does, then let it replace us.
#include <unistd.h>

#include <cerrno>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/errors.h"
#include "platform/process/chain.h"
#include "platform/process/process.h"
#include "platform/process/program_image.h"
#include "platform/process/program_search.h"

namespace platform::process {
namespace {

// The DOS error code of a failed start, from the host's errno.
Status ExecFailure(int error) {
  switch (error) {
    case E2BIG: return dos::kBadEnvironment;
    case ENOEXEC: return dos::kBadFormat;
    default: return dos::DosErrorFromHost(error, false);
  }
}

bool NotFound(Status status) { return status == dos::kFileNotFound || status == dos::kPathNotFound; }

// The start itself, once the console has handed its screen over: the program run from its copy in
// memory, as the chain's head has it.
console::ProgramStart Start(const std::string& hostPath, std::string_view programName,
                            const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{std::string(programName)};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  return {hostPath, arguments,
          [hostPath, texts](std::vector<std::string> environment, int handOver, bool onTerminal) {
            const int image = program_image::Load(hostPath);
            const int error =
                chain::Replace(onTerminal, image, hostPath, texts, std::move(environment), handOver);
            if (image >= 0) close(image);
            return error;
          }};
}

}  // namespace

Status DosExec(std::string_view programName, const std::vector<std::string>& arguments) {
  if (programName.empty()) return dos::kFileNotFound;
  std::vector<std::string> names = program_search::CandidateNames(programName);
  std::vector<std::string> places{""};  // the current directory first
  if (program_search::SearchedAlongPath(programName)) {
    for (std::string& directory : program_search::PathDirectories(Environment("PATH").value_or(""))) {
      places.push_back(std::move(directory));
    }
  }
  Status firstFailure = dos::kOk;
  for (const std::string& place : places) {
    for (const std::string& name : names) {
      bool found = false;
      const Status status = dos::LoadProgramFile(
          place, name,
          [&](const std::string& hostPath) {
            return ExecFailure(console::Current().Replace(Start(hostPath, programName, arguments)));
          },
          found);
      if (found || !NotFound(status)) return status;
      if (firstFailure == dos::kOk) firstFailure = status;
    }
  }
  return firstFailure;
}

}  // namespace platform::process
