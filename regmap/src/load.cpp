#include "regmap/load.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "svd_expand.hpp"
#include "svd_reader.hpp"
#include "svd_resolve.hpp"
#include "text.hpp"

namespace regmap {

namespace {

// The rules of the format over what the reader read: derivedFrom, then the
// expanded device.
Loaded build(svd::RawMap& map, svd::Diagnostics& diagnostics, StringStore& strings,
             svd::Failure failure) {
  if (!failure) failure = svd::resolveDerivations(map);
  Device device;
  if (!failure) failure = svd::expand(map, device, std::move(diagnostics), std::move(strings));
  if (failure) return Loaded(LoadError{failure.line, std::move(failure.message)});
  return Loaded(std::move(device));
}

}  // namespace

Loaded loadSvdFile(const std::string& path, const LoadOptions& options) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Loaded(LoadError{0, text::cat("cannot open: ", std::strerror(errno))});
  svd::RawMap map;
  svd::Diagnostics diagnostics;
  StringStore strings;
  svd::Failure failure = svd::readFile(fd, options, map, diagnostics, strings);
  ::close(fd);
  return build(map, diagnostics, strings, std::move(failure));
}

Loaded loadSvd(std::string_view xml, const LoadOptions& options) {
  svd::RawMap map;
  svd::Diagnostics diagnostics;
  StringStore strings;
  svd::Failure failure = svd::readText(xml, options, map, diagnostics, strings);
  return build(map, diagnostics, strings, std::move(failure));
}

}  // namespace regmap
