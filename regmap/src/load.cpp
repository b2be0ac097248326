#include "regmap/load.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "svd_expand.hpp"
#include "svd_parse.hpp"
#include "svd_resolve.hpp"
#include "text.hpp"
#include "xml_tree.hpp"

namespace regmap {

namespace {

// The rules of the format over the element tree: typed descriptions,
// derivedFrom, then the expanded device.
Loaded build(xml::Tree& tree, const xml::ParseError& parsed) {
  if (!parsed.message.empty()) return Loaded(LoadError{parsed.line, parsed.message});
  svd::RawMap map;
  svd::Diagnostics diagnostics;
  svd::Failure failure = svd::parse(tree, map, diagnostics);
  tree.releaseNodes();
  if (!failure) failure = svd::resolveDerivations(map);
  Device device;
  if (!failure) failure = svd::expand(map, device, std::move(diagnostics), tree.takeText());
  if (failure) return Loaded(LoadError{failure.line, std::move(failure.message)});
  return Loaded(std::move(device));
}

}  // namespace

Loaded loadSvdFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Loaded(LoadError{0, text::cat("cannot open: ", std::strerror(errno))});
  xml::Tree tree;
  const xml::ParseError parsed = xml::parseFile(fd, tree);
  ::close(fd);
  return build(tree, parsed);
}

Loaded loadSvd(std::string_view xml) {
  xml::Tree tree;
  const xml::ParseError parsed = xml::parseText(xml, tree);
  return build(tree, parsed);
}

}  // namespace regmap
