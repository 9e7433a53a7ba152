// One import run's files: the product directory and DATA, each found once, and the outputs written
// under their temporary names, which are put on disk and in place a batch at a time. At every moment
// each client is whole in its .INT or whole in its .TXP: the outputs are on disk before they take
// their names, and the names are on disk before any source goes.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/conversion.h"
#include "platform/dos/folder.h"

namespace import {

// A client's output, complete and closed under its temporary name in DATA.
struct Pending {
  platform::dos::FolderEntry source;
  platform::dos::FileStamp stamp;  // the source as it was opened
  // The source, read to its end and left open until the batch's outputs are in place and on disk,
  // when all of the batch's sources are closed together.
  platform::dos::Handle in = 0;
  std::string temporary;
  std::string taxpayer;  // the .TXP name it is to take
  // The zoom code the conversion started from and the one it ended with, and the code of the file's
  // first zoom group: what its output took from the file before.
  ZoomCode zoomBefore = kNoZoom;
  ZoomCode zoomAfter = kNoZoom;
  std::optional<ZoomCode> firstZoom;
};

struct ImportRun {
  platform::dos::Folder product;
  platform::dos::Folder data;
  std::vector<Pending> batch;
  // The code of the last zoom group that got a FIELD= record in an output put in place: the one a
  // client's first zoom group is compared with when nothing of the batch comes before it.
  ZoomCode lastZoom = kNoZoom;
  std::uint64_t batchBytes = 0;  // the batch's outputs, all of them still to be put on disk
  // The run's first output as the file server stamped it when it was made: the server's clock, by
  // which the client files' times are measured, whatever the workstations' clocks say.
  std::optional<platform::dos::FileStamp> serverClock;
  // Clients whose conversion took its first FIELD= record from an output that did not reach DATA:
  // converted once more.
  std::vector<platform::dos::FolderEntry> again;
  std::vector<std::string> notes;  // what the end of the run says
};

// Every client data file of the product directory converted, the outputs put in place and the
// sources deleted a batch at a time; case twins kept, all of them, with a note.
void ImportClients(ImportRun& run);
// What ConvertFile did with a client file.
enum class Converted {
  kInBatch,     // converted under its temporary name in DATA and added to the batch
  kPassedOver,  // nothing changed: no client file, or it cannot be read or its output written
  kNoHandle,    // nothing done: no file can be opened until the batch's sources are closed
  kKept,        // left for the next run, with a note: another program may still be writing it
};

// One client file converted under its temporary name in DATA, added to the batch. A client file that
// another program of this machine has open for writing, or that was changed in the last moments by
// the file server's clock, is kept for the next run: a program may be writing it a part at a time.
Converted ConvertFile(const platform::dos::FolderEntry& find, ImportRun& run);
// A temporary output thrown away: it leaves no FIELD= record behind it for the next file to follow.
void DeleteTemporary(ImportRun& run, const std::string& temporary);
// The batch made durable and put in place in that order, then the sources deleted that are still
// the very files converted.
void FinishBatch(ImportRun& run);

}  // namespace import
