// A disk of a test's own: a tmpfs mounted in a mount namespace that only the calling process (a forked
// child of the test) sees, so that tests can fill it or make it read-only without touching the machine.
#pragma once
#include <sched.h>
#include <sys/mount.h>

// False where that cannot be had here (not root, no mount namespaces): the test then skips.
inline bool MountPrivateTmpfs(const char* directory, unsigned long flags = 0, const char* options = nullptr) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", directory, "tmpfs", flags, options) == 0;
}
