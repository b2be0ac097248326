// What every mode of regview says on standard error, and how it ends.
#pragma once

#include <string>

#include "output.hpp"

namespace regview {

inline constexpr int kFailed = 1;  // a bad input line, a failed read or write
inline constexpr int kUsage = 2;   // a bad command line, a file that does not load

// One line on standard error, always under the program's own name.
void warn(const std::string& message);

// warn(), then the line that points to --help; returns kUsage.
int usageError(const std::string& message);

// Flushes the output; a failed write becomes status `failed`, reported
// once, except a reader that has gone away, which ends the run quietly.
int finish(Output& out, int status, int failed = kFailed);

}  // namespace regview
