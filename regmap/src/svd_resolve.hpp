// derivedFrom: each element that names a base becomes a copy of it, with
// its own elements in place of the base's. A base is named by a name in
// the element's scope or an enclosing one, or by a dotted path (PERIPH.REG,
// PERIPH.CLUSTER.REG, REG.FIELD...), relative to an enclosing scope or
// from the device; an array or list's element may be named by its
// template or its expanded name; the base may come later in the file.
// Lists of children (registers and clusters, fields) merge by name: a
// child of the derived element replaces the base's child of the same name.
#pragma once

#include "svd_raw.hpp"

namespace regmap::svd {

// Copies spend from `budget`: a file that derives much from a base can
// ask for far more than it holds.
Failure resolveDerivations(RawMap& map, Budget& budget);

}  // namespace regmap::svd
