// The floor for an import that loses nothing: every regular file of SOURCE whose name ends in .INT
// copied into DEST as .TXP with the safety steps and none of the conversion: a temporary name made
// exclusively, the data put on disk, a rename that never replaces, and only then the source unlinked.
//   safe_copy SOURCE DEST              each file synced on its own (fsync), one after the other
//   safe_copy --checked SOURCE DEST    the same, and the source looked at by name before its copy is
//                                      renamed and again before it is unlinked, as an import must that
//                                      never deletes a source another program has replaced or changed
//   safe_copy --sync-once SOURCE DEST  all written, one syncfs, all renamed, DEST synced, all unlinked
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

std::vector<std::string> ClientFiles(int source) {
  DIR* dir = fdopendir(dup(source));
  if (dir == nullptr) Fail("listing");
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::size_t length = std::strlen(entry->d_name);
    if (entry->d_type == DT_REG && length > 4 && std::strcmp(entry->d_name + length - 4, ".INT") == 0) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  return names;
}

// Reads the source and writes it under its temporary name in DEST; the descriptor is left open
// when `keep` (for the fsync), else closed. What the source was when opened goes to `opened`.
int WriteTemporary(int source, int dest, const std::string& name, std::vector<char>& buffer, bool keep,
                   struct stat* opened = nullptr) {
  const int in = openat(source, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0 || (opened != nullptr && fstat(in, opened) != 0)) Fail(name);
  const std::string temporary = name.substr(0, name.size() - 4) + ".$$$";
  const int out = openat(dest, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (out < 0) Fail(temporary);
  for (ssize_t got; (got = read(in, buffer.data(), buffer.size())) != 0;) {
    if (got < 0 || write(out, buffer.data(), static_cast<std::size_t>(got)) != got) Fail(name);
  }
  close(in);
  if (keep) return out;
  if (close(out) != 0) Fail(temporary);
  return -1;
}

// The source's name still leads to the very file opened.
void StillSame(int source, const std::string& name, const struct stat& opened) {
  struct stat now {};
  if (fstatat(source, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != opened.st_ino ||
      now.st_dev != opened.st_dev || now.st_size != opened.st_size ||
      now.st_mtim.tv_nsec != opened.st_mtim.tv_nsec || now.st_mtim.tv_sec != opened.st_mtim.tv_sec) {
    Fail(name + " changed");
  }
}

void PutInPlace(int dest, const std::string& name) {
  const std::string stem = name.substr(0, name.size() - 4);
  if (renameat2(dest, (stem + ".$$$").c_str(), dest, (stem + ".TXP").c_str(), RENAME_NOREPLACE) != 0)
    Fail(name);
}

}  // namespace

int main(int argc, char** argv) {
  const bool syncOnce = argc == 4 && std::strcmp(argv[1], "--sync-once") == 0;
  const bool checked = argc == 4 && std::strcmp(argv[1], "--checked") == 0;
  if (argc != (syncOnce || checked ? 4 : 3)) {
    std::fprintf(stderr, "usage: safe_copy [--sync-once | --checked] SOURCE DEST\n");
    return 2;
  }
  const int source = open(argv[argc - 2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int dest = open(argv[argc - 1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (source < 0 || dest < 0) Fail("folders");
  std::vector<char> buffer(1 << 20);
  const std::vector<std::string> names = ClientFiles(source);
  if (!syncOnce) {
    for (const std::string& name : names) {
      struct stat opened {};
      const int out = WriteTemporary(source, dest, name, buffer, true, checked ? &opened : nullptr);
      if (fsync(out) != 0 || close(out) != 0) Fail(name);
      if (checked) StillSame(source, name, opened);
      PutInPlace(dest, name);
      if (checked) StillSame(source, name, opened);
      if (unlinkat(source, name.c_str(), 0) != 0) Fail(name);
    }
    return 0;
  }
  for (const std::string& name : names) WriteTemporary(source, dest, name, buffer, false);
  if (syncfs(dest) != 0) Fail("syncfs");
  for (const std::string& name : names) PutInPlace(dest, name);
  if (fsync(dest) != 0) Fail("fsync of DEST");
  for (const std::string& name : names) {
    if (unlinkat(source, name.c_str(), 0) != 0) Fail(name);
  }
  return 0;
}
