// One client data file to one taxpayer file under data, without ever losing the client's data: the
// .TXP is written under a temporary name and put in place only when it is complete and on disk, and
// the source is deleted only after that.
#include <cstring>
#include <string>

#include "import/console.h"
#include "import/taxfeed.h"
#include "platform/cstream.h"

namespace {

platform::CStream* inf;
platform::CStream* outf;

struct FileStreams final : RecordStreams {
  bool ReadPiece(char* is) override { return platform::FGets(is, kPieceSize, inf) != nullptr; }
  void Write(const char* bytes, std::size_t count) override { platform::FWrite(bytes, count, outf); }
};

// Closes both streams; true when everything read and written arrived and the output is on disk.
bool CloseStreams() {
  bool complete = !platform::FError(inf);
  platform::FClose(inf);
  complete = platform::FCommit(outf) == 0 && complete;
  complete = platform::FClose(outf) == 0 && complete;
  return complete;
}

}  // namespace

void ConvertFile(const platform::dos::SearchRecord& find) {
  // A directory cannot be opened as a file.
  if ((find.attribute & platform::dos::kDirectory) != 0) return;
  char ifile[20];
  std::strncpy(ifile, find.name, sizeof ifile - 1);
  ifile[sizeof ifile - 1] = '\0';
  std::size_t length = std::strlen(ifile);
  if (length < 4) return;

  platform::dos::MakeDirectory("data");
  // Only the name's own extension is replaced, whatever the name holds before it.
  std::string ofile = std::string("data\\") + ifile;
  if (!strisrep(ofile.data() + ofile.size() - 4, ".INT", ".TXP")) return;
  std::string tfile = ofile.substr(0, ofile.size() - 4) + ".$$$";

  inf = platform::FOpen(ifile, "r");
  if (inf == nullptr) return;
  outf = platform::FOpen(tfile.c_str(), "w");
  if (outf == nullptr) {
    platform::FClose(inf);
    return;
  }

  std::string dfile(ifile, length - 4);
  for (char& c : dfile) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  scrnbox();
  movecursor(52, 13);
  writeout(dfile + " ");

  FileStreams streams;
  ConvertRecords(streams);
  if (!CloseStreams() || platform::dos::Replace(tfile.c_str(), ofile.c_str()) != platform::dos::kOk) {
    platform::dos::Delete(tfile.c_str());
    return;
  }
  platform::dos::Delete(ifile);
}
