// A C++20 header generated from a device's register map, for the register
// library. It declares types and instantiates nothing until a register is
// used, so that including it costs about what a C header of the same
// registers does:
//
// - for each register, a namespace with its field enum, a layout for the
//   register library (fields in bit order), its Register type and, for each
//   field with enumerated values, a type of those values;
// - for each layout of peripheral (peripherals derived from another, or with
//   the same registers at the same offsets, share one), a namespace
//   PERIPHERAL_Type with those registers' namespaces and a struct
//   Peripheral, the registers at a base address, one accessor each (an
//   array's take an index); clusters likewise, as a struct Cluster;
// - for each peripheral, a constant of its type at its base address;
// - forEachRegister(), which visits every register of the peripherals
//   generated.
//
// Headers generated for different peripherals of one device may be included
// together: what two of them both hold is declared once.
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
  // past their register, which no layout may have, and named values wider
  // than their field; each with the line of the file where it is, and the
  // file's names in it escaped as displayed() escapes them for a terminal.
  struct Warning {
    std::uint32_t line = 0;
    std::string message;
  };
  std::vector<Warning> warnings;
};

// The header for `peripherals` (all of the device's if empty), which must
// be names of its peripherals; `source` names the file in its first line
// (by its base name, with what cannot be shown escaped).
Generated emitCpp(const Device& device, std::string_view source,
                  const std::vector<std::string_view>& peripherals = {});

// One header per peripheral of `peripherals` (all if empty), as emitCpp()
// writes it for that one, and one for the device that includes them all:
// each file's name and text, the device's last.
struct GeneratedFiles {
  struct File {
    std::string name;
    std::string text;
  };
  std::vector<File> files;
  std::vector<Generated::Warning> warnings;
};
GeneratedFiles emitCppFiles(const Device& device, std::string_view source,
                            const std::vector<std::string_view>& peripherals = {});

// `name` as a C++ identifier: every character other than a letter, a digit
// or '_' becomes '_', runs of '_' become one, leading and trailing ones go
// (a name with nothing left is "unnamed"), a name that starts with a digit
// gets a leading '_', and a C++ keyword, a macro of the C and C++ headers
// or of the compilers' GNU modes (NULL, INT32_MAX, EOF, unix...) or a
// namespace the header names unqualified (std, cfgreg) gets a trailing one.
std::string identifierOf(std::string_view name);

// The device's namespace: identifierOf(name), with a trailing '_' where the
// C library or POSIX may declare that name at global scope: every name with
// no upper-case letter (exit, main, size_t, uint32_t...) and the few
// upper-case ones (FILE, DIR...).
std::string deviceNamespaceOf(std::string_view name);

}  // namespace regmap
