// Test helper: records its name, command tail and C arguments, then starts itself again while
// RELAY_HOPS says so, handing on its tail as the argument text.
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/process/process.h"

int main(int argc, char** argv) {
  platform::StartProgram(argc, argv);
  std::string tail(platform::DosCommandTail());
  std::string arguments;
  for (const std::string& argument : platform::CArguments()) arguments += argument + ",";
  std::ofstream(platform::Environment("RELAY_LOG").value(), std::ios::app)
      << "[" << argv[0] << "][" << tail << "][" << arguments << "]\n";
  int hops = std::stoi(platform::Environment("RELAY_HOPS").value_or("0"));
  if (hops > 0 && !tail.empty()) {
    setenv("RELAY_HOPS", std::to_string(hops - 1).c_str(), 1);
    platform::DosExec("relay", {tail.substr(1)});
  }
  platform::DosExit(0);
}
