/*
 * Runs the C streams against real files in a temporary directory and compares what comes out byte
 * for byte. The reading tests mostly collect the pieces of a whole file through one fixture
 * helper, while the writing tests close the stream before they look at the file, since bytes may
 * still wait in its buffer. Large and pseudo-random inputs move line ends across buffer
 * boundaries.
 */
#include "platform/runtime/cstream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "tests/support/temp_dir.h"

using platform::Status;

namespace fs = std::filesystem;
using namespace platform::runtime;
namespace dos = platform::dos;

namespace {

class CStreams : public InTempDir {
 protected:
  // Every piece fgets gives with the buffer size.
  std::vector<std::string> Pieces(const char* name, const char* mode, int size) {
    // The owning pointer closes the stream on return. A failed EXPECT_NE does not leave the
    // function, hence the null tests further down.
    CStreamPtr stream(FOpen(name, mode));
    EXPECT_NE(stream, nullptr);
    std::vector<std::string> pieces;
    // Pieces are copied out as zero-terminated strings, so this helper suits only files without
    // zero bytes.
    std::vector<char> buffer(static_cast<std::size_t>(size));
    while (stream && FGets(buffer.data(), size, stream.get())) pieces.emplace_back(buffer.data());
    // FGets returns nullptr at the end and on an error alike; only the error flag tells them
    // apart.
    EXPECT_FALSE(stream && FError(stream.get()));
    return pieces;
  }
};

TEST_F(CStreams, TextModeDropsCrEndsLinesAtLfAndTheFileAtCtrlZ) {
  MakeFile("CLIENT.INT", "A001Smith\r\nA002\r\r\nlast\x1A" "not read\n");
  EXPECT_EQ(Pieces("client.int", "r", 127), (std::vector<std::string>{"A001Smith\n", "A002\n", "last"}));
  // Binary mode keeps every byte.
  EXPECT_EQ(Pieces("CLIENT.INT", "rb", 127),
            (std::vector<std::string>{"A001Smith\r\n", "A002\r\r\n", "last\x1Anot read\n"}));
}

TEST_F(CStreams, LongLinesComeInPiecesOfSizeMinusOne) {
  MakeFile("LONG.INT", std::string(200, 'x') + "\r\n" + std::string(126, 'y') + "\nz");
  // The 200 x's split into 126 and 74 plus the LF. The 126 y's fill a piece exactly, so their LF
  // arrives as a piece of its own.
  EXPECT_EQ(Pieces("LONG.INT", "r", 127),
            (std::vector<std::string>{std::string(126, 'x'), std::string(74, 'x') + "\n", std::string(126, 'y'),
                                      "\n", "z"}));
}

TEST_F(CStreams, LinesSurviveBufferBoundariesAndCrsSplitAcrossThem) {
  std::string content, expected;
  for (int i = 0; i < 40000; ++i) {
    // The length changes with i % 17, so the CR LF pairs do not keep a fixed place relative to the
    // buffer's end.
    std::string line = "L" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 17), '-');
    content += line + "\r\n";
    expected += line + "\n";
  }
  MakeFile("BIG.INT", content);
  std::string read;
  for (const std::string& piece : Pieces("BIG.INT", "r", 127)) read += piece;
  EXPECT_EQ(read, expected);
}

TEST_F(CStreams, PiecesInPlaceAreTheFgetsPiecesAndMayBeChanged) {
  // CRs alone, in runs and at every offset of the blocks they are looked for in, across the buffer.
  std::mt19937 random(7);
  std::string content, expected;
  while (content.size() < 600000) {
    // Six equally likely characters: the last is the zero written out in the literal, and CR
    // stands twice to make runs of it common.
    const char c = "ab\r\r\n\0"[random() % 6];
    content += c;
    if (c != '\r') expected += c;
  }
  MakeFile("MIXED.INT", content);
  CStreamPtr stream(FOpen("MIXED.INT", "r"));
  ASSERT_NE(stream, nullptr);
  std::string read;
  std::size_t length = 0;
  while (char* piece = FGetsInPlace(127, stream.get(), length)) {
    ASSERT_LE(length, 126u);
    // A piece may be shorter than 126 only if it ends in LF or is the last one; `read` does not
    // yet include it here.
    ASSERT_TRUE(length == 126 || piece[length - 1] == '\n' || read.size() + length == expected.size());
    read.append(piece, length);
    // Spoils the bytes already handed out; the final comparison would show it if a later piece
    // still depended on them.
    std::fill(piece, piece + length, 'X');
  }
  EXPECT_FALSE(FError(stream.get()));
  EXPECT_EQ(read, expected);
}

TEST_F(CStreams, TextWritesTurnLfIntoCrLfAndKeepZeroBytes) {
  CStream* out = FOpen("out.txp", "w");
  ASSERT_NE(out, nullptr);
  const char header[] = "TAXORBIT 94.0\0TAXPAYER=";
  // Leaves out the terminator but keeps the zero inside the text. The result counts characters
  // given, not bytes stored: "a\nb" below counts 3 and takes 4 in the file.
  EXPECT_EQ(FWrite(header, sizeof header - 1, out), sizeof header - 1);
  EXPECT_EQ(FPutc(0, out), 0);
  EXPECT_EQ(FWrite("a\nb", 3, out), 3u);
  EXPECT_EQ(FPutc('\n', out), '\n');
  EXPECT_EQ(FCommit(out), 0);
  EXPECT_FALSE(FError(out));
  EXPECT_EQ(FClose(out), 0);
  // The explicit length of 30 is needed because the zeros would otherwise end the expected string
  // early.
  EXPECT_EQ(ReadHostFile("OUT.TXP"), std::string("TAXORBIT 94.0\0TAXPAYER=\0a\r\nb\r\n", 30));

  out = FOpen("BIN.DAT", "wb");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(FWrite("a\nb", 3, out), 3u);
  EXPECT_EQ(FClose(out), 0);
  EXPECT_EQ(ReadHostFile("BIN.DAT"), "a\nb");
}

TEST_F(CStreams, LargeWritesArriveWhole) {
  std::string chunk(1000, 'v');
  chunk.back() = '\n';
  CStream* out = FOpen("BIG.TXP", "w");
  ASSERT_NE(out, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(FWrite(chunk.data(), chunk.size(), out), chunk.size());
  EXPECT_EQ(FClose(out), 0);
  // Each chunk is 999 letters and one LF, which grows to CR LF: 1001 bytes.
  EXPECT_EQ(fs::file_size(dir_ / "BIG.TXP"), 1000u * 1001u);
}

TEST_F(CStreams, FailuresReportTheDosStatus) {
  Status status = 0;
  EXPECT_EQ(FOpen("MISSING.INT", "r", &status), nullptr);
  EXPECT_EQ(status, dos::kFileNotFound);
  EXPECT_EQ(FOpen("NODIR\\OUT.TXP", "w", &status), nullptr);
  EXPECT_EQ(status, dos::kPathNotFound);
  MakeFile("X.INT", "x");
  EXPECT_EQ(FOpen("X.INT", "a+", &status), nullptr);
  EXPECT_NE(status, 0);
  // Reading a stream opened for writing gives nothing.
  CStreamPtr out(FOpen("Y.TXP", "w"));
  char buffer[8];
  EXPECT_EQ(FGets(buffer, sizeof buffer, out.get()), nullptr);
}

}  // namespace
