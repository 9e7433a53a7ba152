/*
 * Exercises the Pascal text and record files on real files in a temporary directory, then the
 * report that ends the program. Each file variable is first given a name, then opened by a reset
 * or rewrite, and each step's status is checked, because errors come back as values. File contents
 * and sizes are compared after the close, when buffered text has been written out.
 */
#include "platform/runtime/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using namespace platform::runtime;
namespace dos = platform::dos;

namespace {

class RuntimeFiles : public InTempDir {};

TEST_F(RuntimeFiles, ReadLineCutsAtCapacitySkipsTheRestAndKnowsBothLineEnds) {
  // The literal is split after \x1A because a hex escape takes every hex digit that follows, and
  // the "a" and "f" of "after" would join it.
  MakeFile("BLG.VER", "first line\r\n  2.1 and more text\nABCDEFGH\r\nlast\x1A" "after the end\r\n");
  TextFile file;
  AssignText(file, "blg.ver");
  ASSERT_EQ(ResetText(file, dos::kAccessRead | dos::kDenyNone), 0);
  PString<80> wide;
  PString<5> narrow;
  EXPECT_EQ(ReadLine(file, wide), 0);
  EXPECT_EQ(wide, "first line");
  EXPECT_EQ(ReadLine(file, narrow), 0);
  EXPECT_EQ(narrow, "  2.1");  // the rest of the line is skipped, not read as the next line
  EXPECT_EQ(ReadLine(file, wide), 0);
  EXPECT_EQ(wide, "ABCDEFGH");
  EXPECT_EQ(ReadLine(file, wide), 0);
  EXPECT_EQ(wide, "last");  // Ctrl+Z ends the file
  // Lines missing at the end read as empty, without an error.
  EXPECT_EQ(ReadLine(file, wide), 0);
  // `wide` held "last" until now, so this shows that a read at the end assigns an empty string
  // rather than leaving the old text.
  EXPECT_TRUE(wide.empty());
  EXPECT_EQ(SkipLine(file), 0);
  EXPECT_EQ(CloseText(file), 0);
}

TEST_F(RuntimeFiles, ReadCharsStopsAtCountAndAtTheLineEnd) {
  MakeFile("BLG.VER", "skip\r\n2.10\r\n0\r\n");
  TextFile file;
  AssignText(file, "BLG.VER");
  ASSERT_EQ(ResetText(file, 0x40), 0);
  PString<5> major, minor;
  EXPECT_EQ(SkipLine(file), 0);
  EXPECT_EQ(ReadChars(file, major, 3), 0);
  EXPECT_EQ(major, "2.1");
  // Finishes the line "2.10": the "0" left over by the three-character read and the line end both
  // go, so the next read starts on the third line.
  EXPECT_EQ(SkipLine(file), 0);
  EXPECT_EQ(ReadChars(file, minor, 2), 0);
  EXPECT_EQ(minor, "0");  // the line end stays unread
  // The cursor still stands on the CR, so a further read takes nothing; only SkipLine or ReadLine
  // moves past it.
  EXPECT_EQ(ReadChars(file, minor, 2), 0);
  EXPECT_TRUE(minor.empty());
  EXPECT_EQ(CloseText(file), 0);
}

TEST_F(RuntimeFiles, LongFileReadsAcrossBuffers) {
  std::string content;
  // Odd lines end in CR LF and even ones in LF. The text comes to 30,390 bytes, several times the
  // 4096-byte buffer.
  for (int i = 0; i < 3000; ++i) content += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  MakeFile("LONG.TXT", content);
  TextFile file;
  AssignText(file, "LONG.TXT");
  ASSERT_EQ(ResetText(file, 0x40), 0);
  PString<20> line;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_EQ(ReadLine(file, line), 0);
    ASSERT_EQ(line, "line " + std::to_string(i));
  }
}

TEST_F(RuntimeFiles, TextFilesWriteCrLfLinesAndDenyNoneOpensShare) {
  TextFile out;
  AssignText(out, "TFG.Fil");
  ASSERT_EQ(RewriteText(out), 0);
  EXPECT_EQ(WriteLine(out, "T"), 0);
  EXPECT_EQ(CloseText(out), 0);
  EXPECT_EQ(ReadHostFile("TFG.FIL"), "T\r\n");

  TextFile a, b;
  AssignText(a, "tfg.fil");
  AssignText(b, "TFG.FIL");
  ASSERT_EQ(ResetText(a, 0x40), 0);
  // Opened while `a` still holds the same file; the two variables have separate handles, buffers
  // and positions.
  ASSERT_EQ(ResetText(b, 0x40), 0);
  PString<3> line;
  EXPECT_EQ(ReadLine(b, line), 0);
  EXPECT_EQ(line, "T");
  EXPECT_EQ(CloseText(a), 0);
  EXPECT_EQ(CloseText(b), 0);
}

TEST_F(RuntimeFiles, TextErrorsComeBackAsStatus) {
  TextFile file;
  AssignText(file, "MISSING.VER");
  EXPECT_EQ(ResetText(file, 0x40), dos::kFileNotFound);
  PString<8> line;
  // The failed reset left `open` false, so the call returns before it touches the string.
  EXPECT_EQ(ReadLine(file, line), dos::kInvalidHandle);
  EXPECT_EQ(WriteText(file, "x"), dos::kInvalidHandle);
  AssignText(file, "NODIR\\X.TXT");
  EXPECT_EQ(RewriteText(file), dos::kPathNotFound);
  MakeFile("RO.FIL", "x");
  // Rewrite must empty an existing file, which a read-only one refuses.
  fs::permissions(dir_ / "RO.FIL", fs::perms::owner_read);
  AssignText(file, "RO.FIL");
  EXPECT_EQ(RewriteText(file), dos::kAccessDenied);
}

// An array of char has no padding, so the size is exactly 52 and whole records give file sizes of
// 104 and 156.
struct UserRecord {
  char bytes[52];
};

TEST_F(RuntimeFiles, RecordFilesSeekReadWriteAndReadPastTheEndIsError100) {
  RecordFile file;
  AssignRecords(file, ".\\sys.dat", sizeof(UserRecord));
  // Reset does not create a file; the rewrite that follows does, using the name and record size
  // kept from the assignment.
  EXPECT_EQ(ResetRecords(file, 0x42), dos::kFileNotFound);
  ASSERT_EQ(RewriteRecords(file), 0);
  UserRecord one{}, two{}, read{};
  std::fill(std::begin(one.bytes), std::end(one.bytes), '1');
  std::fill(std::begin(two.bytes), std::end(two.bytes), '2');
  EXPECT_EQ(WriteRecord(file, &one), 0);
  EXPECT_EQ(WriteRecord(file, &two), 0);
  EXPECT_EQ(CloseRecords(file), 0);
  EXPECT_EQ(fs::file_size(dir_ / "SYS.DAT"), 104u);

  MakeFile("SYS.DAT", ReadHostFile("SYS.DAT") + std::string(26, 'x'));  // a trailing piece is not a record
  ASSERT_EQ(ResetRecords(file, 0x42), 0);
  EXPECT_EQ(SeekRecord(file, 1), 0);
  EXPECT_EQ(ReadRecord(file, &read), 0);
  EXPECT_EQ(std::string(read.bytes, 52), std::string(52, '2'));
  // Reading record 1 moved the position to byte 104, where only the 26 added bytes remain.
  EXPECT_EQ(ReadRecord(file, &read), kReadPastEnd);
  // Byte 364 lies beyond the 130-byte file, yet the seek succeeds; the shortage shows only at the
  // read.
  EXPECT_EQ(SeekRecord(file, 7), 0);
  EXPECT_EQ(ReadRecord(file, &read), kReadPastEnd);
  // A new record over the trailing piece.
  EXPECT_EQ(SeekRecord(file, 2), 0);
  // The seek before it is needed because the earlier calls moved the position. The record covers
  // bytes 104 to 155, replacing the 26 and extending the file.
  EXPECT_EQ(WriteRecord(file, &one), 0);
  EXPECT_EQ(SeekRecord(file, 0), 0);
  EXPECT_EQ(ReadRecord(file, &read), 0);
  EXPECT_EQ(std::string(read.bytes, 52), std::string(52, '1'));
  EXPECT_EQ(CloseRecords(file), 0);
  EXPECT_EQ(fs::file_size(dir_ / "SYS.DAT"), 156u);
  EXPECT_EQ(ReadRecord(file, &read), dos::kInvalidHandle);
}

TEST_F(RuntimeFiles, EmptyRegisterFailsTheFirstReadAndReadOnlyRefusesWriting) {
  MakeFile("EMPTY.FIL", "");
  RecordFile file;
  AssignRecords(file, "EMPTY.FIL", 52);
  // An empty file opens normally; the first read gets 0 of 52 bytes and fails.
  ASSERT_EQ(ResetRecords(file, 0x42), 0);
  UserRecord record{};
  EXPECT_EQ(ReadRecord(file, &record), kReadPastEnd);
  EXPECT_EQ(CloseRecords(file), 0);
  fs::permissions(dir_ / "EMPTY.FIL", fs::perms::owner_read);
  // 42h asks for writing as well, so the refusal comes at the open, not at a first write.
  EXPECT_EQ(ResetRecords(file, 0x42), dos::kAccessDenied);
}

TEST(FileErrorReport, NamesTheDosErrorAndTheFileAndEndsWithCode2) {
  // The call never returns, so it runs in a child process whose exit code and standard error are
  // matched; the text is a regular expression, hence the escaped brackets and dots.
  EXPECT_EXIT(FileErrorReport(dos::kFileNotFound, "BLG.VER"), testing::ExitedWithCode(2),
              "File error 2 \\(File not found\\) on BLG\\.VER");
  EXPECT_EXIT(IoCheck(dos::kAccessDenied, "TFG.Fil"), testing::ExitedWithCode(2), "Access denied.*TFG\\.Fil");
}

}  // namespace
