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

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::dos {

// The entry of a host directory that the DOS name (one component, no wildcards) names: kOk with
// its host spelling and stat, kFileNotFound, or the status of a host error. The exact upper-case
// spelling is tried first; the directory is read only when that is not there, and the listing of a
// big one is kept while its modification time stays (or changes by this process's own hand). A
// name spelled in another case that a foreign program adds within the same tick of the directory's
// clock as a change seen here is seen once the directory changes again.
// `lastComponent`: the caller may remove or rename the entry next; then a kept listing is checked
// against the directory even when the upper-case spelling is found (a look-up that misses checks
// it anyway, so a name about to be made needs no flag). `directoryInfo`, when given, is what stat
// said of the directory just before, so that it is not asked again.
Status LookUpName(const std::string& directory, std::string_view dosName, std::string& hostName,
                  struct stat& info, bool lastComponent = false, const struct stat* directoryInfo = nullptr);

// The layer's own changes, so that a kept listing of a directory stays usable.
void NoteMade(const std::string& directory, const std::string& hostName);
void NoteRemoved(const std::string& directory, const std::string& hostName);
void NoteMoved(const std::string& fromDirectory, const std::string& fromName, const std::string& toDirectory,
               const std::string& toName);

// A DOS path split into the host directory that holds its last component and that component.
struct HostLocation {
  Byte drive = 0;
  std::string directory;   // host path; relative to the current directory for a relative name on C:
  std::string last;        // as spelled; empty when the path names `directory` itself
  bool mustBeDirectory = false;  // the path ended in a separator
  bool directoryKnown = false;   // directoryInfo holds what stat just said of `directory`
  struct stat directoryInfo {};
  bool absolute = false;                // the path's directory part as spelled, for `beside`
  std::vector<std::string> spelledDirectory;
  bool throughLink = false;  // a directory the path names is a symbolic link: nothing is written there
};
// `beside`: a location just resolved; when the path's directory part is spelled as that one's, its
// directory is taken as it stands instead of being walked again.
Status ResolveLocation(std::string_view dosPath, HostLocation& location, const HostLocation* beside = nullptr);

// What a DOS path names on the host.
struct HostEntry {
  Byte drive = 0;
  std::string directory;  // host path of the directory holding the entry
  std::string name;       // host spelling; upper case for one not yet made; empty for a directory
                          // named by '.', '..' or a drive's root
  std::string path;       // the entry's host path (relative as `directory` may be)
  bool exists = false;
  bool nullDevice = false;  // the DOS device NUL, in every directory under any extension
  struct stat info {};      // when it exists
  bool throughLink = false;  // as HostLocation's
};
// Fails with 15 (invalid drive), 3 (a directory on the way missing, or a malformed path), 2 (a
// wildcard in the last component) or the status of a host error. A missing last entry is no error.
// `removing`: the caller removes or renames the entry if it exists (see LookUpName).
Status ResolveEntry(std::string_view dosPath, HostEntry& entry, bool removing = false);
// The same for a location ResolveLocation has given.
Status ResolveEntryAt(const HostLocation& location, HostEntry& entry, bool removing = false);

}  // namespace platform::dos
