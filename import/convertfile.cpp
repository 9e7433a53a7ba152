// One client data file to one taxpayer file under DATA, without ever losing the client's data: the
// .TXP is written under a temporary name, and the batch it joins puts it on disk and in place before
// the source is deleted (import_run.cpp).
#include <cstdint>
#include <string>
#include <utility>

#include "import/client_text.h"
#include "import/console.h"
#include "import/conversion.h"
#include "import/import_run.h"
#include "import/taxfeed.h"

using platform::Status;

namespace import {

namespace {

using platform::dos::kOk;

// Room for the name from column 52 up to the box's right border at column 61, its blank after it
// taking the last cell: a DOS name's 8 characters.
constexpr std::size_t kNameRoom = 8;

// The output goes from one large buffer of the run's straight to its file.
class FileSink final : public RecordSink {
 public:
  explicit FileSink(platform::dos::Handle handle) : RecordSink(Buffer(), kSize), handle_(handle) {}
  bool failed() const { return failed_; }
  std::uint64_t written() const { return written_; }

 private:
  static constexpr std::size_t kSize = 256 * 1024;
  static char* Buffer() {
    static char bytes[kSize + kBlockSlack];
    return bytes;
  }
  void Empty() override {
    std::size_t done = 0;
    if (platform::dos::Write(handle_, bytes(), filled(), done) != kOk || done < filled()) failed_ = true;
    written_ += done;
  }

  platform::dos::Handle handle_;
  bool failed_ = false;
  std::uint64_t written_ = 0;
};

// A client file changed this close before the server's time of the run's first output, or after it,
// may still be written to: a writer between two parts of the file has not been quiet for long. Two
// seconds cover the coarsest time stamps a file server keeps (whole seconds over SFTP, two on FAT).
constexpr std::int64_t kQuietSeconds = 2;

bool ChangedJustNow(const platform::dos::FileStamp& client, const platform::dos::FileStamp& clock) {
  return std::pair(client.modifiedSeconds, client.modifiedNanoseconds) >=
         std::pair(clock.modifiedSeconds - kQuietSeconds, clock.modifiedNanoseconds);
}

Converted KeepForNextRun(const platform::dos::FolderEntry& find, ImportRun& run) {
  run.notes.push_back(find.hostName + ": still being written by another program, kept for the next run");
  return Converted::kKept;
}

void ShowClient(const std::string& ifile) {
  // A longer host name is cut to fit, its last character shown as '~' to say so: the name stays
  // inside the box, where the next box wipes it.
  std::string dfile = ifile.substr(0, ifile.size() - 4);
  if (dfile.size() > kNameRoom) dfile.replace(kNameRoom - 1, std::string::npos, "~");
  for (char& c : dfile) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  dfile += ' ';
  scrnbox();
  movecursor(52, 13);
  writeout(dfile);
}

}  // namespace

Converted ConvertFile(const platform::dos::FolderEntry& find, ImportRun& run) {
  // A directory cannot be opened as a file.
  if (find.kind == platform::dos::EntryKind::kDirectory) return Converted::kPassedOver;
  const std::string& ifile = find.name;
  if (ifile.size() < 4) return Converted::kPassedOver;
  // Only the name's own extension is replaced, whatever the name holds before it.
  std::string ofile = ifile;
  if (!strisrep(&ofile[ofile.size() - 4], ".INT", ".TXP")) return Converted::kPassedOver;
  std::string tfile = ofile.substr(0, ofile.size() - 4) + ".$$$";
  // An output that cannot be written (a directory or a read-only file at its name) fails before
  // anything is read.
  if (run.data.CanWrite(ofile) != kOk) return Converted::kPassedOver;

  // The zoom code as the outputs before this one in the batch leave it.
  const ZoomCode zoomBefore = run.batch.empty() ? run.lastZoom : run.batch.back().zoomAfter;
  Pending pending{find, {}, 0, std::move(tfile), std::move(ofile), zoomBefore, zoomBefore, {}};
  platform::dos::Handle in = 0;
  if (const Status opened = run.product.OpenForReading(find, in, pending.stamp); opened != kOk) {
    if (opened == platform::dos::kSharingViolation) return KeepForNextRun(find, run);
    return opened == platform::dos::kTooManyOpenFiles ? Converted::kNoHandle : Converted::kPassedOver;
  }
  platform::dos::Handle out = 0;
  if (const Status created = run.data.CreateNew(pending.temporary, out); created != kOk) {
    platform::dos::Close(in);
    return created == platform::dos::kTooManyOpenFiles ? Converted::kNoHandle : Converted::kPassedOver;
  }
  if (platform::dos::FileStamp made; !run.serverClock && run.data.StampOf(out, made) == kOk) {
    run.serverClock = made;
  }
  if (run.serverClock && ChangedJustNow(pending.stamp, *run.serverClock)) {
    platform::dos::Close(in);
    platform::dos::Close(out);
    DeleteTemporary(run, pending.temporary);
    return KeepForNextRun(find, run);
  }
  ShowClient(ifile);

  FileSink sink(out);
  ClientText text(in, pending.stamp.size);
  Conversion conversion(sink, pending.zoomBefore);
  ConvertText(text, conversion);
  sink.Flush();
  if (run.data.CloseNew(out) != kOk || text.failed() || sink.failed()) {
    platform::dos::Close(in);
    DeleteTemporary(run, pending.temporary);
    return Converted::kPassedOver;
  }
  pending.in = in;
  pending.zoomAfter = conversion.lastZoom();
  pending.firstZoom = conversion.firstZoom();
  run.batchBytes += sink.written();
  run.batch.push_back(std::move(pending));
  return Converted::kInBatch;
}

}  // namespace import
