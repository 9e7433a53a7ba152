// Test helper: records its name, command tail and C arguments, then starts itself again while
// RELAY_HOPS says so, handing on its tail as the argument text.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/process/process.h"

int main(int argc, char** argv) {
  platform::process::StartProgram(argc, argv);
  std::string tail(platform::process::DosCommandTail());
  std::string arguments;
  for (const std::string& argument : platform::process::CArguments()) arguments += argument + ",";
  std::ofstream(platform::process::Environment("RELAY_LOG").value(), std::ios::app)
      << "[" << argv[0] << "][" << tail << "][" << arguments << "]\n";
  int hops = std::stoi(platform::process::Environment("RELAY_HOPS").value_or("0"));
  if (hops > 0 && !tail.empty()) {
    setenv("RELAY_HOPS", std::to_string(hops - 1).c_str(), 1);
    platform::process::DosExec("relay", {tail.substr(1)});
  }
  platform::process::DosExit(0);
}
