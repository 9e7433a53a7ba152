// taxfeed: imports the client data files, then hands over to the main program.
#include "import/taxfeed.h"
#include "platform/process/process.h"

using platform::Byte;

int main(int argc, char** argv) {
  platform::process::StartProgram(argc, argv);
  // -1 from a failed start of the main program is exit code 255.
  platform::process::DosExit(static_cast<Byte>(import::taxfeed(platform::process::CArguments())));
}
