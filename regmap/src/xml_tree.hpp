// An SVD file's elements as a small tree: expat reads the XML, and the tree
// keeps the elements that SVD defines, with their line numbers, their text
// (for elements that hold a value) and their derivedFrom attribute. Other
// elements (vendor extensions, interrupts, address blocks...) are skipped
// with everything inside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace regmap::xml {

// The SVD elements that the loader reads.
enum class Tag : std::uint8_t {
  // Elements that hold other elements.
  device,
  peripherals,
  peripheral,
  registers,
  cluster,
  register_,
  fields,
  field,
  enumeratedValues,
  enumeratedValue,
  // Elements that hold a value.
  access,
  addressOffset,
  alternateCluster,
  alternateGroup,
  alternatePeripheral,
  alternateRegister,
  appendToName,
  baseAddress,
  bitOffset,
  bitRange,
  bitWidth,
  description,
  dim,
  dimIncrement,
  dimIndex,
  displayName,
  groupName,
  isDefault,
  lsb,
  modifiedWriteValues,
  msb,
  name,
  prependToName,
  readAction,
  resetMask,
  resetValue,
  size,
  usage,
  value,
  vendor,
  version,
  width,
};

constexpr bool holdsValue(Tag tag) noexcept { return tag >= Tag::access; }

// The element named `name`, or false if SVD's elements do not include it.
bool tagNamed(std::string_view name, Tag& tag) noexcept;
std::string_view tagName(Tag tag) noexcept;

inline constexpr std::uint32_t none = UINT32_MAX;

// A piece of Tree::text.
struct Text {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
};

struct Node {
  Tag tag{};
  std::uint32_t line = 0;
  std::uint32_t firstChild = none;
  std::uint32_t nextSibling = none;
  Text value;        // an element that holds a value: its text, whitespace trimmed
  Text derivedFrom;  // the derivedFrom attribute, if any
};

class Tree {
 public:
  [[nodiscard]] bool empty() const noexcept { return nodes_.empty(); }
  [[nodiscard]] const Node& root() const noexcept { return nodes_.front(); }
  [[nodiscard]] const Node& node(std::uint32_t index) const noexcept { return nodes_[index]; }
  [[nodiscard]] std::string_view text(Text piece) const noexcept {
    return {text_.data() + piece.offset, piece.size};
  }
  // The strings the tree holds, for a model that keeps views into them:
  // views taken before stay valid, as moving a vector keeps its buffer.
  [[nodiscard]] std::vector<char> takeText() noexcept { return std::move(text_); }
  // Frees the elements once they have been read; the text stays.
  void releaseNodes() noexcept { std::vector<Node>().swap(nodes_); }

 private:
  friend class TreeBuilder;
  std::vector<Node> nodes_;
  std::vector<char> text_;
};

struct ParseError {
  std::uint32_t line = 0;
  std::string message;  // empty: no error
};

// Elements nested deeper than this are refused: real files need about ten.
inline constexpr unsigned maxDepth = 64;

// Reads the XML of the open file `fd`, a piece at a time, into `tree`.
ParseError parseFile(int fd, Tree& tree);
// The same over text in memory.
ParseError parseText(std::string_view xml, Tree& tree);

}  // namespace regmap::xml
