// The import run: every client data file of the current directory converted, then the main program
// started in this program's place with the arguments handed on.
#include "import/taxfeed.h"

#include "import/console.h"
#include "import/import_run.h"
#include "platform/process/process.h"

namespace import {

namespace {

// The arguments joined by single blanks, handed on whole however long.
std::string cmdline;

}  // namespace

int taxfeed(const std::vector<std::string>& arguments) {
  cmdline.clear();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    cmdline += arguments[i];
    if (i + 1 < arguments.size()) cmdline += ' ';
  }
  setcolours(15, 1);
  clearscreen();
  setcursor(NOCURSOR);
  // The product directory is the current one, found and listed once.
  ImportRun run;
  if (run.product.Open(".") == platform::dos::kOk) ImportClients(run);
  shownotes(run.notes);
  // An empty command line gives the main program an empty command tail.
  std::vector<std::string> tail;
  if (!cmdline.empty()) tail.push_back(cmdline);
  platform::process::DosExec("taxorbit.exe", tail);
  return -1;
}

}  // namespace import
