// A C++20 header generated from a device's register map: for each register
// its field enum, a layout for the register library (fields in bit order),
// its reset value, its enumerated values as constants, and the register at
// its address; for each peripheral its registers in a namespace of its
// own; and forEachRegister(), which visits them all.
//
// Names are the file's, made into C++ identifiers by identifierOf(), and
// the output depends on nothing but the device, so it is the same on every
// run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/device.hpp"

namespace regmap {

struct Generated {
  std::string header;
  // What the header leaves out, and why: fields that overlap others or lie
  // past their register, which no layout may have; each with the line of
  // the file where the field is.
  struct Warning {
    std::uint32_t line = 0;
    std::string message;
  };
  std::vector<Warning> warnings;
};

// The header for `peripherals` (all of the device's if empty), which must
// be names of its peripherals; `source` names the file in its first line.
Generated emitCpp(const Device& device, std::string_view source,
                  const std::vector<std::string_view>& peripherals = {});

// `name` as a C++ identifier: every character other than a letter, a digit
// or '_' becomes '_', runs of '_' become one, leading and trailing ones go
// (a name with nothing left is "unnamed"), a name that starts with a digit
// gets a leading '_', and a C++ keyword, a macro of the headers the header
// includes or of the compilers' GNU modes (NULL, INT32_MAX, LITTLE_ENDIAN,
// unix...) or a namespace the header names unqualified (std, cfgreg) gets
// a trailing one.
std::string identifierOf(std::string_view name);

}  // namespace regmap
