// Where DOS names land on the host. Drive C: is the host file system with the process's current
// directory as C:'s current directory, so "\X" names /X and a relative name starts at the current
// directory. Another drive letter L is the host directory named by the environment variable
// BLG_DRIVE_L (an absolute path, e.g. BLG_DRIVE_D=/srv/shared), whose current directory is its
// root; a letter without one is an invalid drive (15). '..' never leads above a drive's root.
//
// A name is looked up case-blind, one component at a time. Of host entries that differ only in
// case DOS sees exactly one, the one first in byte order (so an all-upper-case spelling, the form
// DOS makes, wins); the others are invisible to every service. New entries get upper-case names.
#pragma once
#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>

#include "platform/dos/critical.h"
#include "platform/dos/folders.h"
#include "platform/types.h"

namespace platform::dos {

// The entry of a host folder that the DOS name (one component, no wildcards) names: kOk with its
// host spelling and stat, kFileNotFound, or the status of a host error. The exact upper-case
// spelling is tried first; the folder is listed only when that is not there, and the listing of a
// big one is kept while its modification time stays (or changes by this process's own hand). A
// name spelled in another case that a foreign program adds within the same tick of the folder's
// clock as a change seen here is seen once the folder changes again.
// `lastComponent`: the caller may remove or rename the entry next; then a kept listing is checked
// against the folder even when the upper-case spelling is found (a look-up that misses checks it
// anyway, so a name about to be made needs no flag).
Status LookUpName(const HostFolder& folder, std::string_view dosName, std::string& hostName, struct stat& info,
                  bool lastComponent = false);
// The same where the upper-case spelling has just been found not to be there.
Status LookUpOtherSpelling(const HostFolder& folder, std::string_view dosName, std::string& hostName,
                           struct stat& info);
// The spelling of a DOS name to try first in a folder: the upper-case one, or the other spelling a
// kept listing holds for the name while the folder shows that listing current (one look at the
// folder), so that a name known in another case costs no look-up that misses.
Status SpellingToTry(const HostFolder& folder, std::string_view dosName, std::string& hostName);
// A name made by a create-new that fails when the name is there: BeforeMaking just before the create
// tells whether a kept listing of the folder is still current; MadeBesideTwin just after it whether
// another spelling of the name stood there already (a twin in another case, which DOS saw in its
// place), from that listing or, where there is none current, from the folder listed now; the listing
// takes the new name.
Status BeforeMaking(const HostFolder& folder);
Status MadeBesideTwin(const HostFolder& folder, const std::string& hostName, bool& twin);

// The layer's own changes, so that a kept listing of a folder stays usable.
void NoteMade(const HostFolder& folder, const std::string& hostName);
void NoteRemoved(const HostFolder& folder, const std::string& hostName);
void NoteMoved(const HostFolder& from, const std::string& fromName, const HostFolder& to, const std::string& toName);

// A DOS path split into the host folder that holds its last component and that component.
struct HostLocation {
  Byte drive = 0;
  const HostFolder* folder = nullptr;  // kept for the run; nothing is written in one through a link
  std::string last;                    // as spelled; empty when the path names `folder` itself
  bool mustBeDirectory = false;        // the path ended in a separator
};
Status ResolveLocation(std::string_view dosPath, HostLocation& location);
// The DOS device NUL, in every directory under any extension.
bool NamesNullDevice(std::string_view name);
// Whether the location's last component names one file that may be made or opened by that name:
// not the folder itself, not a directory, no wildcard, not NUL.
bool NamesOneFile(const HostLocation& location);

// Runs a service; where it did not find its name and the folder it last looked in is one kept from
// before that another program has removed meanwhile (and perhaps made again), runs it once more with
// every folder looked for afresh.
Status AfreshIfFolderGone(const std::function<Status()>& service);
// How a service by path runs: with its critical errors handled, and its folders afresh where one it
// kept has gone.
template <class F>
Status ByPath(Byte drive, bool writing, F&& service) {
  return WithCriticalErrors(drive, writing, [&]() { return AfreshIfFolderGone(service); });
}

// What a DOS path names on the host.
struct HostEntry {
  Byte drive = 0;
  const HostFolder* folder = nullptr;  // the folder holding the entry
  std::string name;       // host spelling; upper case for one not yet made; empty for a directory
                          // named by '.', '..' or a drive's root, which is then `folder` itself
  std::string path;       // the entry's host path (relative as its folder's may be)
  bool exists = false;
  bool nullDevice = false;  // the DOS device NUL, in every directory under any extension
  struct stat info {};      // when it exists
};
// Fails with 15 (invalid drive), 3 (a directory on the way missing, or a malformed path), 2 (a
// wildcard in the last component) or the status of a host error. A missing last entry is no error.
// `removing`: the caller removes or renames the entry if it exists (see LookUpName).
Status ResolveEntry(std::string_view dosPath, HostEntry& entry, bool removing = false);
// The same for a location ResolveLocation has given.
Status ResolveEntryAt(const HostLocation& location, HostEntry& entry, bool removing = false);

}  // namespace platform::dos
