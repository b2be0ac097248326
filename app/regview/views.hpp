// The texts regview makes from the layout table besides the report: the
// register map (--fields) and the views that differ between two values
// (--diff).
#pragma once

#include <string>

#include "operands.hpp"

namespace regview {

// One line per field: name, bits, width, mask and where it lies in the bytes.
std::string fieldsListing();

// One line per view that differs, in the report's order and radix: the word,
// then each byte, then each field, as "name: old -> new". Empty if equal.
std::string differences(Reg from, Reg to);

}  // namespace regview
