// One client data file to one taxpayer file under data, without ever losing the client's data: the
// .TXP is written under a temporary name and put in place only when it is complete and on disk, and
// the source is deleted only after that.
#include <cstring>
#include <string>

#include "import/console.h"
#include "import/taxfeed.h"
#include "platform/runtime/cstream.h"

namespace import {

namespace {

// Room for the name from column 52 up to the box's right border at column 61, its blank after it
// taking the last cell: a DOS name's 8 characters.
constexpr std::size_t kNameRoom = 8;

platform::CStream* inf;
platform::CStream* outf;

struct FileStreams final : RecordStreams {
  bool ReadPiece(char* is) override { return platform::FGets(is, kPieceSize, inf) != nullptr; }
  char* NextPiece(std::size_t& length) override { return platform::FGetsInPlace(kPieceSize, inf, length); }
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
  std::string ifile = platform::dos::FoundName(find);
  if (ifile.size() < 4) return;

  platform::dos::MakeDirectory("data");
  std::string ofile = "data\\" + ifile;
  for (char& c : ofile) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  // Only the name's own extension is replaced, whatever the name holds before it.
  if (!strisrep(&ofile[ofile.size() - 4], ".INT", ".TXP")) return;
  std::string tfile = ofile.substr(0, ofile.size() - 4) + ".$$$";

  inf = platform::FOpen(ifile.c_str(), "r");
  if (inf == nullptr) return;
  outf = platform::FOpen(tfile.c_str(), "w");
  if (outf == nullptr) {
    platform::FClose(inf);
    return;
  }

  // A longer host name is cut to fit, its last character shown as '~' to say so: the name stays
  // inside the box, where the next box wipes it.
  std::string dfile = ifile.substr(0, ifile.size() - 4);
  if (dfile.size() > kNameRoom) dfile = dfile.substr(0, kNameRoom - 1) + "~";
  for (char& c : dfile) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  scrnbox();
  movecursor(52, 13);
  writeout(dfile + " ");

  // An output thrown away leaves no FIELD= record behind it, so the next file's first zoom group is
  // compared with the code of the last one that reached a .TXP.
  char lastZoomBefore[sizeof LastZoom];
  std::memcpy(lastZoomBefore, LastZoom, sizeof LastZoom);
  FileStreams streams;
  ConvertRecords(streams);
  if (!CloseStreams() || platform::dos::Replace(tfile.c_str(), ofile.c_str()) != platform::dos::kOk) {
    platform::dos::Delete(tfile.c_str());
    std::memcpy(LastZoom, lastZoomBefore, sizeof LastZoom);
    return;
  }
  platform::dos::Delete(ifile.c_str());
}

}  // namespace import
