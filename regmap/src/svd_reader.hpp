// Reads an SVD file's XML, with expat, straight into typed descriptions
// (svd_raw.hpp): each element SVD defines is read as it closes, with the
// line it starts on, into the description of the element it is in. Other
// elements (vendor extensions, interrupts, address blocks...) are skipped
// with everything inside them. Missing required elements and values that
// are not numbers are fatal; unknown words for access and the like are
// flaws.
//
// No tree of the elements is kept: a file of megabytes is read in pieces,
// and only the strings the descriptions need stay, in `strings`.
#pragma once

#include <cstddef>
#include <string_view>

#include "regmap/device.hpp"
#include "regmap/load.hpp"
#include "svd_raw.hpp"

namespace regmap::svd {

// Elements nested deeper than this are refused: real files need about ten.
inline constexpr unsigned maxDepth = 64;
// The longest text of an element and the longest attribute value: real
// files' longest descriptions are a few kilobytes, their paths far less.
inline constexpr std::size_t maxText = std::size_t{1} << 20;
inline constexpr std::size_t maxAttribute = std::size_t{1} << 12;

// Reads the XML of the open file `fd`, a piece at a time.
Failure readFile(int fd, const LoadOptions& options, RawMap& map, Diagnostics& diagnostics,
                 StringStore& strings);
// The same over text in memory.
Failure readText(std::string_view xml, const LoadOptions& options, RawMap& map,
                 Diagnostics& diagnostics, StringStore& strings);

}  // namespace regmap::svd
