// Which reads fetch a set of registers from a target: each register is
// read with accesses of its own size, at its own address. Registers of one
// size that follow one another without a gap, from an address aligned to
// that size, share one read, up to the most one read may ask for, since
// debug servers split an aligned block into accesses of the widest aligned
// size. No read covers a gap, and no read mixes sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace regview {

// One register's place: its address and its size in bytes (1, 2, 4 or 8).
struct Place {
  std::uint64_t address = 0;
  unsigned bytes = 0;

  friend constexpr bool operator==(Place, Place) = default;
};

// `count` places of `bytes` each, one after another from `address`.
struct Block {
  std::uint64_t address = 0;
  unsigned bytes = 0;
  std::size_t count = 0;

  [[nodiscard]] constexpr std::size_t size() const noexcept { return bytes * count; }
  friend constexpr bool operator==(const Block&, const Block&) = default;
};

// The reads for `places` (in any order; the same place twice is read
// once), each at most `limit` bytes unless one register alone is larger,
// or one read for each place when `oneByOne`. In order of size, then of
// address.
std::vector<Block> planReads(std::span<const Place> places, std::size_t limit, bool oneByOne);

}  // namespace regview
