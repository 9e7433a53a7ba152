// Client data files of any bytes: the pieces the converter finds in place in its read buffer are
// the pieces fgets cuts in text mode, and the taxpayer file made from them is byte for byte the one
// made from fgets's pieces.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "import/client_text.h"
#include "import/conversion.h"
#include "import/taxfeed.h"
#include "import/tests/fgets_conversion.h"
#include "platform/dos/dos.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // CLIENT.INT is named relatively below, so the working directory has to be the scratch tree
  // before the first input.
  Check(chdir(ScratchTree().c_str()) == 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream("CLIENT.INT", std::ios::binary | std::ios::trunc)
      << std::string_view(reinterpret_cast<const char*>(data), size);

  const std::vector<std::string> expected = import::FgetsPiecesOf("CLIENT.INT");
  const std::string byFgets = import::ConvertByFgets("CLIENT.INT").txp;

  platform::dos::Handle handle = 0;
  Check(platform::dos::Open("CLIENT.INT", platform::dos::kAccessRead, handle) == platform::dos::kOk);
  import::ClientText text(handle, size);
  import::StringSink sink;
  import::Conversion conversion(sink, import::kNoZoom);
  std::size_t piece = 0;
  bool converting = true;
  std::size_t length = 0;
  while (const char* found = text.NextPiece(length)) {
    Check(piece < expected.size() && std::string_view(found, length) == expected[piece]);
    ++piece;
    if (converting) converting = conversion.Piece(found, length);
  }
  Check(piece == expected.size() && !text.failed());
  conversion.Finish();
  sink.Flush();
  platform::dos::Close(handle);
  Check(sink.out == byFgets);
  return 0;
}
