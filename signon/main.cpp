/*
 * Sets up the process, then enters SignOnMain, which never returns.
 */
#include "platform/process/process.h"
#include "signon/main_flow.h"

int main(int argc, char** argv) {
  platform::process::StartProgram(argc, argv);
  signon::SignOnMain();
}
