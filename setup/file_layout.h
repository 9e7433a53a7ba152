// Laying the product directory out for the answers: the network sign-on program, the Tallyforge
// marker file, and the main program under its working name.
#pragma once

namespace setup {

void LayOutProgramFiles();

}  // namespace setup
