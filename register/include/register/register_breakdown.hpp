// The breakdown report: eight fixed lines (299 bytes) showing one register
// value through its word, its four bytes and its fifteen fields.
#pragma once

#include <cstdio>

#include "register/config_register.hpp"

namespace cfgreg {

// Writes the report of `reg` to standard output. The stream is not flushed
// and failed writes are not reported; the rest of the report is still tried.
void printRegisterBreakdown(ConfigRegister reg);

// The same report written to `out`.
void printRegisterBreakdown(ConfigRegister reg, std::FILE* out);

}  // namespace cfgreg
