// What our command.com needs to know about DOS file names.
#pragma once
#include <string>
#include <string_view>

namespace command {

// The last component: what follows DirectoryPart.
std::string_view NamePart(std::string_view path);
// The path up to and including its last '\', '/' or drive colon; empty for a bare name.
std::string DirectoryPart(std::string_view path);

}  // namespace command
