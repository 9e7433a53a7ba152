// Inside the program's life: the head of the chain. A program that is replaced by another can no
// longer give the shell its terminal back, and the last program of a chain may not be one of ours. So
// at the first hand-over of a run on a terminal the process stays behind as the chain's head, a small
// waiting process in which no program code runs: a child of it starts the next program, and every
// later program replaces that child, as before. When the last one ends the head gives the shell its
// screen and modes back and ends the same way, with the same exit code or by the same signal. Signals
// sent to the head go on to the program, and a stop of the program stops the head, so the shell sees
// the chain as the one program it started.
#pragma once
#include <string>
#include <vector>

namespace platform::process::chain {

// At the program's start: joins the chain its environment names, if the head named is this process's
// parent. The variable is removed in any case. Returns the descriptor of what the terminal shows as
// the chain shares it (for terminal::Start), -1 outside a chain.
int Join();

// Replaces the program as execve does, with the program file open in `image` (fexecve), or at `path`
// when `image` is -1: directly inside a chain or off a terminal, otherwise with this process staying
// behind as the head (the descriptor handOver, which only the new program needs, is closed in it).
// The environment gets the chain's variable where the programs run on a terminal (a new head then is
// this process) or in a chain. Returns only when the start fails, with the host's error number.
int Replace(bool onTerminal, int image, const std::string& path, std::vector<std::string> arguments,
            std::vector<std::string> environment, int handOver);

}  // namespace platform::process::chain
