// The pieces found in place in the read buffer are the pieces fgets cuts in text mode, and convert to
// the same bytes: for every kind of line end, for the bytes that change a piece (a CR inside a line,
// zero bytes, Ctrl+Z, other control bytes), for lines about as long as a piece holds, and for files
// longer than the buffer, whose lines cross its refills.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "import/client_text.h"
#include "import/conversion.h"
#include "import/taxfeed.h"
#include "import/tests/fgets_conversion.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace import {
namespace {

using namespace std::string_literals;

std::vector<std::string> InPlacePiecesOf(const char* name, std::uint64_t size) {
  std::vector<std::string> pieces;
  platform::dos::Handle handle = 0;
  EXPECT_EQ(platform::dos::Open(name, platform::dos::kAccessRead, handle), platform::dos::kOk);
  ClientText text(handle, size);
  std::size_t length = 0;
  while (const char* is = text.NextPiece(length)) pieces.emplace_back(is, length);
  EXPECT_FALSE(text.failed());
  platform::dos::Close(handle);
  return pieces;
}

std::string InPlace(const char* name, std::uint64_t size) {
  platform::dos::Handle handle = 0;
  EXPECT_EQ(platform::dos::Open(name, platform::dos::kAccessRead, handle), platform::dos::kOk);
  ClientText text(handle, size);
  StringSink sink;
  Conversion conversion(sink, kNoZoom);
  ConvertText(text, conversion);
  sink.Flush();
  platform::dos::Close(handle);
  return sink.out;
}

void ExpectTheSame(const std::string& what, const std::string& contents) {
  WriteHostFile("CLIENT.INT", contents);
  EXPECT_EQ(InPlacePiecesOf("CLIENT.INT", contents.size()), FgetsPiecesOf("CLIENT.INT")) << what;
  EXPECT_EQ(InPlace("CLIENT.INT", contents.size()), ConvertByFgets("CLIENT.INT").txp) << what;
}

// Lines of distinct codes, so that every piece is written, each `length` characters long.
std::string Lines(std::size_t count, std::size_t length, const std::string& end) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line = "C" + std::to_string(1000 + i);
    line.resize(length, static_cast<char>('a' + i % 26));
    text += line + end;
  }
  return text;
}

class ClientTextTest : public InTempDir {};

TEST_F(ClientTextTest, CutsThePiecesFgetsCuts) {
  struct Case {
    const char* what;
    std::string contents;
  };
  const Case cases[] = {
      {"empty", ""},
      {"CR LF, LF and a last line without an end", "NAMEa\r\nSSN 1\nADDRx"},
      {"a CR inside a line and one at the end of the file", "NA\rME a\r\nSSN 1\r"},
      {"two CRs before the line feed", "NAMEa\r\r\nSSN 1\r\n"},
      {"zero bytes inside and before the line feed", "NA\0ME\r\nSSN 1\0\nADDR\0\r\nCITY\r\0\n"s},
      {"Ctrl+Z ends the text", "NAMEa\r\nSS\x1AN 1\r\nADDR\r\n"},
      {"Ctrl+Z at once", "\x1ANAMEa\r\n"},
      {"only CRs", "\r\r\r\r"},
      // The buffer still holds the file before: its line feed just past the end is not this file's.
      {"a line feed where the next file ends", "NAMEa\r\n"},
      {"a CR at the end where the file before had its line feed", "NAMEa\r"},
      {"zero bytes after a CR in a line", "NA\rME a\0\0SSN 1\r\nADDR\r"s},
      {"tabs, control and high bytes", "NAME\ta\x01\r\nSSN \x7F\xFF\xA0\r\n"},
      {"lines of 124 to 128 characters with CR LF", Lines(1, 124, "\r\n") + Lines(1, 125, "\r\n") +
                                                        Lines(1, 126, "\r\n") + Lines(1, 127, "\r\n") +
                                                        Lines(1, 128, "\r\n")},
      {"lines of 124 to 128 characters with LF", Lines(1, 124, "\n") + Lines(1, 125, "\n") +
                                                     Lines(1, 126, "\n") + Lines(1, 127, "\n") +
                                                     Lines(1, 128, "\n")},
      {"a line of 400 characters", Lines(1, 400, "\r\n") + "NAMEz\r\n"},
      {"a CR as the 126th character", std::string(125, 'X') + "\r" + std::string(10, 'Y') + "\r\n"},
      {"a zero byte just before the 127th", std::string(126, 'X') + "\0\r\n"s},
      {"a zero byte as the 126th character, before the line feed", std::string(125, 'X') + "\0\nNAMEa\n"s},
      {"a zero byte before a line feed at a window's edge", std::string(63, 'X') + "\0\nNAMEa\n"s},
      {"a CR before a line feed at a window's edge", std::string(63, 'X') + "\r\nNAMEa\n"s},
      {"a CR at a window's edge inside a full piece", "A\n" + std::string(125, 'X') + "\r\nNAMEa\n"},
      {"many lines crossing the buffer's refills", Lines(30000, 40, "\r\n")},
      {"long lines crossing the buffer's refills", Lines(6000, 300, "\r\n")},
  };
  for (const Case& c : cases) ExpectTheSame(c.what, c.contents);
}

TEST_F(ClientTextTest, CutsThePiecesFgetsCutsOfRandomBytes) {
  // Mostly text, with the bytes that matter often enough to meet each other and the windows' edges.
  const std::string alphabet = "ABCDEFGHIJ0123456789 <>abc\r\r\n\n\n\n\0\t\x1A\xE4"s;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> runs(0, 140);
    std::string contents;
    const std::size_t size = seed % 8 == 0 ? 700000 : 3000;
    while (contents.size() < size) {
      // Runs of plain text between the bytes that matter, some longer than a piece.
      contents.append(static_cast<std::size_t>(runs(random)), static_cast<char>('K' + seed % 10));
      char c = alphabet[pick(random)];
      if (c == '\x1A' && (size > 3000 || random() % 20 != 0)) c = '\n';
      contents += c;
    }
    ExpectTheSame("seed " + std::to_string(seed), contents);
  }
}

TEST_F(ClientTextTest, ReadsNoMoreThanTheSizeItWasGiven) {
  WriteHostFile("CLIENT.INT", "NAMEa\r\nSSN 1\r\n");
  EXPECT_EQ(InPlacePiecesOf("CLIENT.INT", 7), (std::vector<std::string>{"NAMEa"}));
}

}  // namespace
}  // namespace import
