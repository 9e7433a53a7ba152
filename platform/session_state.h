// Inside the layer: the program's command tail, set at its start (or by the headless console).
#pragma once
#include <string>

namespace platform::session {

void SetCommandTail(std::string tail);

}  // namespace platform::session
