// Reads the element tree into typed descriptions (svd_raw.hpp), one small
// function per element. Missing required elements and values that are not
// numbers are fatal; unknown words for access and the like are flaws.
#pragma once

#include "svd_raw.hpp"
#include "xml_tree.hpp"

namespace regmap::svd {

Failure parse(const xml::Tree& tree, RawMap& map, Diagnostics& diagnostics);

}  // namespace regmap::svd
