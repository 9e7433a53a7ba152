// The commands our command.com knows. Each reports its failures through DOS's messages on the
// output and answers whether it succeeded.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/command/output.h"

namespace command {

using Parameters = std::vector<std::string>;

bool MakeDirectoryCommand(const Parameters& parameters, Output& output);  // MD, MKDIR
bool AttribCommand(const Parameters& parameters, Output& output);         // ATTRIB +R|-R name
bool RenameCommand(const Parameters& parameters, Output& output);         // REN, RENAME old new
bool DeleteCommand(const Parameters& parameters, Output& output);         // DEL, ERASE

// Runs one command line, redirection included; the process's exit code.
int RunCommandLine(std::string_view line);

// Messages shared by the commands.
inline constexpr const char* kRequiredParameterMissing = "Required parameter missing";
inline constexpr const char* kTooManyParameters = "Too many parameters";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kAccessDenied = "Access denied";

// True when there is exactly one parameter; otherwise says what is wrong.
bool OneParameter(const Parameters& parameters, Output& output);

}  // namespace command
