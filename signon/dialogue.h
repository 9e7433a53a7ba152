// The conversation on the title screen that identifies the person at the workstation.
#pragma once

namespace signon {

// One pass: the ID prompt and, for an ID typed, the look-up. Sets SignedOn.
void SignOnRound();
// Searches the register and greets, warns or offers to add the user. Sets SignedOn.
void LookUpUser();
// Asks a new user's name and a confirmation; entered with the register lock held. Sets SignedOn.
void AddNewUser();

}  // namespace signon
