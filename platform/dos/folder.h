// A directory found once and kept open for a run of work in it: its entries read in one listing,
// and files opened, made, renamed and deleted in it by the spellings the listing found, without the
// path being walked again. A folder that is a link, or is reached through one, is only read: every
// service that would write in it answers 5 (access denied). The listing follows the folder's own changes; a
// change by another program meanwhile shows as the failure of the step it meets, never as a file of that
// program's replaced.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos.h"

namespace platform::dos {

enum class EntryKind : Byte { kFile, kDirectory, kLink, kOther };

struct FolderEntry {
  std::string name;      // as DOS reports it: upper case
  std::string hostName;  // as spelled on the host
  EntryKind kind = EntryKind::kFile;
};

// What a file was when it was opened: it is still the very file while its name leads to the same
// file, of the same size and modification time.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool throughLink = false;
};

// A file opened with OpenForReading, to be closed, and to be deleted too where `remove` says so.
struct OpenedFile {
  FolderEntry entry;
  FileStamp stamp;
  Handle handle = 0;
  bool remove = false;
  // What the removal met: kOk, 32 (another program has changed or replaced the file), or 5 (access
  // denied: read-only, or a folder that is only read).
  Status removed = kOk;
};

class Folder {
 public:
  Folder() = default;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();

  // Finds the directory a DOS path names and reads its entries.
  Status Open(std::string_view dosPath);
  // Opens a directory of the parent's listing and reads its entries: no path is walked again.
  Status OpenIn(const Folder& parent, std::string_view dosName);
  // The entries a DOS pattern matches, in name order: names that differ only in case are each an
  // entry of their own here.
  std::vector<FolderEntry> Matching(std::string_view pattern) const;
  // The entry a DOS name names (of several spellings the first in byte order, the one every other
  // service sees), if there is one.
  std::optional<FolderEntry> Find(std::string_view dosName) const;

  // Opens a file of the listing for reading: a regular file, or a link that leads to one inside this
  // folder; 5 (access denied) for anything else. Opened so that it shares only reading, as DOS opens
  // with "deny write": 32 (sharing violation) while another program of this machine has it open for
  // writing, where the file system tells (local ones and FUSE mounts, not NFS or SMB) and the file is
  // ours or we may look (root).
  Status OpenForReading(const FolderEntry& entry, Handle& handle, FileStamp& stamp);
  // What an open file of the folder is now, as the file system stamps it: for a file just made, the
  // file server's clock.
  Status StampOf(Handle handle, FileStamp& stamp) const;
  // kOk while the entry's name leads to the very file of the stamp, else 32 (sharing violation:
  // another program has changed or replaced it).
  Status StillSame(const FolderEntry& entry, const FileStamp& stamp) const;
  // Closes the files together, then deletes each one to be removed while its name still leads to the
  // very file opened. That is looked at while the file is still open, since a file server may number
  // a file anew once no one holds it open; and the file is deleted once closed, since a DOS share
  // refuses to delete an open file. A copy of a deleted file that a FUSE mount kept is deleted too.
  void CloseAndDelete(std::vector<OpenedFile>& files);
  // Deletes a file or a link of the listing (the link itself); 5 for a directory or a read-only file.
  Status Delete(const FolderEntry& entry);

  // Makes a directory under the DOS name (upper case on the host); 5 (access denied) when the name
  // is there in whatever case.
  Status MakeDirectory(std::string_view dosName);
  // kOk when a file of the DOS name could be written: there is none, or one that is not read-only.
  Status CanWrite(std::string_view dosName) const;
  // Makes a new empty file under the DOS name (upper case on the host), open for writing; 80 (file
  // exists) when the name is there in whatever case, a link included, which is never written through.
  Status CreateNew(std::string_view dosName, Handle& handle);
  // Gives the file `from`, made by CreateNew, the DOS name `to`, in the place of a file of that name
  // in whatever case; 5 when a directory or a read-only file stands there.
  Status Replace(std::string_view from, std::string_view to);

  // Closes a file made by CreateNew. Where one request cannot put all that the file system holds on
  // disk (file servers, FUSE), the file is put on disk first, on its own.
  Status CloseNew(Handle handle);
  // Puts the files closed with CloseNew on disk, where one request does it for all of them.
  Status CommitNew();
  // Puts the folder's own entries on disk: the names made, renamed and deleted.
  Status Commit();

 private:
  struct Spelling {
    std::string hostName;
    EntryKind kind;
  };
  Status OpenAndList(int at, const std::string& name, const std::string& hostPath, bool throughLink);
  void Forget(const std::string& hostName);
  void DeleteHiddenCopies(const std::vector<OpenedFile>& files);
  Status ResolveLink(const std::string& hostName, std::string& target);
  long FileSystemType();
  // One request puts all the file system holds on disk.
  bool SyncsWhole();
  // A lease is refused only for an open for writing here.
  bool LeasesAreLocal();

  int descriptor_ = -1;
  std::uint64_t device_ = 0;
  Byte drive_ = 0;
  bool linked_ = false;  // a link, or reached through one: nothing is written in it
  std::uint32_t mode_ = 0;  // the folder's own bits (st_mode)
  std::string hostPath_;
  std::string realPath_;          // the folder with every link resolved, once a link inside needs it
  std::optional<long> fileSystemType_;  // asked once
  std::unordered_multimap<std::string, Spelling> entries_;  // by upper-case name
};

}  // namespace platform::dos
