// Inside the DOS room: the host folders reached so far, each opened once (its handle, no link followed
// on the way) and kept for the rest of the run, so that a name in it is looked up relative to the handle
// and no folder on the way is looked up again. DOS's disk reset (0Dh) lets them go.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform::dos {

struct HostFolder {
  int descriptor = -1;  // host::kHere for the current directory
  std::string path;     // the host path, as the resolver spells it: ".", "./SYS", "/srv/site"
  bool throughLink = false;  // a link, or reached through one: nothing is written in it
  mode_t mode = 0;           // its permission bits as found, which what is made in it takes
};

// The folder a host path names: a drive's root, the current directory ("."), or a folder above it (a
// link on the way followed, as the host follows it).
Status RootFolder(const std::string& path, const HostFolder*& folder);
// The folder `hostName` in `parent` (a directory the caller has just found there).
Status FolderIn(const HostFolder& parent, const std::string& hostName, const HostFolder*& folder);
// A folder kept under a DOS name in `parent`, if it has been reached before.
const HostFolder* KeptFolderIn(const HostFolder& parent, std::string_view dosName);
// Notes under which DOS name a folder was reached, for KeptFolderIn.
void KeepFolderName(const HostFolder& parent, std::string_view dosName, const HostFolder& folder);

// stat of the folder itself, through its handle (host::LookAt's return and errno).
int LookAtFolder(const HostFolder& folder, struct stat& info);
// Whether a kept folder has been removed meanwhile (by another program: this process forgets the
// folders it removes itself).
bool FolderGone(const HostFolder& folder);
// A folder that is no longer where it was (removed or renamed by this process) is let go.
void ForgetFolder(const HostFolder& parent, const std::string& hostName);
// Every kept folder let go: the disk may have been changed by another program.
void ForgetFolders();

}  // namespace platform::dos
