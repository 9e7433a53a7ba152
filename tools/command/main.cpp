// Our command.com: runs the one command line it is given after /c and ends. It never reads input
// and never hands any part of the line to another program.
#include <strings.h>
#include <cstdio>
#include <string>

#include "tools/command/commands.h"

int main(int argc, char** argv) {
  if (argc < 2 || strcasecmp(argv[1], "/c") != 0) {
    std::fputs("Usage: command.com /c <command line>\n", stderr);
    return 1;
  }
  std::string line;
  for (int i = 2; i < argc; ++i) line.append(i > 2 ? " " : "").append(argv[i]);
  return command::RunCommandLine(line);
}
