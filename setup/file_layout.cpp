#include "setup/file_layout.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/process/process.h"
#include "platform/runtime/files.h"
#include "setup/launcher_state.h"
#include "toolbox/dos/files.h"

using platform::Byte;
using platform::Status;

namespace process = platform::process;
namespace runtime = platform::runtime;

namespace setup {

using namespace toolbox;

namespace {

constexpr const char* kMarkerFile = "TFG.Fil";
// The marker's one line: the first letter of its name.
constexpr const char* kMarkerLine = "T";

void WriteTallyforgeMarker() {
  runtime::TextFile marker;
  runtime::AssignText(marker, kMarkerFile);
  runtime::IoCheck(runtime::RewriteText(marker), kMarkerFile);
  runtime::IoCheck(runtime::WriteLine(marker, kMarkerLine), kMarkerFile);
  runtime::IoCheck(runtime::CloseText(marker), kMarkerFile);
}

// As for every refusal of the launcher.
constexpr Byte kStoppedExitCode = 1;

[[noreturn]] void StopLayout(const std::string& what) {
  process::DosExitWithMessage(
      "TAXORBIT: " + what + "; the layout stopped and the main program was not started.", kStoppedExitCode);
}

// The shipped main program takes the launcher's place in one step, a rename over it, so that the
// site always has a program TAXORBIT that starts, whenever a run is cut short. BLG.EXE gone and
// TAXORBIT.EXE no longer this launcher: a launcher started at the same time on another workstation
// has put the main program in place already.
void PutMainProgramInPlace() {
  process::RunCommandProcessor("Attrib -R TaxOrbit.exe > Nul");
  const Status status = platform::dos::Replace("BLG.exe", "Taxorbit.exe");
  if (status == platform::dos::kOk) return;
  if (status == platform::dos::kFileNotFound) {
    if (FileExists("Taxorbit.exe") && !process::IsRunningProgram("Taxorbit.exe")) return;
    StopLayout("BLG.EXE, the main program as shipped, is missing");
  }
  StopLayout("BLG.EXE could not take the place of TAXORBIT.EXE (DOS error " + std::to_string(status) + ")");
}

void DeleteOrStop(const char* name, const char* shown) {
  DeleteMatching(name);
  if (FileExists(name)) StopLayout(std::string(shown) + " could not be deleted");
}

}  // namespace

void LayOutProgramFiles() {
  // Commands run at every step but the marker's: without a command processor nothing is changed.
  if (!process::CommandProcessorFound()) {
    process::DosExitWithMessage(
        "TAXORBIT: the command processor COMMAND.COM cannot be found (see COMSPEC and "
        "PATH); nothing was changed and the main program was not started.",
        kStoppedExitCode);
  }
  // The attribute command runs before the deletion of its file, since DOS does not delete a
  // read-only file.
  if (!NetworkInstall) {
    process::RunCommandProcessor("Attrib -R Corvlan.exe > Nul");
    DeleteOrStop("Corvlan.exe", "CORVLAN.EXE");
  }
  if (TallyforgeUser) {
    WriteTallyforgeMarker();
  } else {
    DeleteOrStop("Tfg.Fil", "TFG.FIL");
  }
  PutMainProgramInPlace();
}

}  // namespace setup
