// The texts regview makes from a register's views besides the report: the
// register's fields (--fields) and the views that differ between two
// values (--diff), for the configuration register (ConfigViews) and for a
// register of a map (MapViews) alike.
#pragma once

#include <string>

#include "operands.hpp"

namespace regview {

// One line per field, in the report's order: name, bits, width, mask and
// where it lies in the bytes, then what views.note() adds about it.
template <typename Views>
std::string fieldsListing(const Views& views);
std::string fieldsListing();

// One line per view that differs, in the report's order and radix: the word,
// then each byte, then each field, as "name: old -> new". Empty if equal.
template <typename Views>
std::string differences(const Views& views, typename Views::Value from, typename Views::Value to);
std::string differences(Reg from, Reg to);

// A value of a view as the report shows it: in decimal, or in hex with a
// digit for every 4 bits.
template <typename Views>
std::string shownValue(const Views& views, Target t, std::uint64_t value);

// The same as JSON Lines: for each field, an object of its name, lsb,
// width and mask (with --svd its access, write effect, description and
// values); for each view that differs, its name, both values and their
// names (null for none).
template <typename Views>
std::string fieldsJson(const Views& views);
template <typename Views>
std::string differencesJson(const Views& views, typename Views::Value from,
                            typename Views::Value to);

}  // namespace regview
