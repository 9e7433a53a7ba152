// Client data files of any bytes, read in text mode as the converter reads them: the taxpayer file
// starts with its header, is nothing but records each ended by a zero byte, has the end marker only
// at its very end and no line end anywhere; the same file gives the same bytes every time and
// whichever way its pieces are read; and the zoom code carried over from the file before changes
// nothing but the first FIELD= record.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "import/conversion.h"
#include "import/tests/fgets_conversion.h"
#include "platform/runtime/cstream.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kHeader = "TAXORBIT 94.0\0TAXPAYER="sv;
constexpr std::string_view kEndMarker = "END OF FILE";
constexpr char kEndOfFile = 0x1A;

// How the pieces of a text stream are read: copied out by fgets, or where they lie in the stream's
// buffer.
enum class Pieces { kCopied, kInPlace };

// The taxpayer file of a client file converted after one that left the zoom code `lastZoom`, which
// then holds the code the next file follows.
std::string Convert(Pieces pieces, const char* dosName, import::ZoomCode& lastZoom) {
  platform::runtime::CStream* in = platform::runtime::FOpen(dosName, "r");
  Check(in != nullptr);
  const auto inPlace = [in](std::size_t& length) -> const char* {
    return platform::runtime::FGetsInPlace(import::kPieceSize, in, length);
  };
  import::Reference converted = pieces == Pieces::kCopied
                                    ? import::ConvertPieces(import::FgetsPieces(in), lastZoom)
                                    : import::ConvertPieces(inPlace, lastZoom);
  Check(!platform::runtime::FError(in));
  platform::runtime::FClose(in);
  lastZoom = converted.lastZoom;
  return converted.txp;
}

void CheckShape(std::string_view txp) {
  Check(txp.substr(0, kHeader.size()) == kHeader);
  Check(txp.find_first_of("\r\n") == std::string_view::npos);
  // After the last zero byte only the end marker may come.
  const std::string_view records = txp.substr(kHeader.size());
  const std::size_t lastZero = records.rfind('\0');
  const std::string_view rest = lastZero == std::string_view::npos ? records : records.substr(lastZero + 1);
  Check(rest.empty() || rest == kEndMarker);
}

// A file converted fresh and after another: the same, or the fresh one has one FIELD= record more,
// that of the zoom code the other file left.
void CheckCarriedZoom(const std::string& fresh, const std::string& carried) {
  if (fresh == carried) return;
  constexpr std::size_t kFieldRecord = 6 + 4 + 1;
  Check(fresh.size() == carried.size() + kFieldRecord);
  std::size_t at = 0;
  while (at < carried.size() && fresh[at] == carried[at]) ++at;
  Check(at > 0 && fresh[at - 1] == '\0');
  Check(fresh.compare(at, 6, "FIELD=") == 0 && fresh[at + kFieldRecord - 1] == '\0');
  Check(fresh.compare(at + kFieldRecord, std::string::npos, carried, at) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Check(chdir(ScratchTree().c_str()) == 0);
  return 0;
}

// Two client files: the bytes up to the first Ctrl+Z, where the reading of a text file stops anyway,
// and the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find(kEndOfFile);
  const std::string_view first = input.substr(0, split);
  const std::string_view second = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  std::ofstream("FIRST.INT", std::ios::binary | std::ios::trunc) << first;
  std::ofstream("SECOND.INT", std::ios::binary | std::ios::trunc) << second;

  import::ZoomCode zoom = import::kNoZoom;
  const std::string firstTxp = Convert(Pieces::kInPlace, "FIRST.INT", zoom);
  CheckShape(firstTxp);
  const std::string secondCarried = Convert(Pieces::kInPlace, "SECOND.INT", zoom);
  CheckShape(secondCarried);

  zoom = import::kNoZoom;
  Check(Convert(Pieces::kCopied, "FIRST.INT", zoom) == firstTxp);
  zoom = import::kNoZoom;
  Check(Convert(Pieces::kInPlace, "FIRST.INT", zoom) == firstTxp);
  zoom = import::kNoZoom;
  const std::string secondFresh = Convert(Pieces::kCopied, "SECOND.INT", zoom);
  CheckShape(secondFresh);
  CheckCarriedZoom(secondFresh, secondCarried);
  return 0;
}
