// Inside the DOS room: the one seam through which every host file call goes, as the host's own
// calls (errno set, -1 on failure), each counted (host_calls.h). Names are taken relative to the
// descriptor of their folder; kHere is the process's current directory.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>

namespace platform::dos::host {

inline constexpr int kHere = AT_FDCWD;

int OpenAt(int folder, const char* name, int flags, mode_t mode = 0);
int Close(int descriptor);
// Closes the descriptors from `first` to `last` in one call where the host has it.
void CloseRun(int first, int last);
ssize_t Read(int descriptor, void* buffer, std::size_t count);
ssize_t ReadAt(int descriptor, void* buffer, std::size_t count, off_t offset);
ssize_t Write(int descriptor, const void* buffer, std::size_t count);
off_t Seek(int descriptor, off_t offset, int whence);
int Truncate(int descriptor, off_t length);
int Sync(int descriptor);
int SyncFileSystem(int descriptor);
int FileSystemType(int descriptor, long& type);
// A lease of `type` (F_RDLCK, F_UNLCK) on an open file, its break signalled by `signal`.
int Lease(int descriptor, int type, int signal);

// stat of a name in a folder; `flags` as fstatat's (AT_SYMLINK_NOFOLLOW).
int LookAt(int folder, const char* name, struct stat& info, int flags = 0);
int LookAtOpen(int descriptor, struct stat& info);
// stat of a file just opened, as the open's look-up found it (LookUp).
int LookAtOpened(int descriptor, struct stat& info);
// stat of a name as its look-up found it: a file server's client is not asked a second time for what
// the look-up has just brought (the type, the mode, the owner); not for sizes and times that must be
// as they are now.
int LookUp(int folder, const char* name, struct stat& info);
// The size, type, mode and time as the file system has them now, not as a client remembers them.
int LookAtFresh(int folder, const char* name, struct stat& info);

// Every name of the folder, with its type as the listing gives it (DT_UNKNOWN where it does not):
// one open of the folder, its reads and one close.
int List(int folder, const std::function<void(const char* name, unsigned char type)>& each);

int MakeFolderAt(int folder, const char* name, mode_t mode);
int RemoveAt(int folder, const char* name);
// renameat2; a file system that does not know the flag answers EINVAL, as the host does.
int RenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags = 0);
int ChangeModeAt(int folder, const char* name, mode_t mode, int flags = 0);
int ChangeMode(int descriptor, mode_t mode);

ssize_t GetAttributeAt(int folder, const char* name, const char* attribute, void* value, std::size_t size,
                       bool follow);
ssize_t GetAttributeOpen(int descriptor, const char* attribute, void* value, std::size_t size);
int SetAttributeAt(int folder, const char* name, const char* attribute, const void* value, std::size_t size,
                   int flags);

}  // namespace platform::dos::host
