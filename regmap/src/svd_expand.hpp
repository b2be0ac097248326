// From resolved descriptions to the device: register properties inherited
// from the device down, dim arrays and lists expanded, paths and addresses
// computed, enumerated values attached, and the flaws of real files noted.
// The expansion is bounded: a small file cannot ask for unbounded memory.
#pragma once

#include <vector>

#include "regmap/device.hpp"
#include "svd_raw.hpp"

namespace regmap::svd {

// Peripherals, clusters and registers in all, once expanded.
inline constexpr std::uint64_t maxElements = 1'000'000;
// Fields in all register descriptions, once expanded.
inline constexpr std::uint64_t maxFields = 1'000'000;
// Clusters inside clusters.
inline constexpr unsigned maxClusterDepth = 32;

// Expands `map` into `device`, which then owns `strings` (the file's,
// which `map` points into, and those it makes), the map's enumerated
// values and the diagnostics, in line order.
// What the model keeps is spent from `budget`.
Failure expand(RawMap& map, Device& device, Diagnostics diagnostics, StringStore strings,
               Budget& budget);

}  // namespace regmap::svd
