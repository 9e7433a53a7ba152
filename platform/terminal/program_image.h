// Inside the terminal room: the program a start hands over to, read whole into memory first.
#pragma once
#include <string>

namespace platform::program_image {

// DOS reads the whole program into memory before it runs it, and so does a start here: the program
// runs from a copy in memory, named after its file, so that another workstation that replaces the
// file on a shared directory meanwhile (the launcher's first start does so) cannot pull its pages
// away from under it, as a file system that names files by their path (sshfs) otherwise lets happen.
// `path` becomes the copy's path, `descriptor` the copy's, to be closed when the start fails (it
// closes by itself when the start succeeds). A script, a file that cannot be run, or one that cannot
// be copied keeps its own path (descriptor -1): the start then meets whatever the file gives.
void Load(std::string& path, int& descriptor);

}  // namespace platform::program_image
