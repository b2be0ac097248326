#include "regmap/emit_cpp.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>

#include "text.hpp"

namespace regmap {

namespace {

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

// Names that the headers the header includes define as macros (with
// glibc, libstdc++ and newlib: <cstdlib> comes with <algorithm>), and that
// GCC and Clang predefine in their GNU modes.
constexpr auto kMacros = std::to_array<std::string_view>({
    "NULL",           "offsetof",
    "SIZE_MAX",       "SIZE_WIDTH",
    "PTRDIFF_MIN",    "PTRDIFF_MAX",
    "PTRDIFF_WIDTH",  "SIG_ATOMIC_MIN",
    "SIG_ATOMIC_MAX", "SIG_ATOMIC_WIDTH",
    "WCHAR_MIN",      "WCHAR_MAX",
    "WCHAR_WIDTH",    "WINT_MIN",
    "WINT_MAX",       "WINT_WIDTH",
    "WEOF",           "EXIT_SUCCESS",
    "EXIT_FAILURE",   "RAND_MAX",
    "MB_CUR_MAX",     "BYTE_ORDER",
    "BIG_ENDIAN",     "LITTLE_ENDIAN",
    "PDP_ENDIAN",     "FD_SETSIZE",
    "NFDBITS",        "WNOHANG",
    "WUNTRACED",      "WSTOPPED",
    "WEXITED",        "WCONTINUED",
    "WNOWAIT",        "HAVE_INITFINI_ARRAY",
    "linux",          "unix",
});

// The namespaces that the header names unqualified in every scope: a
// namespace of the same name in a nearer scope would hide them.
constexpr auto kNamespaces = std::to_array<std::string_view>({"std", "cfgreg"});

// INT8_MAX, UINT_LEAST16_MAX, INTPTR_MIN, INT32_WIDTH...: <cstdint>'s limits.
bool isLimitMacro(std::string_view id) {
  if (id.starts_with('U')) id.remove_prefix(1);
  return id.starts_with("INT") &&
         (id.ends_with("_MIN") || id.ends_with("_MAX") || id.ends_with("_WIDTH"));
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Names already used in one C++ scope; a clash gets _2, _3...
class Scope {
 public:
  explicit Scope(std::initializer_list<std::string_view> reserved = {}) {
    for (const std::string_view r : reserved) used_.emplace(r);
  }
  std::string take(std::string_view name) {
    const std::string base = identifierOf(name);
    // delete_2, not delete__2: a name with "__" is the implementation's.
    const std::string_view joint = base.ends_with('_') ? "" : "_";
    std::string id = base;
    for (unsigned n = 2; used_.contains(id); ++n) id = cat(base, joint, n);
    used_.insert(id);
    return id;
  }

 private:
  std::set<std::string, std::less<>> used_;
};

// `text` as a C++ string literal's contents; an octal escape always has
// three digits, so that what follows cannot extend it.
std::string literal(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += cat('\\', static_cast<char>('0' + (byte >> 6)),
                 static_cast<char>('0' + ((byte >> 3) & 7)), static_cast<char>('0' + (byte & 7)));
    } else {
      out += c;
    }
  }
  return out;
}

// A description for a one-line comment: no backslash at its end, which
// would continue the comment onto the next line.
std::string comment(std::string_view text) {
  while (!text.empty() && (text.back() == '\\' || text.back() == ' ')) text.remove_suffix(1);
  return std::string(text);
}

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

std::string_view storageOf(unsigned size) {
  switch (size) {
    case 8: return "std::uint8_t";
    case 16: return "std::uint16_t";
    case 64: return "std::uint64_t";
    default: return "std::uint32_t";
  }
}

std::string_view accessOf(Access access) {
  switch (access) {
    case Access::ReadOnly: return "cfgreg::Access::ReadOnly";
    case Access::WriteOnly:
    case Access::WriteOnce: return "cfgreg::Access::WriteOnly";
    default: return "cfgreg::Access::ReadWrite";
  }
}

std::string_view effectOf(cfgreg::WriteEffect effect) {
  switch (effect) {
    case cfgreg::WriteEffect::Store: return "Store";
    case cfgreg::WriteEffect::OneToClear: return "OneToClear";
    case cfgreg::WriteEffect::OneToSet: return "OneToSet";
    case cfgreg::WriteEffect::OneToToggle: return "OneToToggle";
    case cfgreg::WriteEffect::ZeroToClear: return "ZeroToClear";
    case cfgreg::WriteEffect::ZeroToSet: return "ZeroToSet";
    case cfgreg::WriteEffect::ZeroToToggle: return "ZeroToToggle";
    case cfgreg::WriteEffect::Clear: return "Clear";
    case cfgreg::WriteEffect::Set: return "Set";
  }
  return "Store";
}

// An array element's name without its index: CC for CC[1].
std::string_view baseName(std::string_view name) {
  const std::size_t open = name.find('[');
  return open != std::string_view::npos && name.ends_with(']') ? name.substr(0, open) : name;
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

class Emitter {
 public:
  Emitter(const Device& device, std::string_view source) : device_{device}, source_{source} {}

  Generated run(const std::vector<std::string_view>& selected) {
    ns_ = identifierOf(device_.name());
    out_ += cat("// The registers of ", comment(device_.name()));
    if (!device_.description().empty()) out_ += cat(" (", comment(device_.description()), ')');
    out_ += cat(", generated\n// by regview --emit-cpp from ", comment(source_),
                ". Do not edit: generate it again.\n#pragma once\n\n#include <array>\n"
                "#include <cstdint>\n#include <string_view>\n\n#include <register/register.hpp>\n"
                "#include <register/register_at.hpp>\n\nnamespace ",
                ns_, " {\n");
    // forEachRegister's own name and its template parameter's, which would
    // hide a peripheral's namespace of the same name in its body.
    Scope peripherals{"forEachRegister", "Visit"};
    for (const Peripheral& p : device_.peripherals()) {
      if (!selected.empty() && std::ranges::find(selected, p.name) == selected.end()) continue;
      peripheral(p, peripherals.take(p.name));
    }
    out_ +=
        "\n// Calls visit(path, register) for each register above, in the file's order.\n"
        "template <typename Visit>\nconstexpr void forEachRegister(Visit&& visit) {\n";
    for (const auto& [path, at] : visits_)
      out_ += cat("  visit(std::string_view{\"", literal(path), "\"}, ", at, ");\n");
    out_ += cat("}\n\n}  // namespace ", ns_, '\n');
    return {std::move(out_), std::move(warnings_)};
  }

 private:
  // What makes two registers the same type.
  using Key =
      std::tuple<std::uint32_t, unsigned, Access, std::uint64_t, std::string_view, const Field*>;

  void peripheral(const Peripheral& p, const std::string& id) {
    out_ += cat('\n', titleLine(p));
    if (!p.derivedFrom.empty()) out_ += cat("// A copy of ", comment(p.derivedFrom), ".\n");
    out_ += cat("namespace ", id, " {\n\ninline constexpr std::uintptr_t baseAddress = ",
                hexLiteral(p.baseAddress, p.baseAddress > 0xFFFFFFFF ? 64 : 32), ";\n");
    std::map<std::string, Scope> scopes;  // by the namespace path inside the peripheral
    scopes.emplace("", Scope{"baseAddress"});
    std::vector<std::string> open;           // the cluster namespaces open now, by their paths
    std::vector<std::string> openIds;        // and their identifiers
    std::map<std::string, std::string> ids;  // a cluster's path to its identifier
    const auto registers = device_.registers().subspan(p.firstRegister, p.registerCount);
    for (const Register& r : registers) {
      const std::vector<std::string_view> parts = partsOf(r.path);
      // The clusters of this register: close the ones it is not in, open the rest.
      std::vector<std::string> paths;
      std::string path;
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        path = cat(path, '.', parts[i]);
        paths.push_back(path);
      }
      std::size_t keep = 0;
      while (keep < open.size() && keep < paths.size() && open[keep] == paths[keep]) ++keep;
      while (open.size() > keep) {
        out_ += cat("}  // namespace ", openIds.back(), '\n');
        open.pop_back();
        openIds.pop_back();
      }
      for (std::size_t i = keep; i < paths.size(); ++i) {
        const std::string parent = i == 0 ? "" : paths[i - 1];
        std::string& id = ids[paths[i]];
        if (id.empty()) id = scopes[parent].take(parts[i]);
        scopes.try_emplace(paths[i]);
        out_ += cat("\nnamespace ", id, " {\n");
        open.push_back(paths[i]);
        openIds.push_back(id);
      }
      const std::string scopeKey = paths.empty() ? "" : paths.back();
      std::string qualified = cat(ns_, "::", id);
      for (const std::string& o : openIds) qualified = cat(qualified, "::", o);
      reg(r, scopes[scopeKey].take(r.name), qualified);
    }
    while (!openIds.empty()) {
      out_ += cat("}  // namespace ", openIds.back(), '\n');
      openIds.pop_back();
    }
    out_ += cat("\n}  // namespace ", id, '\n');
  }

  void reg(const Register& r, const std::string& id, const std::string& enclosing) {
    const std::string qualified = cat(enclosing, "::", id);
    out_ += cat('\n', titleLine(r));
    out_ += cat("namespace ", id, " {\n");
    const Key key{r.definition, r.size, r.access, r.resetValue, baseName(r.name), r.fields.data()};
    // A repeat names its type in full: the first one's names, which its
    // using-directive brings, are found no nearer than the namespace that
    // holds both, behind any namespace Register of a peripheral, cluster or
    // register on the way.
    std::string type = "Register";
    if (const auto it = types_.find(key); it != types_.end()) {
      out_ += cat("using namespace ::", it->second, ";  // the same register\n");
      type = cat("::", it->second, "::Register");
    } else {
      types_.emplace(key, qualified);
      types(r, qualified);
    }
    out_ += cat("inline constexpr cfgreg::RegisterAt<", type, ", ",
                hexLiteral(r.address, r.address > 0xFFFFFFFF ? 64 : 32),
                "> at{};\n}  // namespace ", id, '\n');
    visits_.emplace_back(std::string(r.path), cat(qualified.substr(ns_.size() + 2), "::at"));
  }

  void types(const Register& r, const std::string& qualified) {
    // The fields in bit order; those no layout may have are left out.
    std::vector<const Field*> fields;
    for (const Field& f : r.fields) fields.push_back(&f);
    std::ranges::stable_sort(fields, {}, &Field::lsb);
    std::vector<const Field*> kept;
    std::vector<std::string> leftOut;
    for (const Field* f : fields) {
      std::string why;
      if (f->msb() >= r.size) {
        why = cat("lies past the register's ", r.size, " bits");
      } else if (!kept.empty() && f->lsb <= kept.back()->msb()) {
        why = cat("shares bits with ", kept.back()->name);
      }
      if (why.empty()) {
        kept.push_back(f);
        continue;
      }
      leftOut.push_back(
          cat(comment(f->name), " (bits ", f->lsb, " to ", f->msb(), "), which ", why));
      warnings_.push_back({f->line, cat("register ", r.path, ": field ", f->name, " (bits ", f->lsb,
                                        " to ", f->msb(), ") ", why, "; left out of its layout")});
    }
    for (const std::string& l : leftOut) out_ += cat("// Left out of the layout: ", l, ".\n");

    // A register without fields is one field of its own name.
    Field whole;
    if (kept.empty()) {
      whole.name = r.name;
      whole.width = r.size;
      kept.push_back(&whole);
    }
    Scope fieldIds;
    std::vector<std::string> names;
    std::uint64_t covered = 0;
    for (const Field* f : kept) {
      names.push_back(fieldIds.take(f->name));
      covered |= cfgreg::BitRange<std::uint64_t>{f->lsb, f->width}.mask();
    }
    const std::uint64_t all = cfgreg::BitRange<std::uint64_t>{0, r.size}.maxValue();
    out_ += cat("enum class Field : ", kept.size() > 256 ? "std::uint16_t" : "std::uint8_t", " {");
    for (std::size_t i = 0; i < names.size(); ++i) out_ += cat(i == 0 ? " " : ", ", names[i]);
    out_ += cat(
        " };\nstruct Layout {\n  using Storage = ", storageOf(r.size),
        ";\n  using Field = ::", qualified,
        "::Field;\n  static constexpr std::string_view name = \"", literal(baseName(r.name)),
        "\";\n  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::",
        covered == all ? "Complete" : "Partial",
        ";\n  static constexpr cfgreg::Access access = ", accessOf(r.access),
        ";\n  static constexpr Storage resetValue = ", hexLiteral(r.resetValue, r.size),
        ";\n  static constexpr std::array<cfgreg::FieldRow<Field>, ", kept.size(), "> rows{{\n");
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const Field& f = *kept[i];
      out_ += cat("      {.field = Field::", names[i], ", .name = \"", names[i],
                  "\", .lsb = ", f.lsb, ", .width = ", f.width, ", .line = ", i + 1,
                  f.width > 3 ? ", .radix = cfgreg::Radix::Hex" : "");
      if (f.modifiedWriteValues != cfgreg::WriteEffect::Store) {
        out_ += cat(", .onWrite = cfgreg::WriteEffect::", effectOf(f.modifiedWriteValues));
      }
      out_ += "},";
      if (!f.description.empty()) out_ += cat("  // ", comment(f.description));
      out_ += '\n';
    }
    out_ +=
        "  }};\n};\nusing Register = cfgreg::Register<Layout>;\n"
        "inline constexpr Register reset{Layout::resetValue};\n";
    Scope valueIds{"Field", "Layout", "Register", "reset", "at"};
    for (std::size_t i = 0; i < kept.size(); ++i) values(*kept[i], valueIds.take(names[i]), r.size);
  }

  // A field's enumerated values as constants of the register's storage.
  void values(const Field& f, const std::string& id, unsigned size) {
    if (f.enums.empty()) return;
    const std::uint64_t most = cfgreg::BitRange<std::uint64_t>{0, f.width}.maxValue();
    std::string body;
    Scope ids;
    std::set<std::string_view> seen;
    for (const EnumSet& set : f.enums) {
      for (const EnumValue& v : set.values) {
        if (v.isDefault || v.value > most || !seen.insert(v.name).second) continue;
        body +=
            cat("inline constexpr ", storageOf(size), ' ', ids.take(v.name), " = ", v.value, ';');
        const std::uint64_t dontCare = ~v.care & most;
        if (dontCare != 0) {
          body += cat("  // read, as are the values that differ in bits ", text::hex(dontCare));
        } else if (!v.description.empty()) {
          body += cat("  // ", comment(v.description));
        }
        body += '\n';
      }
    }
    if (body.empty()) return;
    out_ += cat("// The values of ", comment(f.name), "\nnamespace ", id, " {\n", body,
                "}  // namespace ", id, '\n');
  }

  const Device& device_;
  std::string_view source_;
  std::string ns_;
  std::string out_;
  std::vector<Generated::Warning> warnings_;
  std::map<Key, std::string> types_;  // where each register type was written
  std::vector<std::pair<std::string, std::string>> visits_;
};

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

Generated emitCpp(const Device& device, std::string_view source,
                  const std::vector<std::string_view>& peripherals) {
  return Emitter(device, source).run(peripherals);
}

}  // namespace regmap
