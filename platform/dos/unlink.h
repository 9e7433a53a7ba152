// Inside the DOS room: the one way a name is unlinked.
#pragma once

namespace platform::dos {

// unlinkat(at, name, 0), with EBUSY waited out for about a second. A FUSE mount finishes a close only
// after close has returned, and a file server refuses to delete a file that is still open: a file
// just closed may be refused for a moment, as DOS, too, tries again before it reports a sharing
// violation.
int UnlinkOnceClosed(int at, const char* name);

}  // namespace platform::dos
