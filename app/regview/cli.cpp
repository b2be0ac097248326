/*
 * Puts each diagnostic together as one string and hands it to stderr in a single write, and turns
 * the outcome of the final flush into an exit status.
 */
#include "cli.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace regview {

void warn(const std::string& message) {
  const std::string line = "regview: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

int usageError(const std::string& message) {
  warn(message);
  std::fputs("Try 'regview --help' for more information.\n", stderr);
  return kUsage;
}

int finish(Output& out, int status, int failed) {
  if (out.flush()) return status;
  if (out.error() != EPIPE) warn(std::string("write error: ") + std::strerror(out.error()));
  return failed;
}

}  // namespace regview
