// Inside the program's life: the program a start hands over to, read whole into memory first.
#pragma once
#include <string>

namespace platform::process::program_image {

// DOS reads the whole program into memory before it runs it, and so does a start here: the program
// runs from a copy in memory, so that another workstation that replaces the file on a shared
// directory meanwhile (the launcher's first start does so) cannot pull its pages away from under it,
// as a file system that names files by their path (sshfs) otherwise lets happen. The copy carries
// the file's own name, which the started process is known by (ps, top, pgrep), and its path, which
// /proc/self/exe then shows (see CopiedFrom). Returns the copy's descriptor, to be started with
// fexecve, and to be closed when the start fails (it closes by itself when the start succeeds). A
// script, a file that cannot be run, or one that cannot be copied gives -1: the start then runs the
// file at `path` and meets whatever it gives.
int Load(const std::string& path);

// The path of the file that the program at `exe` (as /proc/self/exe shows it) was copied from: a copy's
// path without its place and its " (deleted)"; any other path as it is.
std::string CopiedFrom(std::string exe);

}  // namespace platform::process::program_image
