// How a BIOS key word and the Ctrl state become the one-byte key code the screens compare.
#pragma once
#include "platform/types.h"

namespace toolbox {

KeyCode MapKey(KeyWord word, bool ctrl);

}  // namespace toolbox
