// firstrun: installed as TAXORBIT.EXE, it finishes the installation once and starts the main program.
#include "platform/process/process.h"
#include "setup/launcher.h"
#include "toolbox/dos/programs.h"

int main(int argc, char** argv) {
  platform::process::StartProgram(argc, argv);
  setup::RunLauncher();
  toolbox::TerminateNormally();
}
