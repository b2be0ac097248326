#include "regmap/emit_cpp.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>

#include "cpp_text.hpp"
#include "regmap/display.hpp"
#include "text.hpp"

namespace regmap {

namespace {

using cpp_text::comment;
using cpp_text::literal;
using text::cat;

constexpr auto kKeywords = std::to_array<std::string_view>({
    "alignas",       "alignof",     "and",
    "and_eq",        "asm",         "auto",
    "bitand",        "bitor",       "bool",
    "break",         "case",        "catch",
    "char",          "char8_t",     "char16_t",
    "char32_t",      "class",       "compl",
    "concept",       "const",       "consteval",
    "constexpr",     "constinit",   "const_cast",
    "continue",      "co_await",    "co_return",
    "co_yield",      "decltype",    "default",
    "delete",        "do",          "double",
    "dynamic_cast",  "else",        "enum",
    "explicit",      "export",      "extern",
    "false",         "float",       "for",
    "friend",        "goto",        "if",
    "inline",        "int",         "long",
    "mutable",       "namespace",   "new",
    "noexcept",      "not",         "not_eq",
    "nullptr",       "operator",    "or",
    "or_eq",         "private",     "protected",
    "public",        "register",    "reinterpret_cast",
    "requires",      "return",      "short",
    "signed",        "sizeof",      "static",
    "static_assert", "static_cast", "struct",
    "switch",        "template",    "this",
    "thread_local",  "throw",       "true",
    "try",           "typedef",     "typeid",
    "typename",      "union",       "unsigned",
    "using",         "virtual",     "void",
    "volatile",      "wchar_t",     "while",
    "xor",           "xor_eq",
});

// Names that the C and C++ headers define as macros (glibc, libstdc++ and
// newlib: those a firmware file includes beside the header), and that GCC
// and Clang predefine in their GNU modes.
constexpr auto kMacros = std::to_array<std::string_view>({
    "NULL",
    "offsetof",
    "SIZE_MAX",
    "SIZE_WIDTH",
    "PTRDIFF_MIN",
    "PTRDIFF_MAX",
    "PTRDIFF_WIDTH",
    "SIG_ATOMIC_MIN",
    "SIG_ATOMIC_MAX",
    "SIG_ATOMIC_WIDTH",
    "WCHAR_MIN",
    "WCHAR_MAX",
    "WCHAR_WIDTH",
    "WINT_MIN",
    "WINT_MAX",
    "WINT_WIDTH",
    "WEOF",
    "EXIT_SUCCESS",
    "EXIT_FAILURE",
    "RAND_MAX",
    "MB_CUR_MAX",
    "BYTE_ORDER",
    "BIG_ENDIAN",
    "LITTLE_ENDIAN",
    "PDP_ENDIAN",
    "FD_SETSIZE",
    "NFDBITS",
    "WNOHANG",
    "WUNTRACED",
    "WSTOPPED",
    "WEXITED",
    "WCONTINUED",
    "WNOWAIT",
    "HAVE_INITFINI_ARRAY",
    "EOF",
    "BUFSIZ",
    "FILENAME_MAX",
    "FOPEN_MAX",
    "TMP_MAX",
    "L_tmpnam",
    "SEEK_SET",
    "SEEK_CUR",
    "SEEK_END",
    "CHAR_BIT",
    "CLOCKS_PER_SEC",
    "EDOM",
    "ERANGE",
    "EILSEQ",
    "errno",
    "assert",
    "stdin",
    "stdout",
    "stderr",
    "linux",
    "unix",
});

// The names of the C library and POSIX at global scope that have no
// lower-case letter (every other name of theirs has one).
constexpr auto kUpperCaseGlobals =
    std::to_array<std::string_view>({"FILE", "DIR", "ENTRY", "ACTION", "VISIT", "FTW"});

// The namespaces that the header names unqualified in every scope: a
// namespace of the same name in a nearer scope would hide them.
constexpr auto kNamespaces = std::to_array<std::string_view>({"std", "cfgreg"});

// What every header starts with, after its first comment.
constexpr std::string_view kPreamble =
    "#pragma once\n\n#include <cstddef>\n#include <cstdint>\n\n#include "
    "<register/register_block.hpp>\n";

// Whether `p` is among `selected`, the peripherals named, where none is all.
bool isSelected(const Peripheral& p, const std::vector<std::string_view>& selected) {
  return selected.empty() || std::ranges::find(selected, p.name) != selected.end();
}

// INT8_MAX, UINT_LEAST16_MAX, INTPTR_MIN, INT32_WIDTH...: <cstdint>'s
// limits; and INT8_C, UINT64_C, INTMAX_C, its macros of constants.
bool isLimitMacro(std::string_view id) {
  if (id.starts_with('U')) id.remove_prefix(1);
  if (!id.starts_with("INT")) return false;
  if (id.ends_with("_MIN") || id.ends_with("_MAX") || id.ends_with("_WIDTH")) return true;
  constexpr auto kConstants =
      std::to_array<std::string_view>({"INT8_C", "INT16_C", "INT32_C", "INT64_C", "INTMAX_C"});
  return std::ranges::find(kConstants, id) != kConstants.end();
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Names already used in one C++ scope; a clash gets _2, _3..., the next
// number for its name found in one step, so that many clashes of one name
// take time in proportion to their number.
class Scope {
 public:
  explicit Scope(std::initializer_list<std::string_view> reserved = {}) {
    for (const std::string_view r : reserved) used_.emplace(r);
  }
  std::string take(std::string_view name) {
    std::string id = identifierOf(name);
    if (used_.insert(id).second) return id;
    // delete_2, not delete__2: a name with "__" is the implementation's.
    const std::string_view joint = id.ends_with('_') ? "" : "_";
    unsigned& next = next_.try_emplace(id, 2).first->second;
    std::string numbered;
    do {
      numbered = cat(id, joint, next++);
    } while (!used_.insert(numbered).second);
    return numbered;
  }

 private:
  std::unordered_set<std::string> used_;
  std::unordered_map<std::string, unsigned> next_;
};

// A comment line that names an element and, where it has one, its
// description: "// UART0: The UART" or "// UART0".
template <typename Element>
std::string titleLine(const Element& e) {
  const std::string about = comment(e.description);
  return cat("// ", comment(e.name), about.empty() ? "" : ": ", about, '\n');
}

std::string hexLiteral(std::uint64_t value, unsigned bits) {  // NOLINT(*-swappable-parameters)
  std::string digits(bits / 4, '0');
  for (std::size_t i = digits.size(); i > 0; value >>= 4)
    digits[--i] = "0123456789ABCDEF"[value & 0xF];
  return cat("0x", digits);
}

// An offset or address, as short as it can be.
std::string hexOffset(std::uint64_t value) { return text::hex(value); }

std::string_view storageOf(unsigned size) {
  switch (size) {
    case 8: return "std::uint8_t";
    case 16: return "std::uint16_t";
    case 64: return "std::uint64_t";
    default: return "std::uint32_t";
  }
}

// A register's access as its layout's text gives it (cfgreg::Access).
std::string_view accessWord(Access access) {
  switch (access) {
    case Access::ReadOnly: return "ReadOnly";
    case Access::WriteOnly:
    case Access::WriteOnce: return "WriteOnly";
    default: return "ReadWrite";
  }
}

// An array element's name without its index: CC for CC[1].
std::string_view baseName(std::string_view name) {
  const std::size_t open = name.find('[');
  return open != std::string_view::npos && name.ends_with(']') ? name.substr(0, open) : name;
}

// The index of an array element named NAME[i], i in decimal without
// leading zeros; -1 for any other name.
std::int64_t indexOf(std::string_view name) {
  const std::size_t open = name.find('[');
  if (open == std::string_view::npos || !name.ends_with(']')) return -1;
  const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
  if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0')) return -1;
  std::int64_t index = 0;
  for (const char c : digits) {
    if (!isDigit(c)) return -1;
    index = index * 10 + (c - '0');
  }
  return index;
}

// The parts of a path after the peripheral: clusters, then the register.
std::vector<std::string_view> partsOf(std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t dot = 0; (dot = path.find('.')) != std::string_view::npos;) {
    path.remove_prefix(dot + 1);
    parts.push_back(path.substr(0, path.find('.')));
  }
  return parts;
}

// A preprocessor name that no other entity of any header can have: each
// part after its length, so that no separator is needed (and no "__",
// which names of the implementation have, can appear).
std::string guardOf(std::string_view device, char kind, const std::vector<std::string>& parts) {
  std::string guard = cat("CFGREG_", device.size(), device, kind);
  for (const std::string& part : parts) guard += cat(part.size(), part);
  return guard;
}

// A register, a cluster or an array of either, in a block: a peripheral or
// a cluster, whose registers and clusters sit at offsets from its base.
struct Member {
  std::string_view name;  // as the path has it: CTRL, CH[2]; an array's first element's
  std::uint64_t offset = 0;
  const Register* reg = nullptr;  // a register, or else the cluster `block`
  std::size_t block = 0;
  std::size_t count = 1;  // elements of an array, each `stride` bytes after the last
  std::uint64_t stride = 0;
  std::string_view description;  // a cluster's
};

struct Block {
  std::uint64_t base = 0;
  std::vector<Member> members;
  std::size_t type = 0;  // its BlockType
};

// A struct of registers: a peripheral's or a cluster's type.
struct BlockType {
  std::vector<std::string> where;  // namespaces inside the device's: UART0_Type, CH...
  std::size_t block = 0;           // the first block of this type
  bool peripheral = true;
  // Of each member of the block: its name in the type (its accessor and
  // its type's namespace), an array's names of elements (CH_0...), and a
  // cluster's type.
  std::vector<std::string> ids;
  std::vector<std::vector<std::string>> elementIds;
  std::vector<std::size_t> memberTypes;
  bool emitted = false;
};

BlockType typeAt(std::vector<std::string> where, std::size_t block, bool peripheral) {
  BlockType type;
  type.where = std::move(where);
  type.block = block;
  type.peripheral = peripheral;
  return type;
}

// A register type, declared once in the namespace `where`; other blocks
// name it there.
struct RegisterType {
  std::vector<std::string> where;
  const Register* reg = nullptr;
  bool emitted = false;
};

class Emitter {
 public:
  Emitter(const Device& device, std::string_view source) : device_{device}, source_{source} {
    const std::size_t slash = source_.rfind('/');
    if (slash != std::string_view::npos) source_.remove_prefix(slash + 1);
    ns_ = deviceNamespaceOf(device_.name());
    model();
  }

  Generated run(const std::vector<std::string_view>& selected) {
    out_.clear();
    warnings_.clear();
    for (BlockType& t : types_) t.emitted = false;
    for (auto& [key, t] : registerTypes_) t.emitted = false;
    out_ += cat("// The registers of ", comment(device_.name()));
    if (!device_.description().empty()) out_ += cat(" (", comment(device_.description()), ')');
    out_ += cat(", generated\n// by regview --emit-cpp from ", comment(source_),
                ". Do not edit: generate it again.\n", kPreamble);
    const auto peripherals = device_.peripherals();
    for (std::size_t p = 0; p < peripherals.size(); ++p) {
      if (!isSelected(peripherals[p], selected)) continue;
      blockType(blocks_[roots_[p]].type);
      instance(p);
    }
    if (selected.empty()) out_ += everyRegister();
    return {std::move(out_), std::move(warnings_)};
  }

  // forEachRegister(visit) of the whole device, once for all its headers.
  [[nodiscard]] std::string everyRegister() const {
    const std::string guard = guardOf(ns_, 'D', {});
    std::string out = cat("\n#ifndef ", guard, "\n#define ", guard, "\nnamespace ", ns_,
                          " {\n\n// Calls visit(path, register) for every register of the device, "
                          "in the\n// file's order, with the path that regview uses and the "
                          "register as a\n// cfgreg::RegisterRef.\ntemplate <typename Visit_>\n"
                          "void forEachRegister(Visit_&& visit_) {\n");
    for (const std::string& id : instanceIds_) out += cat("  forEachRegister(", id, ", visit_);\n");
    return cat(out, "}\n\n}  // namespace ", ns_, "\n#endif\n");
  }

  // The name of peripheral `p` in the device's namespace.
  [[nodiscard]] const std::string& instanceId(std::size_t p) const { return instanceIds_[p]; }
  [[nodiscard]] const std::string& deviceNamespace() const { return ns_; }

 private:
  // The blocks of every peripheral, their types and the registers' types,
  // worked out for the whole device whatever is generated, so that headers
  // generated for different peripherals agree on every name.
  void model() {
    Scope device{"forEachRegister", ns_};
    for (const Peripheral& p : device_.peripherals()) instanceIds_.push_back(device.take(p.name));
    std::unordered_map<std::string_view, const Cluster*> clusters;
    for (const Cluster& c : device_.clusters()) clusters.emplace(c.path, &c);
    for (const Peripheral& p : device_.peripherals()) blocksOf(p, clusters);
    // Keys from the innermost blocks out: a cluster's block comes after its parent's.
    keys_.resize(blocks_.size());
    for (std::size_t b = blocks_.size(); b > 0; --b) {
      groupArrays(blocks_[b - 1]);
      keys_[b - 1] = blockKey(blocks_[b - 1]);
    }
    nameTypes(device);
  }

  // The block of peripheral `p`, and those of its clusters, by their
  // paths, each member in the file's order.
  void blocksOf(const Peripheral& p,
                const std::unordered_map<std::string_view, const Cluster*>& clusterOf) {
    roots_.push_back(blocks_.size());
    blocks_.push_back({p.baseAddress, {}, 0});
    std::unordered_map<std::string_view, std::size_t> blockOf;
    for (const Register& r : device_.registers().subspan(p.firstRegister, p.registerCount)) {
      std::size_t block = roots_.back();
      const std::vector<std::string_view> parts = partsOf(r.path);
      std::size_t length = r.path.find('.');  // of the path up to this part: the peripheral's
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        length += 1 + parts[i].size();
        const std::string_view path = r.path.substr(0, length);
        const auto [at, made] = blockOf.try_emplace(path, blocks_.size());
        if (made) {
          const auto cluster = clusterOf.find(path);
          const bool known = cluster != clusterOf.end();
          const std::uint64_t base = known ? cluster->second->address : blocks_[block].base;
          blocks_.push_back({base, {}, 0});
          Member m;
          m.name = parts[i];
          m.offset = base - blocks_[block].base;
          m.block = at->second;
          if (known) m.description = cluster->second->description;
          blocks_[block].members.push_back(m);
        }
        block = at->second;
      }
      Member m;
      m.name = parts.empty() ? r.name : parts.back();
      m.offset = r.address - blocks_[block].base;
      m.reg = &r;
      blocks_[block].members.push_back(m);
    }
  }

  // Types in the file's order, each named after the first block of it.
  void nameTypes(Scope& device) {
    const auto peripherals = device_.peripherals();
    std::unordered_map<std::string, std::size_t> typeOfKey;
    for (std::size_t p = 0; p < peripherals.size(); ++p) {
      const std::size_t root = roots_[p];
      const auto [at, made] = typeOfKey.try_emplace(cat('P', keys_[root]), types_.size());
      blocks_[root].type = at->second;
      if (made) {
        // UART0_Type; class_Type, not class__Type: a name with "__" is the implementation's.
        const std::string& id = instanceIds_[p];
        types_.push_back(
            typeAt({device.take(cat(id, id.ends_with('_') ? "Type" : "_Type"))}, root, true));
        declareMembers(at->second, typeOfKey);
      }
    }
    // Instances of one type at one address after the first.
    std::set<std::pair<std::size_t, std::uint64_t>> placed;
    for (std::size_t p = 0; p < peripherals.size(); ++p) {
      twins_.push_back(!placed.emplace(blocks_[roots_[p]].type, peripherals[p].baseAddress).second);
    }
  }

  // Runs of members named NAME[0], NAME[1]... of one type, evenly spaced,
  // become one array member.
  void groupArrays(Block& block) {
    std::vector<Member> grouped;
    const std::vector<Member>& members = block.members;
    for (std::size_t i = 0; i < members.size();) {
      std::size_t end = i + 1;
      if (indexOf(members[i].name) == 0) {
        const std::string_view stem = baseName(members[i].name);
        while (end < members.size() && baseName(members[end].name) == stem &&
               indexOf(members[end].name) == static_cast<std::int64_t>(end - i) &&
               sameType(members[i], members[end]) &&
               members[end].offset - members[end - 1].offset ==
                   members[i + 1].offset - members[i].offset &&
               members[i + 1].offset != members[i].offset) {
          ++end;
        }
      }
      Member m = members[i];
      if (end - i > 1) {
        m.count = end - i;
        m.stride = members[i + 1].offset - members[i].offset;
      }
      grouped.push_back(m);
      i = end;
    }
    block.members = std::move(grouped);
  }

  bool sameType(const Member& a, const Member& b) {
    if ((a.reg == nullptr) != (b.reg == nullptr)) return false;
    if (a.reg != nullptr) return registerKey(*a.reg) == registerKey(*b.reg);
    return keys_[a.block] == keys_[b.block];
  }

  // What makes two registers one type: the text of their declarations
  // without comments, as a number.
  std::size_t registerKey(const Register& r) {
    const auto known = keyOfRegister_.find(&r);
    if (known != keyOfRegister_.end()) return known->second;
    std::vector<Generated::Warning> ignored;
    const std::string text = registerText(r, false, ignored);
    const std::size_t key = registerKeys_.try_emplace(text, registerKeys_.size()).first->second;
    keyOfRegister_.emplace(&r, key);
    return key;
  }

  // What makes two blocks one type: their members' names, offsets, arrays
  // and types.
  std::string blockKey(const Block& block) {
    std::string key;
    for (const Member& m : block.members) {
      key += cat(m.name, '@', m.offset, '*', m.count, '+', m.stride);
      key += m.reg != nullptr ? cat(" r", registerKey(*m.reg)) : cat(" b", blockKeyId(m.block));
      key += ';';
    }
    return key;
  }
  std::size_t blockKeyId(std::size_t block) {
    return blockKeys_.try_emplace(keys_[block], blockKeys_.size()).first->second;
  }

  // Names the members of type `t` and finds where each member's type is
  // declared: the first block that has it, in the file's order.
  void declareMembers(std::size_t t, std::unordered_map<std::string, std::size_t>& typeOfKey) {
    const Block& block = blocks_[types_[t].block];
    Scope ids{"Peripheral", "Cluster", "Block", "base"};
    std::vector<std::string> memberIds;
    std::vector<std::vector<std::string>> elementIds;
    for (const Member& m : block.members) {
      memberIds.push_back(ids.take(m.count > 1 ? baseName(m.name) : m.name));
      std::vector<std::string> elements;
      if (m.count > 1) {
        const std::string_view stem = baseName(m.name);
        for (std::size_t k = 0; k < m.count; ++k) elements.push_back(ids.take(cat(stem, '_', k)));
      }
      elementIds.push_back(std::move(elements));
    }
    types_[t].ids = memberIds;
    types_[t].elementIds = std::move(elementIds);
    types_[t].memberTypes.assign(block.members.size(), 0);
    for (std::size_t i = 0; i < block.members.size(); ++i) {
      const Member& m = block.members[i];
      std::vector<std::string> where = types_[t].where;
      where.push_back(memberIds[i]);
      if (m.reg != nullptr) {
        registerTypes_.try_emplace(registerKey(*m.reg), RegisterType{where, m.reg, false});
        continue;
      }
      const auto [at, made] = typeOfKey.try_emplace(cat('C', keys_[m.block]), types_.size());
      types_[t].memberTypes[i] = at->second;
      if (made) {
        types_.push_back(typeAt(where, m.block, false));
        declareMembers(at->second, typeOfKey);
      }
    }
  }

  // `where` as a name from the global namespace.
  [[nodiscard]] std::string qualified(const std::vector<std::string>& where) const {
    return cat("::", nested(where));
  }
  // DEVICE::TYPE::...: the namespaces of `where`, opened and closed.
  [[nodiscard]] std::string nested(const std::vector<std::string>& where) const {
    std::string name = ns_;
    for (const std::string& w : where) name += cat("::", w);
    return name;
  }
  void open(const std::vector<std::string>& where) {
    out_ += cat("\nnamespace ", nested(where), " {\n");
  }
  void close(const std::vector<std::string>& where) {
    out_ += cat("}  // namespace ", nested(where), '\n');
  }

  // Declares the types that type `t` names from elsewhere, then the type.
  void blockType(std::size_t t) {
    if (types_[t].emitted) return;
    foreign(t, types_[t].where);
    open(types_[t].where);
    body(t);
    close(types_[t].where);
  }

  // The register and cluster types that type `t` and its clusters name
  // from outside `home`, declared where they belong.
  void foreign(std::size_t t, const std::vector<std::string>& home) {
    const Block& block = blocks_[types_[t].block];
    for (std::size_t i = 0; i < block.members.size(); ++i) {
      const Member& m = block.members[i];
      if (m.reg != nullptr) {
        RegisterType& type = registerTypes_.at(registerKey(*m.reg));
        if (!within(type.where, home) && !type.emitted) {
          std::vector<std::string> outer = type.where;
          outer.pop_back();
          open(outer);
          registerType(type);
          close(outer);
        }
      } else {
        const std::size_t inner = types_[t].memberTypes[i];
        if (within(types_[inner].where, home)) {
          foreign(inner, home);
        } else {
          blockType(inner);
        }
      }
    }
  }
  static bool within(const std::vector<std::string>& where, const std::vector<std::string>& home) {
    return where.size() > home.size() && std::equal(home.begin(), home.end(), where.begin());
  }

  // The inside of type `t`'s namespace: its members' types, then its struct.
  void body(std::size_t t) {
    BlockType& type = types_[t];
    type.emitted = true;
    const Block& block = blocks_[type.block];
    for (std::size_t i = 0; i < block.members.size(); ++i) {
      const Member& m = block.members[i];
      std::vector<std::string> mine = type.where;
      mine.push_back(type.ids[i]);
      if (m.reg != nullptr) {
        RegisterType& reg = registerTypes_.at(registerKey(*m.reg));
        if (reg.where == mine) {
          registerType(reg);
        } else {
          out_ += cat("namespace ", type.ids[i], " = ", qualified(reg.where), ";\n");
        }
        continue;
      }
      const std::size_t inner = type.memberTypes[i];
      if (types_[inner].where == mine) {
        if (types_[inner].emitted) continue;
        out_ += cat('\n', titleOf(m), "namespace ", type.ids[i], " {\n");
        body(inner);
        out_ += cat("}  // namespace ", type.ids[i], '\n');
      } else {
        out_ += cat("namespace ", type.ids[i], " = ", qualified(types_[inner].where), ";\n");
      }
    }
    structOf(t);
  }

  // The title line of a cluster member.
  static std::string titleOf(const Member& m) {
    const std::string about = comment(m.description);
    return cat("// ", comment(baseName(m.name)), about.empty() ? "" : ": ", about, '\n');
  }

  // The struct of type `t`: an accessor for each member.
  void structOf(std::size_t t) {
    const BlockType& type = types_[t];
    const Block& block = blocks_[type.block];
    const std::string guard = guardOf(ns_, 'S', type.where);
    const std::string_view name = type.peripheral ? "Peripheral" : "Cluster";
    out_ += cat("#ifndef ", guard, "\n#define ", guard, "\n// The ",
                type.peripheral ? "peripheral's" : "cluster's",
                " registers at a base address.\nstruct ", name,
                " : cfgreg::Block {\n  using Block::Block;\n  [[nodiscard]] constexpr const ", name,
                "* operator->() const noexcept { return this; }\n");
    for (std::size_t i = 0; i < block.members.size(); ++i) {
      const Member& m = block.members[i];
      const std::string& id = type.ids[i];
      const bool isRegister = m.reg != nullptr;
      const std::string param =
          isRegister ? cat("class R_ = ", id, "::Register") : cat("class C_ = ", id, "::Cluster");
      const std::string_view result = isRegister ? "auto" : "C_";
      const std::string_view get = isRegister ? "at_<R_, " : "in_<C_, ";
      const std::string lead =
          cat("  template <", param, ">\n  [[nodiscard, gnu::always_inline]] ", result, ' ');
      if (m.count == 1) {
        out_ += cat(lead, id, "() const noexcept { return ", get, hexOffset(m.offset), ">(); }\n");
        continue;
      }
      out_ += cat(lead, id, "(std::size_t n_) const noexcept {\n    return ", get,
                  hexOffset(m.offset), ", ", m.count, ", ", hexOffset(m.stride), ">(n_);\n  }\n");
      out_ +=
          cat("  template <std::size_t I_, ", param, ">\n  [[nodiscard, gnu::always_inline]] ",
              result, ' ', id, "() const noexcept {\n    static_assert(I_ < ", m.count, ", \"", id,
              "<I>(): the index is past the end of the array of ", m.count, "\");\n    return ",
              get, hexOffset(m.offset), " + ", hexOffset(m.stride), " * I_>();\n  }\n");
      for (std::size_t k = 0; k < m.count; ++k) {
        out_ += cat(lead, type.elementIds[i][k], "() const noexcept { return ", get,
                    hexOffset(m.offset + k * m.stride), ">(); }\n");
      }
    }
    out_ += cat(visitsOf(t), "};\n#endif\n");
  }

  void registerType(RegisterType& type) {
    if (type.emitted) return;
    type.emitted = true;
    const std::string guard = guardOf(ns_, 'R', type.where);
    const std::string about = comment(type.reg->description);
    out_ += cat("\n// ", comment(baseName(type.reg->name)), about.empty() ? "" : ": ", about,
                "\n#ifndef ", guard, "\n#define ", guard, "\nnamespace ", type.where.back(), " {\n",
                registerText(*type.reg, true, warnings_), "}  // namespace ", type.where.back(),
                "\n#endif\n");
  }

  // The declarations of a register's type: its fields, layout, Register
  // and values, what it leaves out and the warnings of it; with the file's
  // descriptions, or without, as the register type's key (so that
  // registers that leave out different fields have types of their own).
  static std::string registerText(const Register& r, bool comments,
                                  std::vector<Generated::Warning>& warnings) {
    std::string out;
    std::vector<const Field*> kept = keptFields(r, out, warnings);
    // A register without fields is one field of its own name.
    Field whole;
    if (kept.empty()) {
      whole.name = baseName(r.name);
      whole.width = r.size;
      kept.push_back(&whole);
    }
    Scope fieldIds;
    // The types of values stand beside the register's own names, and apart
    // from the names of a layout's members (which a layout of one's own has).
    Scope valueIds{"Field",    "LayoutOf", "Layout",     "Register", "Storage", "name",
                   "coverage", "access",   "resetValue", "Values",   "rows"};
    std::vector<Named> fields;
    fields.reserve(kept.size());
    for (const Field* f : kept) fields.push_back({f, fieldIds.take(f->name), "void"});
    out += cat("enum class Field : ", kept.size() > 256 ? "std::uint16_t" : "std::uint8_t", " {");
    for (std::size_t i = 0; i < fields.size(); ++i) out += cat(i == 0 ? " " : ", ", fields[i].id);
    out += " };\n";
    // The fields' types of values, each named in the layout by its field's place.
    for (Named& f : fields) {
      const std::string id = valueIds.take(f.id);
      const std::string text = values(r, *f.field, id, comments, warnings);
      out += text;
      if (!text.empty()) f.values = id;
    }
    return out + layoutText(r, fields, comments);
  }

  // A field of a layout, its name there and its type of values (void if none).
  struct Named {
    const Field* field = nullptr;
    std::string id;
    std::string values;
  };

  // The fields of `r` in bit order, but those that no layout may have,
  // which are said in `out` and warned of.
  static std::vector<const Field*> keptFields(const Register& r, std::string& out,
                                              std::vector<Generated::Warning>& warnings) {
    std::vector<const Field*> fields;
    for (const Field& f : r.fields) fields.push_back(&f);
    std::ranges::stable_sort(fields, {}, &Field::lsb);
    std::vector<const Field*> kept;
    for (const Field* f : fields) {
      std::string why;
      if (f->msb() >= r.size) {
        why = cat("lies past the register's ", r.size, " bits");
      } else if (!kept.empty() && f->lsb <= kept.back()->msb()) {
        why = cat("shares bits with ", displayed(kept.back()->name));
      }
      if (why.empty()) {
        kept.push_back(f);
      } else {
        out += cat("// Left out of the layout: ", comment(f->name), " (bits ", f->lsb, " to ",
                   f->msb(), "), which ", comment(why), ".\n");
        warnings.push_back(
            {f->line, cat("register ", displayed(r.path), ": field ", displayed(f->name), " (bits ",
                          f->lsb, " to ", f->msb(), ") ", why, "; left out of its layout")});
      }
    }
    return kept;
  }

  // The layout of `r` for the register library, and its Register type: its
  // name and table as one text, and an alias of cfgreg::TextLayout over it.
  static std::string layoutText(const Register& r, const std::vector<Named>& fields,
                                bool comments) {
    std::uint64_t covered = 0;
    std::size_t typed = 0;  // the fields up to the last with values
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Field& f = *fields[i].field;
      covered |= cfgreg::BitRange<std::uint64_t>{f.lsb, f.width}.mask();
      if (fields[i].values != "void") typed = i + 1;
    }
    const std::uint64_t all = cfgreg::BitRange<std::uint64_t>{0, r.size}.maxValue();
    std::string out =
        cat("// The register's name; its bits, coverage, access and reset value; then a\n"
            "// field a line from bit 0 up: name, lowest bit, width[, write effect]\n"
            "inline constexpr char rows[] =  // NOLINT(*-avoid-c-arrays): a template argument\n"
            "    \"",
            literal(baseName(r.name)), "\\0\"\n    \"", r.size, ' ',
            covered == all ? "Complete" : "Partial", ' ', accessWord(r.access), ' ',
            hexLiteral(r.resetValue, r.size), "\\n\"\n");
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Field& f = *fields[i].field;
      out += cat("    \"", fields[i].id, ' ', f.lsb, ' ', f.width);
      if (f.modifiedWriteValues != cfgreg::WriteEffect::Store) {
        out += cat(' ', writeEffectName(f.modifiedWriteValues));
      }
      out += cat("\\n\"", i + 1 == fields.size() ? ";" : "");
      if (comments && !f.description.empty()) out += cat("  // ", comment(f.description));
      out += '\n';
    }
    out += "using Layout = cfgreg::TextLayout<Field, rows";
    if (typed != 0) {
      out += ", cfgreg::ValueTypes<Field";
      for (std::size_t i = 0; i < typed; ++i) out += cat(", ", fields[i].values);
      out += '>';
    }
    return out + ">;\nusing Register = cfgreg::Register<Layout>;\n";
  }

  // A field's enumerated values as an enumeration of the register's
  // storage, which the layout names in its Values: the field's type of
  // values. Nothing if it has none.
  static std::string values(const Register& r, const Field& f, const std::string& id, bool comments,
                            std::vector<Generated::Warning>& warnings) {
    std::string body;
    Scope ids;
    std::set<std::string_view> seen;
    for (const EnumSet& set : f.enums) {
      for (const EnumValue& v : set.values) {
        if (seen.insert(v.name).second) body += valueLine(r, f, v, ids, comments, warnings);
      }
    }
    if (body.empty()) return {};
    return cat(comments ? cat("// The values of ", comment(f.name), '\n') : "", "enum class ", id,
               " : ", storageOf(r.size), " {\n", body, "};\n");
  }

  // One value of field `f` as an enumerator; a default value, which names
  // every value no other does, and one wider than the field as comments.
  static std::string valueLine(const Register& r, const Field& f, const EnumValue& v, Scope& ids,
                               bool comments, std::vector<Generated::Warning>& warnings) {
    const std::uint64_t most = cfgreg::BitRange<std::uint64_t>{0, f.width}.maxValue();
    if (v.isDefault) {
      const bool described = comments && !v.description.empty();
      return cat("  // ", comment(v.name), ": every value that no other name names",
                 described ? "; " : "", described ? comment(v.description) : "", '\n');
    }
    if (v.value > most) {
      warnings.push_back(
          {f.line, cat("register ", displayed(r.path), ": field ", displayed(f.name), ": value ",
                       displayed(v.name), " = ", v.value, " is wider than the field's ", f.width,
                       " bits; left out of its values")});
      return cat("  // Left out: ", comment(v.name), " = ", v.value,
                 ", which is wider than the field's ", f.width, " bits\n");
    }
    // A decimal past INT64_MAX is unsigned only with a suffix (else a warning).
    const bool unsignedOnly =
        v.value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::string line = cat("  ", ids.take(v.name), " = ", v.value, unsignedOnly ? "U," : ",");
    const std::uint64_t dontCare = ~v.care & most;
    if (dontCare != 0) {
      line += cat("  // read, as are the values that differ in bits ", text::hex(dontCare));
    } else if (comments && !v.description.empty()) {
      line += cat("  // ", comment(v.description));
    }
    return line + '\n';
  }

  // Peripheral `p`: its constant at its base address, and the visits of
  // its registers for forEachRegister().
  void instance(std::size_t p) {
    const Peripheral& peripheral = device_.peripherals()[p];
    const std::string& id = instanceIds_[p];
    const std::string guard = guardOf(ns_, 'I', {id});
    out_ += cat("\n#ifndef ", guard, "\n#define ", guard, "\nnamespace ", ns_, " {\n\n",
                titleLine(peripheral));
    if (!peripheral.derivedFrom.empty()) {
      out_ += cat("// A copy of ", comment(peripheral.derivedFrom), ".\n");
    }
    const BlockType& type = types_[blocks_[roots_[p]].type];
    // Peripherals of one type at one address (alternates) are told apart
    // by their place in the file.
    const bool twin = twins_[p];
    out_ +=
        cat("inline constexpr cfgreg::At<", qualified(type.where), "::Peripheral, ",
            hexLiteral(peripheral.baseAddress, peripheral.baseAddress > 0xFFFFFFFF ? 64 : 32),
            twin ? cat(", ", p) : "", "> ", id,
            "{};\n// Calls visit(path, register) for each register of ", id,
            ", in the file's order.\ntemplate <typename Visit_>\nvoid forEachRegister(decltype(",
            id, ") instance_, Visit_&& visit_) {\n  cfgreg::Path<",
            longestPath(blocks_[roots_[p]].type) + literal(peripheral.name).size(), "> path_{\"",
            literal(peripheral.name),
            "\"};\n  instance_->forEachRegister_(visit_, path_);\n}\n\n"
            "}  // namespace ",
            ns_, "\n#endif\n");
  }

  // The longest path of a register of a block of type `t`, from its name on.
  std::size_t longestPath(std::size_t t) const {
    const BlockType& type = types_[t];
    const std::vector<Member>& members = blocks_[type.block].members;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const Member& m = members[i];
      // ".NAME", or ".NAME[i]" with up to 20 digits for an element of an array.
      const std::size_t own =
          1 + (m.count > 1 ? literal(baseName(m.name)).size() + 22 : literal(m.name).size());
      const std::size_t inner = m.reg != nullptr ? 0 : longestPath(type.memberTypes[i]);
      longest = std::max(longest, own + inner);
    }
    return longest;
  }

  // The member of type `t`'s struct that visits its registers, their paths
  // after `path_`.
  [[nodiscard]] std::string visitsOf(std::size_t t) const {
    const BlockType& type = types_[t];
    const std::vector<Member>& members = blocks_[type.block].members;
    std::string out =
        "  // Calls visit_(path, register) for each register, in the file's order, its\n"
        "  // path after path_'s.\n  template <typename Visit_, typename Path_>\n";
    // A peripheral without registers uses neither (which -Wunused would say).
    if (members.empty()) {
      return out + "  void forEachRegister_(Visit_& /*visit_*/, Path_& /*path_*/) const {}\n";
    }
    out +=
        "  void forEachRegister_(Visit_& visit_, Path_& path_) const {\n"
        "    const auto& self_ = cfgreg::dependent<Visit_>(*this);\n";
    for (std::size_t i = 0; i < members.size(); ++i) {
      const Member& m = members[i];
      for (std::size_t k = 0; k < m.count; ++k) {
        const std::string& element = m.count == 1 ? type.ids[i] : type.elementIds[i][k];
        const std::string name =
            m.count == 1 ? cat('.', m.name) : cat('.', baseName(m.name), '[', k, ']');
        out += m.reg != nullptr ? cat("    path_.visit(visit_, \"", literal(name), "\", self_.",
                                      element, "());\n")
                                : cat("    path_.visitIn(visit_, \"", literal(name), "\", self_.",
                                      element, "());\n");
      }
    }
    return out + "  }\n";
  }

  const Device& device_;
  std::string_view source_;
  std::string ns_;
  std::string out_;
  std::vector<Generated::Warning> warnings_;

  std::vector<Block> blocks_;
  std::vector<std::size_t> roots_;  // each peripheral's block
  std::vector<std::string> keys_;   // each block's key
  std::vector<std::string> instanceIds_;
  std::vector<bool> twins_;  // each peripheral's: another of its type at its address comes first
  std::vector<BlockType> types_;
  std::unordered_map<std::string, std::size_t> registerKeys_;
  std::unordered_map<std::string, std::size_t> blockKeys_;
  std::unordered_map<const Register*, std::size_t> keyOfRegister_;
  std::map<std::size_t, RegisterType> registerTypes_;  // by register key
};

bool hasUpperCase(std::string_view id) {
  return std::ranges::any_of(id, [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

std::string identifierOf(std::string_view name) {
  std::string id;
  for (const char c : name) {
    const char kept = isLetter(c) || isDigit(c) ? c : '_';
    if (kept == '_' && (id.empty() || id.back() == '_')) continue;
    id += kept;
  }
  while (!id.empty() && id.back() == '_') id.pop_back();
  if (id.empty()) return "unnamed";
  if (isDigit(id.front())) id.insert(id.begin(), '_');
  if (std::ranges::find(kKeywords, id) != kKeywords.end() ||
      std::ranges::find(kMacros, id) != kMacros.end() || isLimitMacro(id) ||
      std::ranges::find(kNamespaces, id) != kNamespaces.end()) {
    id += '_';
  }
  return id;
}

std::string deviceNamespaceOf(std::string_view name) {
  std::string id = identifierOf(name);
  if (!id.ends_with('_') &&
      (!hasUpperCase(id) || std::ranges::find(kUpperCaseGlobals, id) != kUpperCaseGlobals.end())) {
    id += '_';
  }
  return id;
}

Generated emitCpp(const Device& device, std::string_view source,
                  const std::vector<std::string_view>& peripherals) {
  return Emitter(device, source).run(peripherals);
}

GeneratedFiles emitCppFiles(const Device& device, std::string_view source,
                            const std::vector<std::string_view>& peripherals) {
  GeneratedFiles out;
  Emitter emitter(device, source);
  std::string all = cat("// The registers of ", comment(device.name()),
                        ": the header of each peripheral.\n", kPreamble, '\n');
  const auto list = device.peripherals();
  for (std::size_t p = 0; p < list.size(); ++p) {
    if (!isSelected(list[p], peripherals)) continue;
    Generated one = emitter.run({list[p].name});
    const std::string file = cat(emitter.instanceId(p), ".hpp");
    all += cat("#include \"", file, "\"\n");
    out.files.push_back({file, std::move(one.header)});
    for (Generated::Warning& w : one.warnings) out.warnings.push_back(std::move(w));
  }
  if (peripherals.empty()) all += emitter.everyRegister();
  out.files.push_back({cat(emitter.deviceNamespace(), ".hpp"), std::move(all)});
  return out;
}

}  // namespace regmap
