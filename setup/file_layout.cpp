#include "setup/file_layout.h"

#include "platform/process/process.h"
#include "platform/runtime/files.h"
#include "setup/launcher_state.h"
#include "toolbox/dos/files.h"

namespace setup {

using namespace toolbox;

namespace {

constexpr const char* kMarkerFile = "TFG.Fil";
// The marker's one line: the first letter of its name.
constexpr const char* kMarkerLine = "T";

void WriteTallyforgeMarker() {
  platform::TextFile marker;
  platform::AssignText(marker, kMarkerFile);
  platform::IoCheck(platform::RewriteText(marker), kMarkerFile);
  platform::IoCheck(platform::WriteLine(marker, kMarkerLine), kMarkerFile);
  platform::IoCheck(platform::CloseText(marker), kMarkerFile);
}

}  // namespace

void LayOutProgramFiles() {
  // Each attribute command runs before the deletion of its file, since DOS does not delete a
  // read-only file; TAXORBIT.EXE, the launcher's own file, goes before BLG.EXE takes its name.
  if (!NetworkInstall) {
    platform::RunCommandProcessor("Attrib -R Corvlan.exe > Nul");
    DeleteMatching("Corvlan.exe");
  }
  if (TallyforgeUser) {
    WriteTallyforgeMarker();
  } else {
    DeleteMatching("Tfg.Fil");
  }
  platform::RunCommandProcessor("Attrib -R TaxOrbit.exe > Nul");
  DeleteMatching("Taxorbit.exe");
  platform::RunCommandProcessor("Rename BLG.exe Taxorbit.exe > Nul");
}

}  // namespace setup
