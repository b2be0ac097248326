/*
 * Turns the XML of an SVD file into a Tree by feeding expat piece by piece and handling its
 * events. parseFile and parseText each pair a Parser with a TreeBuilder, and the builder registers
 * itself for start, text and end events. Its stack of open elements mirrors the nesting of the
 * XML, so a start event links a node to its parent and an end event tidies the finished value. All
 * kept text goes into one buffer that nodes refer to by offset. An error found while building
 * stops expat, and failure() then picks which message the caller gets.
 */
#include "xml_tree.hpp"

#include "text.hpp"

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

namespace regmap::xml {

namespace {

// Every tag's name, in the order of Tag.
constexpr std::array<std::string_view, static_cast<std::size_t>(Tag::width) + 1> kNames{
    "device",
    "peripherals",
    "peripheral",
    "registers",
    "cluster",
    "register",
    "fields",
    "field",
    "enumeratedValues",
    "enumeratedValue",
    "access",
    "addressOffset",
    "alternateCluster",
    "alternateGroup",
    "alternatePeripheral",
    "alternateRegister",
    "appendToName",
    "baseAddress",
    "bitOffset",
    "bitRange",
    "bitWidth",
    "description",
    "dim",
    "dimIncrement",
    "dimIndex",
    "displayName",
    "groupName",
    "isDefault",
    "lsb",
    "modifiedWriteValues",
    "msb",
    "name",
    "prependToName",
    "readAction",
    "resetMask",
    "resetValue",
    "size",
    "usage",
    "value",
    "vendor",
    "version",
    "width"};

// The same names sorted, with their tags, for a binary search.
struct Entry {
  std::string_view name;
  Tag tag;
};
// Built at compile time from kNames, where a name's position is its tag's number. The array is
// sized by Tag::width, so width must stay the last tag; a name left out of kNames would shift the
// later ones and leave an empty string at the end.
constexpr auto kSorted = [] {
  std::array<Entry, kNames.size()> entries{};
  for (std::size_t i = 0; i < kNames.size(); ++i) entries[i] = {kNames[i], static_cast<Tag>(i)};
  std::ranges::sort(entries, {}, &Entry::name);
  return entries;
}();

bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Needs an exact match, case included. lower_bound gives the first name not less than the one
// sought, so equality is checked after it. On false, tag is left as it was.
bool tagNamed(std::string_view name, Tag& tag) noexcept {
  const auto* it = std::ranges::lower_bound(kSorted, name, {}, &Entry::name);
  if (it == kSorted.end() || it->name != name) return false;
  tag = it->tag;
  return true;
}

// Indexes by number: Tag::register_ is 5, and kNames[5] is "register".
std::string_view tagName(Tag tag) noexcept { return kNames[static_cast<std::size_t>(tag)]; }

// Builds a Tree from expat's events.
class TreeBuilder {
 public:
  // Expat keeps the address of this builder, so the builder must stay in place for as long as the
  // parser is fed.
  TreeBuilder(XML_Parser parser, Tree& tree) : parser_{parser}, tree_{tree} {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &TreeBuilder::start, &TreeBuilder::end);
    XML_SetCharacterDataHandler(parser, &TreeBuilder::characters);
  }

  // The first error found while building, in the same form as expat's.
  [[nodiscard]] const ParseError& error() const noexcept { return error_; }

 private:
  struct Open {
    // A skipped element still has an entry, so that each end event pops the entry its start event
    // pushed.
    std::uint32_t node = none;  // none: an element that is skipped
    // Lets a new child be linked without walking the list of its siblings.
    std::uint32_t lastChild = none;
  };

  // Expat takes plain function pointers, so these static functions get the builder back from the
  // user data and pass the event on.
  static void start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<TreeBuilder*>(self)->start(name, attributes);
  }
  static void end(void* self, const XML_Char* /*name*/) { static_cast<TreeBuilder*>(self)->end(); }
  static void characters(void* self, const XML_Char* text, int size) {
    static_cast<TreeBuilder*>(self)->characters(
        std::string_view(text, static_cast<std::size_t>(size)));
  }

  void start(std::string_view name, const XML_Char** attributes) {
    // Skipped elements count towards the depth too, as they are on the stack as well.
    if (open_.size() >= maxDepth) {
      fail(text::cat("elements are nested more than ", maxDepth, " deep"));
      return;
    }
    // The root has no parent and counts as having a kept one.
    const bool parentKept = open_.empty() || open_.back().node != none;
    Tag tag{};
    if (!parentKept || !tagNamed(name, tag) ||
        (!open_.empty() && holdsValue(tree_.nodes_[open_.back().node].tag))) {
      open_.push_back({});  // unknown, or inside a skipped or a value element
      return;
    }
    // Keeps every index below `none`, which marks a missing node.
    if (tree_.nodes_.size() >= std::numeric_limits<std::uint32_t>::max() - 1) {
      fail("too many elements");
      return;
    }
    const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    Node node;
    node.tag = tag;
    node.line = static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser_));
    // Expat passes names and values in turn, ending with a null pointer.
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
      if (std::strcmp(a[0], "derivedFrom") == 0) node.derivedFrom = append(a[1]);
    }
    // Set after derivedFrom has been appended, so that the value starts behind that text.
    node.value.offset = static_cast<std::uint32_t>(tree_.text_.size());
    tree_.nodes_.push_back(node);
    if (!open_.empty()) {
      Open& parent = open_.back();
      if (parent.lastChild == none) {
        tree_.nodes_[parent.node].firstChild = index;
      } else {
        tree_.nodes_[parent.lastChild].nextSibling = index;
      }
      parent.lastChild = index;
    }
    open_.push_back({index, none});
  }

  void characters(std::string_view text) {
    if (open_.empty() || open_.back().node == none) return;
    Node& node = tree_.nodes_[open_.back().node];
    if (!holdsValue(node.tag)) return;
    // Expat may deliver one value in several pieces. Leading blanks are dropped until the first
    // other character is stored; a piece of blanks alone leaves the size at 0, so the next piece
    // is trimmed too.
    if (node.value.size == 0) {
      while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
      if (text.empty()) return;
      node.value.offset = static_cast<std::uint32_t>(tree_.text_.size());
    }
    if (!grow(text.size())) return;
    tree_.text_.insert(tree_.text_.end(), text.begin(), text.end());
    // An open value is the last thing in the buffer, since elements inside it are skipped and add
    // no text. Its size is thus the distance from its offset to the end.
    node.value.size = static_cast<std::uint32_t>(tree_.text_.size() - node.value.offset);
  }

  // Trims trailing blanks and turns every run of blanks inside a value into
  // one space, as descriptions are wrapped and indented in files.
  void end() {
    // Compacts the value in place: `out` never passes `in`, since each run of blanks shrinks to at
    // most one space. A space is written only when another character follows, which drops trailing
    // blanks: "a \n b " becomes "a b".
    const std::uint32_t index = open_.back().node;
    open_.pop_back();
    if (index == none) return;
    Node& node = tree_.nodes_[index];
    if (!holdsValue(node.tag) || node.value.size == 0) return;
    char* const begin = tree_.text_.data() + node.value.offset;
    char* out = begin;
    bool blank = false;
    for (const char* in = begin; in != begin + node.value.size; ++in) {
      if (isBlank(*in)) {
        blank = true;
        continue;
      }
      if (blank) *out++ = ' ';
      blank = false;
      *out++ = *in;
    }
    node.value.size = static_cast<std::uint32_t>(out - begin);
    // The value is still last in the buffer, so cutting the buffer here removes only its leftover
    // bytes.
    tree_.text_.resize(node.value.offset + node.value.size);
  }

  // Returns an offset rather than a view, as the buffer may move when it grows. If the text does
  // not fit, the result is empty and parsing stops.
  Text append(std::string_view text) {
    if (!grow(text.size())) return {};
    const Text piece{static_cast<std::uint32_t>(tree_.text_.size()),
                     static_cast<std::uint32_t>(text.size())};
    tree_.text_.insert(tree_.text_.end(), text.begin(), text.end());
    return piece;
  }

  // Offsets and sizes are 32 bits wide, so the total must stay below that limit. Call this before
  // each insertion.
  bool grow(std::size_t size) {
    if (tree_.text_.size() + size < std::numeric_limits<std::uint32_t>::max()) return true;
    fail("the file holds too much text");
    return false;
  }

  // Keeps the first message only. XML_FALSE makes the stop final, and the parse call under way
  // then returns an error to parseFile or parseText.
  void fail(std::string message) {
    if (error_.message.empty()) {
      error_ = {static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser_)), std::move(message)};
    }
    XML_StopParser(parser_, XML_FALSE);
  }

  XML_Parser parser_;
  Tree& tree_;
  std::vector<Open> open_;
  ParseError error_;
};

namespace {

// An expat parser that frees itself.
class Parser {
 public:
  // Creation gives null when memory runs out, so callers check get() before use.
  Parser() : parser_{XML_ParserCreate(nullptr)} {}
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  Parser(Parser&&) = delete;
  Parser& operator=(Parser&&) = delete;
  ~Parser() { XML_ParserFree(parser_); }
  [[nodiscard]] XML_Parser get() const noexcept { return parser_; }

 private:
  XML_Parser parser_;
};

// The builder's error comes first: after a stop by fail(), expat itself would report only that
// parsing was aborted.
ParseError failure(XML_Parser parser, const TreeBuilder& builder) {
  if (!builder.error().message.empty()) return builder.error();
  return {static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser)),
          text::cat("malformed XML: ", XML_ErrorString(XML_GetErrorCode(parser)))};
}

// An unknown root element is skipped and leaves the tree empty; a known one such as <register>
// gives a tree with the wrong root. Both get this message.
ParseError finished(const Tree& tree) {
  if (tree.empty() || tree.root().tag != Tag::device) {
    return {1, "not an SVD file: the root element must be <device>"};
  }
  return {};
}

}  // namespace

ParseError parseFile(int fd, Tree& tree) {
  const Parser parser;
  if (parser.get() == nullptr) return {0, "out of memory"};
  const TreeBuilder builder(parser.get(), tree);
  constexpr int kPiece = 1 << 16;
  for (;;) {
    // Reading straight into expat's own buffer saves a copy.
    void* buffer = XML_GetBuffer(parser.get(), kPiece);
    if (buffer == nullptr) return failure(parser.get(), builder);
    ssize_t got = 0;
    // A read interrupted by a signal is tried again.
    do {
      got = ::read(fd, buffer, kPiece);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return {0, text::cat("read error: ", std::strerror(errno))};
    // A read of 0 bytes is the end of the file. It is still passed on, as the final piece, so that
    // expat can report elements left open.
    if (XML_ParseBuffer(parser.get(), static_cast<int>(got), got == 0 ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      return failure(parser.get(), builder);
    }
    if (got == 0) return finished(tree);
  }
}

ParseError parseText(std::string_view xml, Tree& tree) {
  const Parser parser;
  if (parser.get() == nullptr) return {0, "out of memory"};
  const TreeBuilder builder(parser.get(), tree);
  constexpr std::size_t kPiece = std::size_t{1} << 30;  // XML_Parse takes an int length
  // The body runs at least once, so empty text also gets a final call and expat can report that it
  // has no root element.
  do {
    const std::string_view piece = xml.substr(0, kPiece);
    xml.remove_prefix(piece.size());
    if (XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()),
                  xml.empty() ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
      return failure(parser.get(), builder);
    }
  } while (!xml.empty());
  return finished(tree);
}

}  // namespace regmap::xml
