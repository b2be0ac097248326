/*
 * Walks an XML tree from its root and fills a RawMap, whose peripherals, clusters, registers,
 * fields and enumerated value sets lie in flat vectors and refer to each other by index. The walk
 * goes from device through peripheral and registersOf to cluster and reg, then to field, enumSet
 * and enumValue. Inheritance is only recorded here, as the derivedFrom text, so a derived element
 * may lack what it would otherwise have to state. Trouble takes two ways: fail keeps one failure
 * that ends the walk, while flaw adds a diagnostic and lets it go on. Elements with tags that a
 * method does not handle are passed over.
 */
#include "svd_parse.hpp"

#include <array>
#include <string>
#include <utility>

#include "text.hpp"

namespace regmap::svd {

using text::cat;
using text::quoted;

namespace {

using xml::Node;
using xml::Tag;

// SVD's words for access, modifiedWriteValues, readAction and usage.
template <typename T>
struct Word {
  std::string_view text;
  T value;
};

constexpr auto kAccessWords = std::to_array<Word<Access>>({
    {"read-write", Access::ReadWrite},
    {"read-only", Access::ReadOnly},
    {"write-only", Access::WriteOnly},
    {"writeOnce", Access::WriteOnce},
    {"read-writeOnce", Access::ReadWriteOnce},
});

// "modify", "clear" and "set" are also in kReadWords, with values of another type, so each element
// has to be looked up in its own table.
constexpr auto kWriteWords = std::to_array<Word<cfgreg::WriteEffect>>({
    {"modify", cfgreg::WriteEffect::Store},
    {"oneToClear", cfgreg::WriteEffect::OneToClear},
    {"oneToSet", cfgreg::WriteEffect::OneToSet},
    {"oneToToggle", cfgreg::WriteEffect::OneToToggle},
    {"zeroToClear", cfgreg::WriteEffect::ZeroToClear},
    {"zeroToSet", cfgreg::WriteEffect::ZeroToSet},
    {"zeroToToggle", cfgreg::WriteEffect::ZeroToToggle},
    {"clear", cfgreg::WriteEffect::Clear},
    {"set", cfgreg::WriteEffect::Set},
});

constexpr auto kReadWords = std::to_array<Word<ReadAction>>({
    {"clear", ReadAction::Clear},
    {"set", ReadAction::Set},
    {"modify", ReadAction::Modify},
    {"modifyExternal", ReadAction::ModifyExternal},
});

constexpr auto kUsageWords = std::to_array<Word<Usage>>({
    {"read-write", Usage::ReadWrite},
    {"read", Usage::Read},
    {"write", Usage::Write},
});

// Folds ASCII letters only and does not depend on the locale, which is enough for the words in the
// tables above.
bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An element's name as written: <name>.
std::string element(Tag tag) { return cat('<', xml::tagName(tag), '>'); }

// Holds references to the caller's tree, map and diagnostics, which must outlive it. Methods that
// read an element with an index return that index for the parent to store. They build the element
// in a local and write it to its vector at the end, since reading what is inside may grow the same
// vector and leave a reference into it dangling.
class Parser {
 public:
  Parser(const xml::Tree& tree, RawMap& map, Diagnostics& diagnostics)
      : tree_{tree}, map_{map}, diagnostics_{diagnostics} {}

  // Moves the failure out, so a parser is good for one run.
  Failure run() {
    device(tree_.root());
    return std::move(failure_);
  }

 private:
  // Calls `visit` for each child element of `node`.
  template <typename Visit>
  void children(const Node& node, Visit&& visit) {
    // Testing failure_ here is what ends the walk: once it is set, each enclosing loop stops
    // before its next child. Code after a loop still runs, so it must cope with an element read
    // only in part.
    for (std::uint32_t i = node.firstChild; i != xml::none && !failure_;) {
      const Node& child = tree_.node(i);
      visit(child);
      i = child.nextSibling;
    }
  }

  std::string_view value(const Node& node) const { return tree_.text(node.value); }
  std::string_view derivedFrom(const Node& node) const { return tree_.text(node.derivedFrom); }

  // The first failure wins. Later checks may fail merely because the walk was cut short, and must
  // not replace the real cause.
  void fail(std::uint32_t line, std::string message) {
    if (!failure_) failure_ = {line, std::move(message)};
  }
  // For trouble the parser can read past: the walk goes on, and one file can yield many of these.
  void flaw(Diagnostic::Severity severity, std::uint32_t line, std::string message) {
    diagnostics_.push_back({severity, line, std::move(message)});
  }

  // Empty means that fail has been called. A caller can store the result as it is: a later
  // complaint that the value is missing does not replace this failure.
  std::optional<std::uint64_t> number(const Node& node) {
    const Number n = parseNumber(value(node));
    if (n.error == NumberError::None) return n.value;
    fail(node.line,
         cat(element(node.tag), ' ', quoted(value(node)),
             n.error == NumberError::TooLarge ? " is too large for 64 bits" : " is not a number"));
    return std::nullopt;
  }

  std::optional<unsigned> smallNumber(const Node& node, std::uint64_t most) {
    const auto n = number(node);
    if (!n) return std::nullopt;
    // Compared in 64 bits, before the cast: 4294967297 would otherwise become 1 where unsigned has
    // 32 bits. `most` must itself fit in unsigned.
    if (*n > most) {
      fail(node.line, cat(element(node.tag), ' ', *n, " is larger than ", most));
      return std::nullopt;
    }
    return static_cast<unsigned>(*n);
  }

  // One of `words`: exactly, or else (a flaw) in another case.
  template <typename T, std::size_t N>
  std::optional<T> word(const Node& node, const std::array<Word<T>, N>& words) {
    // Exact matches are tried first, so a correct word costs no message. "Read-Only" is then taken
    // as "read-only" with a warning, but "readonly" differs in length, so it is reported as an
    // error and the property stays unset.
    const std::string_view text = value(node);
    for (const auto& w : words) {
      if (w.text == text) return w.value;
    }
    const std::string what = cat(element(node.tag), ' ', quoted(text));
    for (const auto& w : words) {
      if (equalIgnoringCase(w.text, text)) {
        flaw(Diagnostic::Severity::Warning, node.line,
             cat(what, " is not a word of the format; read as ", quoted(w.text)));
        return w.value;
      }
    }
    flaw(Diagnostic::Severity::Error, node.line,
         cat(what, " is not a word of the format; ignored"));
    return std::nullopt;
  }

  // A register property, if `node` is one; true if it was.
  bool property(const Node& node, Properties& properties) {
    // Shared by device, peripheral, cluster and reg, which try it before their own tags. It
    // returns true even for a bad value, as that only says the element was dealt with. If an
    // element is repeated, the last one counts.
    switch (node.tag) {
      case Tag::size: {
        const auto size = smallNumber(node, 64);
        // smallNumber has already refused anything above 64; this refuses the sizes between, such
        // as 24.
        if (size && *size != 8 && *size != 16 && *size != 32 && *size != 64) {
          fail(node.line, cat("<size> ", *size, ": a register is 8, 16, 32 or 64 bits"));
        }
        properties.size = size;
        return true;
      }
      case Tag::access: properties.access = word(node, kAccessWords); return true;
      case Tag::resetValue: properties.resetValue = number(node); return true;
      case Tag::resetMask: properties.resetMask = number(node); return true;
      default: return false;
    }
  }

  // Works like property, for the elements that describe an array or list. The line of <dim> is
  // kept so that checkDim can point at it.
  bool dimension(const Node& node, Dim& dim) {
    switch (node.tag) {
      case Tag::dim:
        dim.count = number(node);
        dim.line = node.line;
        return true;
      case Tag::dimIncrement: dim.increment = number(node); return true;
      case Tag::dimIndex: dim.index = value(node); return true;
      default: return false;
    }
  }

  // Must run after all children are read, since <dim> and <dimIncrement> may come in either order.
  // <dimIndex> is optional, but like <dimIncrement> it means nothing without a count.
  void checkDim(const Dim& dim, std::uint32_t line) {
    if (dim.count && !dim.increment) fail(dim.line, "<dim> without <dimIncrement>");
    if (!dim.count && (dim.increment || !dim.index.empty())) {
      fail(line, "<dimIncrement> or <dimIndex> without <dim>");
    }
  }

  // Called once the children are read, when absence is certain. `name` is put between < and > in
  // the message. An empty <name> counts as missing, since callers test the text.
  void require(bool given, const Node& node, std::string_view name) {
    if (!given) {
      fail(node.line, cat(element(node.tag), " without <", name, '>'));
    }
  }

  void device(const Node& node) {
    RawDevice& d = map_.device;
    d.line = node.line;
    // Kept apart from the list, so that an empty <peripherals> is accepted and a missing one is
    // not.
    bool peripherals = false;
    children(node, [&](const Node& child) {
      if (property(child, d.properties)) return;
      switch (child.tag) {
        case Tag::name: d.name = value(child); break;
        case Tag::description: d.description = value(child); break;
        case Tag::peripherals:
          peripherals = true;
          children(child, [&](const Node& p) {
            if (p.tag == Tag::peripheral) d.peripherals.push_back(peripheral(p));
          });
          break;
        default: break;
      }
    });
    require(!d.name.empty(), node, "name");
    require(peripherals, node, "peripherals");
  }

  // The slot is taken before the children are read, because registers and clusters inside record
  // this index as their scope.
  std::uint32_t peripheral(const Node& node) {
    const auto index = static_cast<std::uint32_t>(map_.peripherals.size());
    map_.peripherals.emplace_back();
    RawPeripheral p;
    p.line = node.line;
    p.derivedFrom = derivedFrom(node);
    children(node, [&](const Node& child) {
      if (property(child, p.properties) || dimension(child, p.dim)) return;
      switch (child.tag) {
        case Tag::name: p.name = value(child); break;
        case Tag::description: p.description = value(child); break;
        case Tag::groupName: p.groupName = value(child); break;
        case Tag::baseAddress: p.baseAddress = number(child); break;
        case Tag::registers:
          registersOf(child, {Scope::Kind::Peripheral, index}, p.children);
          break;
        default: break;
      }
    });
    require(!p.name.empty(), node, "name");
    // The address may be left out only if there is a derivedFrom to name where it comes from.
    require(p.baseAddress.has_value() || !p.derivedFrom.empty(), node, "baseAddress");
    checkDim(p.dim, node.line);
    map_.peripherals[index] = std::move(p);
    return index;
  }

  // The registers and clusters inside `node`, in order.
  void registersOf(const Node& node, Scope scope, std::vector<Child>& out) {
    children(node, [&](const Node& child) {
      if (child.tag == Tag::register_) out.push_back({Child::Kind::Register, reg(child, scope)});
      if (child.tag == Tag::cluster) out.push_back({Child::Kind::Cluster, cluster(child, scope)});
    });
  }

  // Calls itself through registersOf for clusters inside clusters. The slot is taken first, so a
  // cluster has a lower index than those inside it, and map_.clusters may grow several times
  // before this one is stored.
  std::uint32_t cluster(const Node& node, Scope scope) {
    const auto index = static_cast<std::uint32_t>(map_.clusters.size());
    map_.clusters.emplace_back();
    RawCluster c;
    c.line = node.line;
    c.scope = scope;
    c.derivedFrom = derivedFrom(node);
    // Registers lie directly in a cluster, with no <registers> around them, so the same children
    // are walked twice: here for the contents, and below for the cluster's own elements. If the
    // first walk fails, the second visits nothing.
    registersOf(node, {Scope::Kind::Cluster, index}, c.children);
    children(node, [&](const Node& child) {
      if (property(child, c.properties) || dimension(child, c.dim)) return;
      switch (child.tag) {
        case Tag::name: c.name = value(child); break;
        case Tag::description: c.description = value(child); break;
        case Tag::addressOffset: c.addressOffset = number(child); break;
        default: break;
      }
    });
    require(!c.name.empty(), node, "name");
    require(c.addressOffset.has_value() || !c.derivedFrom.empty(), node, "addressOffset");
    checkDim(c.dim, node.line);
    map_.clusters[index] = std::move(c);
    return index;
  }

  // Takes its slot early for the same reason as peripheral: the fields inside record the
  // register's index.
  std::uint32_t reg(const Node& node, Scope scope) {
    const auto index = static_cast<std::uint32_t>(map_.registers.size());
    map_.registers.emplace_back();
    RawRegister r;
    r.line = node.line;
    r.scope = scope;
    r.derivedFrom = derivedFrom(node);
    children(node, [&](const Node& child) {
      if (property(child, r.properties) || dimension(child, r.dim)) return;
      switch (child.tag) {
        case Tag::name: r.name = value(child); break;
        case Tag::description: r.description = value(child); break;
        case Tag::alternateGroup: r.alternateGroup = value(child); break;
        case Tag::alternateRegister: r.alternateRegister = value(child); break;
        case Tag::addressOffset: r.addressOffset = number(child); break;
        case Tag::modifiedWriteValues: r.modifiedWriteValues = word(child, kWriteWords); break;
        case Tag::readAction: r.readAction = word(child, kReadWords); break;
        case Tag::fields:
          children(child, [&](const Node& f) {
            if (f.tag == Tag::field) r.fields.push_back(field(f, index));
          });
          break;
        default: break;
      }
    });
    require(!r.name.empty(), node, "name");
    require(r.addressOffset.has_value() || !r.derivedFrom.empty(), node, "addressOffset");
    checkDim(r.dim, node.line);
    map_.registers[index] = std::move(r);
    return index;
  }

  // The bits may be given as bitOffset and bitWidth, as lsb and msb, or as a bitRange. They are
  // gathered in locals, as the elements can come in any order, and made into one lsb and width
  // after the loop.
  std::uint32_t field(const Node& node, std::uint32_t reg) {
    const auto index = static_cast<std::uint32_t>(map_.fields.size());
    map_.fields.emplace_back();
    RawField f;
    f.line = node.line;
    f.reg = reg;
    f.derivedFrom = derivedFrom(node);
    std::optional<unsigned> bitOffset;
    std::optional<unsigned> bitWidth;
    std::optional<unsigned> lsb;
    std::optional<unsigned> msb;
    children(node, [&](const Node& child) {
      if (dimension(child, f.dim)) return;
      switch (child.tag) {
        case Tag::name: f.name = value(child); break;
        case Tag::description: f.description = value(child); break;
        case Tag::bitOffset: bitOffset = smallNumber(child, 63); break;
        case Tag::bitWidth: bitWidth = smallNumber(child, 64); break;
        case Tag::lsb: lsb = smallNumber(child, 63); break;
        case Tag::msb: msb = smallNumber(child, 63); break;
        // Fills the same two locals as <lsb> and <msb>, so "[7:4]" is from here on the same as lsb
        // 4 and msb 7.
        case Tag::bitRange: bitRange(child, lsb, msb); break;
        case Tag::access: f.access = word(child, kAccessWords); break;
        case Tag::modifiedWriteValues: f.modifiedWriteValues = word(child, kWriteWords); break;
        case Tag::readAction: f.readAction = word(child, kReadWords); break;
        case Tag::enumeratedValues: f.enumSets.push_back(enumSet(child, index)); break;
        default: break;
      }
    });
    // bitOffset takes precedence if both forms are present, and a missing bitWidth then means one
    // bit.
    if (bitOffset) {
      f.lsb = bitOffset;
      f.width = bitWidth.value_or(1);
    } else if (lsb && msb) {
      // The width below is unsigned and would wrap if msb were the lower one. Both ends count: msb
      // 7 and lsb 4 give 7 - 4 + 1 = 4 bits.
      if (*msb < *lsb) fail(node.line, "a field's msb is below its lsb");
      f.lsb = lsb;
      f.width = *msb - *lsb + 1;
    } else if (lsb || msb || bitWidth) {
      // Half a range is refused even in a derived field, which may leave the range out altogether
      // but not state part of it.
      fail(node.line, "<field> with only part of a bit range");
    }
    require(!f.name.empty(), node, "name");
    require(f.lsb.has_value() || !f.derivedFrom.empty(), node,
            "bitOffset, lsb and msb, or bitRange");
    // A width is only ever set together with lsb, so reading lsb is valid here. Offset 60 with
    // width 4 ends at 64 and fits; with width 8 it gives 68 and fails. The limit is 64 bits
    // because the register's own size may be inherited and is not known yet.
    if (f.width && (*f.width == 0 || *f.lsb + *f.width > 64)) {
      fail(node.line, cat("field ", quoted(f.name), " does not lie within 64 bits"));
    }
    checkDim(f.dim, node.line);
    map_.fields[index] = std::move(f);
    return index;
  }

  // "[msb:lsb]"
  void bitRange(const Node& node, std::optional<unsigned>& lsb, std::optional<unsigned>& msb) {
    std::string_view text = value(node);
    const std::size_t colon = text.find(':');
    // The shortest form, such as "[7:4]", has five characters. With a bracket at each end the
    // colon must lie between them, so the lengths computed for substr below cannot wrap.
    if (text.size() < 5 || text.front() != '[' || text.back() != ']' ||
        colon == std::string_view::npos) {
      fail(node.line, cat("<bitRange> ", quoted(text), " is not [msb:lsb]"));
      return;
    }
    // For "[15:8]" the colon is at 3: two characters from 1 give "15", and 6 - 3 - 2 = 1 character
    // from 4 gives "8". An empty side, as in "[:10]", is malformed to parseNumber.
    const Number high = parseNumber(text.substr(1, colon - 1));
    const Number low = parseNumber(text.substr(colon + 1, text.size() - colon - 2));
    if (high.error != NumberError::None || low.error != NumberError::None || high.value > 63 ||
        low.value > 63) {
      fail(node.line, cat("<bitRange> ", quoted(text), " is not [msb:lsb] with bits 0 to 63"));
      return;
    }
    // Both are set or neither, so a bad range leaves no half behind. Their order is checked in
    // field.
    msb = static_cast<unsigned>(high.value);
    lsb = static_cast<unsigned>(low.value);
  }

  // `field` is the index of the field around the set, whose slot is already taken though not yet
  // filled.
  std::uint32_t enumSet(const Node& node, std::uint32_t field) {
    RawEnumSet set;
    set.line = node.line;
    set.field = field;
    set.derivedFrom = derivedFrom(node);
    children(node, [&](const Node& child) {
      switch (child.tag) {
        case Tag::name: set.name = value(child); break;
        case Tag::usage: set.usage = word(child, kUsageWords); break;
        case Tag::enumeratedValue: set.values.push_back(enumValue(child)); break;
        default: break;
      }
    });
    // The index can be taken this late, since nothing inside a set refers back to it.
    const auto index = static_cast<std::uint32_t>(map_.enumSets.size());
    map_.enumSets.push_back(std::move(set));
    return index;
  }

  // Returned by value, as a set holds its values itself and they have no index in the map.
  RawEnumValue enumValue(const Node& node) {
    RawEnumValue v;
    v.line = node.line;
    // Needed because 0 is a proper value, so the pattern alone cannot tell whether <value> was
    // there.
    bool valueGiven = false;
    children(node, [&](const Node& child) {
      switch (child.tag) {
        case Tag::name: v.name = value(child); break;
        case Tag::description: v.description = value(child); break;
        case Tag::value: {
          valueGiven = true;
          v.pattern = parsePattern(value(child));
          if (v.pattern.error != NumberError::None) {
            fail(child.line, cat("<value> ", quoted(value(child)),
                                 v.pattern.error == NumberError::TooLarge
                                     ? " is too large for 64 bits"
                                     : " is not a number or a # pattern of 0, 1 and x"));
          }
          break;
        }
        case Tag::isDefault: {
          const auto b = parseBoolean(value(child));
          if (!b)
            fail(child.line, cat("<isDefault> ", quoted(value(child)), " is not true or false"));
          v.isDefault = b.value_or(false);
          break;
        }
        default: break;
      }
    });
    require(!v.name.empty(), node, "name");
    // A default entry stands for the values not listed, so it needs no value of its own.
    require(valueGiven || v.isDefault, node, "value");
    return v;
  }

  const xml::Tree& tree_;
  RawMap& map_;
  Diagnostics& diagnostics_;
  // Shared by the whole walk: set by fail, tested in children, and handed out by run.
  Failure failure_;
};

}  // namespace

// If this fails, the map holds only part of the file, while the flaws found up to then stay in
// `diagnostics`.
Failure parse(const xml::Tree& tree, RawMap& map, Diagnostics& diagnostics) {
  return Parser(tree, map, diagnostics).run();
}

}  // namespace regmap::svd
