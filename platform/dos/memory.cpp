// DOS memory blocks, each named by a segment number of its own.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/dos/dos.h"

namespace platform::dos {
namespace {

struct Block {
  std::unique_ptr<Byte[]> bytes;
  // What was charged against the limit, in units of 16 bytes; FreeMemory gives back exactly this.
  std::size_t paragraphs;
};

std::map<Word, Block> blocks;
std::size_t paragraphLimit = SIZE_MAX;
std::size_t paragraphsInUse = 0;
constexpr Word kFirstSegment = 0x1000;
Word nextSegment = kFirstSegment;

}  // namespace

Status AllocateMemory(Word paragraphs, Word& segment) {
  // The first test guards the subtraction: LimitMemory may have set the limit below what is in
  // use, and the unsigned difference would then wrap. With a limit of 100 and 80 in use, 20 passes
  // and 21 fails.
  if (paragraphsInUse > paragraphLimit || paragraphs > paragraphLimit - paragraphsInUse)
    return kInsufficientMemory;
  while (blocks.contains(nextSegment)) nextSegment = nextSegment == 0xFFFF ? kFirstSegment : nextSegment + 1;
  segment = nextSegment;
  blocks[segment] = Block{std::make_unique<Byte[]>(std::size_t{paragraphs} * 16), paragraphs};
  paragraphsInUse += paragraphs;
  // Moving on each time keeps a number just freed from being handed out again until the count has
  // wrapped past FFFFh.
  nextSegment = nextSegment == 0xFFFF ? kFirstSegment : nextSegment + 1;
  return kOk;
}

Status FreeMemory(Word segment) {
  const auto block = blocks.find(segment);
  if (block == blocks.end()) return kInvalidBlock;
  paragraphsInUse -= block->second.paragraphs;
  blocks.erase(block);
  return kOk;
}

Byte* MemoryBlock(Word segment) {
  const auto block = blocks.find(segment);
  return block == blocks.end() ? nullptr : block->second.bytes.get();
}

void LimitMemory(std::size_t paragraphs) { paragraphLimit = paragraphs; }

}  // namespace platform::dos
