// regview on a device's register map, loaded from its SVD file (--svd):
//
//   regview --svd FILE PATH|ADDRESS [WORD] [NAME=VALUE]...   decode or compose
//   regview --svd FILE --diff PATH WORD WORD                 the views that differ
//   regview --svd FILE --fields PATH                         a register's fields
//   regview --svd FILE --list [PATTERN]                      the registers
//   regview --svd FILE --check                               the file's flaws
//   regview --svd FILE --emit-cpp [PERIPHERAL]...            a C++ header
//   regview --svd FILE PATH [WORD] [NAME=VALUE]... --svg     a drawing
//   regview --svd FILE --html [PERIPHERAL]...                a page
//   regview --svd FILE                                       lines of PATH [WORD]
//                                                            [NAME=VALUE]... or
//                                                            ADDRESS WORD
#pragma once

#include <span>
#include <string>

#include "output.hpp"

namespace regview {

enum class MapMode { Decode, Diff, Fields, List, Check, EmitCpp, Svg, Html };

struct MapRequest {
  std::string file;
  MapMode mode = MapMode::Decode;
  bool json = false;      // output as JSON objects, one a line
  bool describe = false;  // reports followed by the descriptions of the register and its fields
  std::span<char*> operands;
};

// Loads the file and does what `request` asks; returns the exit status.
int runMap(const MapRequest& request, Output& out);

}  // namespace regview
