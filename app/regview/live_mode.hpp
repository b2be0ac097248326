// regview on a live target, through a GDB server (--gdb HOST:PORT):
//
//   regview --svd FILE --gdb HOST:PORT [PATH|PERIPHERAL|GLOB]...   read, report, detach
//   regview --svd FILE --gdb HOST:PORT --dump [...]                the same as ADDRESS WORD lines
//   regview --svd FILE --gdb HOST:PORT --watch[=SECONDS] [...]     what changes, until Ctrl-C
//   regview --svd FILE --gdb HOST:PORT --write PATH NAME=VALUE...  read, change, write, read back
//
// Nothing is written to the device but by --write; a register that is
// write-only, or that reading would change (SVD's readAction), is not read
// unless --read-effects says so, and its report says why.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "output.hpp"

namespace regview {

struct LiveRequest {
  std::string file;
  std::string server;  // HOST:PORT
  bool json = false;
  bool describe = false;  // the descriptions of a register and its fields after its report
  bool dump = false;
  bool write = false;
  bool oneByOne = false;     // one register per read
  bool readEffects = false;  // read registers even where that changes them
  std::optional<std::chrono::milliseconds> watch;
  std::chrono::milliseconds timeout{2000};
  std::span<char*> operands;
};

// A time in seconds as --watch and --timeout take it: a decimal number
// such as 0.5, from 0.001 to `most`; nothing, with an error, if it is not.
std::optional<std::chrono::milliseconds> parseSeconds(std::string_view option,
                                                      std::string_view text, double most,
                                                      std::string& error);

// Does what `request` asks; returns the exit status.
int runLive(const LiveRequest& request, Output& out);

}  // namespace regview
