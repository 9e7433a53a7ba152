// Sixteen bytes looked at together, in the compiler's vector extension: scans and byte mappings go a
// block at a time instead of a byte at a time.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::runtime {

using Bytes16 = signed char __attribute__((vector_size(16)));

inline Bytes16 LoadBlock(const char* from) {
  Bytes16 block;
  std::memcpy(&block, from, sizeof block);
  return block;
}

inline void StoreBlock(char* to, Bytes16 block) { std::memcpy(to, &block, sizeof block); }

inline constexpr Bytes16 Splat(char c) {
  const auto b = static_cast<signed char>(c);
  return Bytes16{b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b};
}

// One bit for each byte of a comparison's result (each byte 00 or FF), the first byte's the lowest.
inline unsigned ByteMask(Bytes16 matches) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(matches)));
#else
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  std::uint64_t halves[2];
  std::memcpy(halves, &matches, sizeof halves);
  // Each byte's lowest bit gathered into the top byte of the product.
  constexpr std::uint64_t kGather = 0x0102040810204080;
  constexpr std::uint64_t kLowBits = 0x0101010101010101;
  const auto low = static_cast<unsigned>(((halves[0] & kLowBits) * kGather) >> 56);
  const auto high = static_cast<unsigned>(((halves[1] & kLowBits) * kGather) >> 56);
  return low | high << 8;
#endif
}

}  // namespace platform::runtime
