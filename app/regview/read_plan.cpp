/*
 * Plans the reads in one pass over the places, sorted by size and then address, either growing the
 * last block or opening a new one.
 */
#include "read_plan.hpp"

#include <algorithm>
#include <limits>

namespace regview {

std::vector<Block> planReads(std::span<const Place> places, std::size_t limit, bool oneByOne) {
  std::vector<Place> sorted(places.begin(), places.end());
  std::ranges::sort(sorted, [](Place a, Place b) {
    return a.bytes != b.bytes ? a.bytes < b.bytes : a.address < b.address;
  });
  // Removes only neighbouring repeats, so it relies on the sort.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());

  std::vector<Block> blocks;
  for (const Place& p : sorted) {
    if (!oneByOne && !blocks.empty()) {
      Block& b = blocks.back();
      // Its end, if it does not wrap past the top of the address space.
      const bool endKnown = b.address <= std::numeric_limits<std::uint64_t>::max() - b.size();
      // With limit 8, 4-byte places at 0x100, 0x104 and 0x108 give blocks of two and one.
      if (b.bytes == p.bytes && b.bytes != 0 && b.address % b.bytes == 0 && endKnown &&
          p.address == b.address + b.size() && b.size() + p.bytes <= limit) {
        ++b.count;
        continue;
      }
    }
    blocks.push_back({p.address, p.bytes, 1});
  }
  return blocks;
}

}  // namespace regview
