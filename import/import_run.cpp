// The run over the client files, and each batch's way to disk.
#include "import/import_run.h"

#include <algorithm>
#include <deque>

#include "import/taxfeed.h"

namespace import {

namespace {

using platform::dos::FolderEntry;
using platform::dos::kOk;

// A batch holds no more than this many outputs, nor more bytes of them, before they are put on disk
// and in place: a huge import keeps no more at once.
constexpr std::size_t kBatchFiles = 256;
constexpr std::uint64_t kBatchBytes = 64u << 20;

// The client files; of names that differ only in case none is taken, and the note names them all.
// A directory named like a client file is no client file.
std::deque<FolderEntry> ClientFiles(ImportRun& run) {
  std::vector<FolderEntry> found = run.product.Matching("*.INT");
  std::erase_if(found,
                [](const FolderEntry& entry) { return entry.kind == platform::dos::EntryKind::kDirectory; });
  std::deque<FolderEntry> clients;
  for (std::size_t i = 0; i < found.size();) {
    std::size_t j = i + 1;
    while (j < found.size() && found[j].name == found[i].name) ++j;
    if (j - i == 1) {
      clients.push_back(found[i]);
    } else {
      std::string names;
      for (std::size_t k = i; k < j; ++k) names += (k > i ? ", " : "") + found[k].hostName;
      run.notes.push_back(names + ": one name in " + std::to_string(j - i) + " spellings, none imported");
    }
    i = j;
  }
  return clients;
}

// A killed run leaves its temporary files in DATA; whatever clients come now, they go.
void ClearTemporaries(platform::dos::Folder& data) {
  for (const FolderEntry& entry : data.Matching("*.$$$")) data.Delete(entry);
}

std::string ChangedNote(const FolderEntry& source) {
  return source.hostName + ": changed by another program while it was imported, kept for the next run";
}

}  // namespace

void DeleteTemporary(ImportRun& run, const std::string& temporary) {
  if (const auto entry = run.data.Find(temporary)) run.data.Delete(*entry);
}

void ImportClients(ImportRun& run) {
  std::deque<FolderEntry> clients = ClientFiles(run);
  if (!run.product.Find("DATA")) {
    if (clients.empty()) return;
    run.product.MakeDirectory("DATA");
  }
  if (run.data.OpenIn(run.product, "DATA") != kOk) return;
  ClearTemporaries(run.data);
  while (!clients.empty()) {
    // Out of descriptors, the client waits for the batch's sources to be closed; with none held,
    // its open fails like any other and it is passed over.
    const bool waits = ConvertFile(clients.front(), run) == Converted::kNoHandle && !run.batch.empty();
    if (!waits) clients.pop_front();
    if (!waits && run.batch.size() < kBatchFiles && run.batchBytes < kBatchBytes && !clients.empty())
      continue;
    FinishBatch(run);
    clients.insert(clients.begin(), run.again.begin(), run.again.end());
    run.again.clear();
  }
}

void FinishBatch(ImportRun& run) {
  const bool onDisk = run.data.CommitNew() == kOk;

  std::vector<platform::dos::OpenedFile> sources;
  for (Pending& pending : run.batch) {
    bool keep = onDisk;
    if (keep && run.product.StillSame(pending.source, pending.stamp) != kOk) {
      run.notes.push_back(ChangedNote(pending.source));
      keep = false;
    }
    // Its first zoom group was compared with the code of an output that did not reach DATA, and
    // would have come out otherwise.
    if (keep && pending.firstZoom &&
        (*pending.firstZoom == pending.zoomBefore) != (*pending.firstZoom == run.lastZoom)) {
      run.again.push_back(pending.source);
      keep = false;
    }
    const bool placed = keep && run.data.Replace(pending.temporary, pending.taxpayer) == kOk;
    if (placed && pending.firstZoom) run.lastZoom = pending.zoomAfter;
    if (!placed) DeleteTemporary(run, pending.temporary);
    sources.push_back({std::move(pending.source), pending.stamp, pending.in, placed});
  }

  // A source goes only once the name its output took is on disk.
  if (std::ranges::none_of(sources, &platform::dos::OpenedFile::remove) || run.data.Commit() != kOk) {
    for (platform::dos::OpenedFile& source : sources) source.remove = false;
  }
  run.product.CloseAndDelete(sources);
  for (const platform::dos::OpenedFile& source : sources) {
    if (source.remove && source.removed == platform::dos::kSharingViolation) {
      run.notes.push_back(ChangedNote(source.entry));
    }
  }
  run.batch.clear();
  run.batchBytes = 0;
}

}  // namespace import
