/*
 * Gives the run's shared state its starting values, with nobody signed on.
 */
#include "signon/program_state.h"

using platform::runtime::PString;

namespace signon {

PString<80> CommandLine;
char MonochromeSwitch = ' ';
PString<80> VersionLabel;
bool SignedOn = false;
PString<8> UserId;

}  // namespace signon
