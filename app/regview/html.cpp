#include "html.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "map_views.hpp"
#include "page_assets.hpp"
#include "regmap/diagram.hpp"
#include "regmap/display.hpp"
#include "regmap/markup.hpp"
#include "regmap/report.hpp"
#include "sha256.hpp"

namespace regview {

namespace {

using regmap::markup::append;

// The pieces in which the page is written: a buffer's worth, or a little more.
constexpr std::size_t kPiece = std::size_t{1} << 16;

constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

void appendNumber(std::string& out, std::uint64_t n) {
  std::array<char, 24> digits{};
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
  out.append(digits.data(), end);
}

// Appends ` NAME="DIGITS"`: upper-case hex digits, as few as the value
// needs, for the script, which reads them back. Nothing in them to escape.
void appendDigits(std::string& out, std::string_view name, std::uint64_t n) {
  std::array<char, 16> digits{};
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), n, 16).ptr;
  for (char& c : std::span(digits.data(), end)) c = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
  out += ' ';
  out += name;
  out += "=\"";
  out.append(digits.data(), end);
  out += '"';
}

using regmap::appendHex;
using regmap::markup::appendAttribute;

void appendAddress(std::string& out, std::uint64_t address) {
  appendHex(out, address, address > 0xFFFFFFFF ? 16 : 8);
}

// Appends ` href="#PATH"` for a link: every byte but letters, digits and
// -._~[] as %XX, so that the fragment reads back whole, '=' and '%' in a
// path too, and nothing is left to escape.
void appendHref(std::string& out, std::string_view path) {
  static constexpr std::string_view hex = "0123456789ABCDEF";
  out += " href=\"#";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') ||
                       std::string_view("-._~[]").find(c) != std::string_view::npos;
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    }
  }
  out += '"';
}

// What a register's drawing and table show besides its path and address:
// registers with the same key share a template.
struct ShapeKey {
  std::uint32_t definition = 0;
  unsigned size = 0;
  regmap::Access access{};
  std::uint64_t reset = 0;
  std::uint64_t resetMask = 0;
  const regmap::Field* fields = nullptr;

  bool operator==(const ShapeKey&) const = default;
};

struct ShapeHash {
  std::size_t operator()(const ShapeKey& k) const noexcept {
    std::size_t h = std::hash<const void*>{}(k.fields);
    for (const std::uint64_t part :
         {std::uint64_t{k.definition}, std::uint64_t{k.size},
          std::uint64_t{static_cast<unsigned>(k.access)}, k.reset, k.resetMask}) {
      h = (h ^ std::hash<std::uint64_t>{}(part)) * 0x100000001B3;
    }
    return h;
  }
};

class Page {
 public:
  Page(const regmap::Device& device, std::string_view source,
       std::span<const std::string_view> peripherals)
      : device_{device}, source_{source} {
    for (const regmap::Peripheral& p : device.peripherals()) {
      if (peripherals.empty() || std::ranges::find(peripherals, p.name) != peripherals.end()) {
        peripherals_.push_back(&p);
      }
    }
  }

  // Writes the page a piece at a time, each piece to `write`.
  void write(const PageWriter& write) {
    shapes();
    std::string out;
    out.reserve(kPiece + (std::size_t{1} << 14));
    const auto piece = [&out, &write](bool last = false) {
      if (out.size() < kPiece && !last) return;
      write(out);
      out.clear();
    };
    head(out);
    list(out, piece);
    // What every register's view has: the value box and the table's head.
    out +=
        "<template id=\"box\"><p class=\"in\"><label>Value <input spellcheck=\"false\" "
        "autocomplete=\"off\"></label><output></output></p></template>\n"
        "<template id=\"head\"><table><thead><tr><th>Field</th><th>Bits</th><th>Access</th>"
        "<th>Value</th><th>Named</th><th>Set to</th><th>Description</th></tr></thead></table>"
        "</template>\n";
    // The first register's template, then the script, which shows it while
    // the browser reads the others.
    if (!shapes_.empty()) shape(out, 0);
    out += "<script>";
    out += assets::pageScript;
    out += "</script>\n";
    for (std::size_t s = 1; s < shapes_.size(); ++s) {
      shape(out, s);
      piece();
    }
    out += "</body>\n</html>\n";
    piece(true);
  }

 private:
  struct Shape {
    const regmap::Register* first = nullptr;
    std::size_t pathRoom = 0;
  };

  [[nodiscard]] std::span<const regmap::Register> registersOf(const regmap::Peripheral& p) const {
    return device_.registers().subspan(p.firstRegister, p.registerCount);
  }

  // Each register's shape, in the order of their first registers.
  void shapes() {
    std::unordered_map<ShapeKey, std::size_t, ShapeHash> known;
    for (const regmap::Peripheral* p : peripherals_) {
      for (const regmap::Register& r : registersOf(*p)) {
        const ShapeKey key{r.definition, r.size,      r.access,
                           r.resetValue, r.resetMask, r.fields.data()};
        const auto [it, added] = known.try_emplace(key, shapes_.size());
        if (added) shapes_.push_back({&r});
        shapeOf_.push_back(it->second);
        // As wide as it shows, at most: a character takes at most its bytes.
        const std::size_t shown =
            regmap::displaysAsIs(r.path) ? r.path.size() : regmap::displayed(r.path).size();
        Shape& shape = shapes_[it->second];
        shape.pathRoom = std::max(shape.pathRoom, shown);
      }
    }
  }

  void head(std::string& out) const {
    const std::string style = pageStyle();
    out += R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; script-src 'sha256-)";
    out += base64(sha256(assets::pageScript));
    out += "'; style-src 'sha256-";
    out += base64(sha256(style));
    out += R"('; base-uri 'none'; form-action 'none'; require-trusted-types-for 'script'">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";
    append(out, device_.name());
    out += " registers</title>\n<style>";
    out += style;
    out += "</style>\n</head>\n<body>\n<header><h1>";
    append(out, device_.name());
    out += "</h1><p>";
    if (!device_.description().empty()) {
      append(out, device_.description());
      out += " \u00B7 ";
    }
    out += "registers from ";
    append(out, source_);
    out += "</p></header>\n";
  }

  template <typename Piece>
  void list(std::string& out, Piece piece) const {
    out +=
        "<div id=\"app\">\n<nav><input id=\"q\" type=\"search\" placeholder=\"Path, address "
        "or field\" aria-label=\"Search the registers\" autocomplete=\"off\" "
        "spellcheck=\"false\">\n<p id=\"count\">";
    appendNumber(out, shapeOf_.size());
    out += shapeOf_.size() == 1 ? " register" : " registers";
    out += "</p>\n<div id=\"list\">\n";
    std::size_t index = 0;
    for (const regmap::Peripheral* p : peripherals_) {
      out += "<details><summary";
      if (!p->description.empty()) appendAttribute(out, "title", p->description);
      out += '>';
      append(out, p->name);
      out += " <span>";
      appendAddress(out, p->baseAddress);
      out += "</span></summary>\n";
      for (const regmap::Register& r : registersOf(*p)) {
        out += "<a";
        appendHref(out, r.path);
        appendAttribute(out, "data-s", shapeOf_[index++]);
        out += R"( data-a=")";
        appendAddress(out, r.address);
        out += R"(">)";
        // The path within the peripheral, which the summary names.
        std::string_view shown = r.path;
        if (shown.starts_with(p->name) && shown.size() > p->name.size() &&
            shown[p->name.size()] == '.') {
          shown.remove_prefix(p->name.size() + 1);
        }
        append(out, shown);
        out += "</a>\n";
        piece();
      }
      out += "</details>\n";
    }
    out += "</div>\n</nav>\n<main id=\"view\"></main>\n</div>\n";
  }

  // A shape's template: the facts of its registers, the value box, the
  // drawing and the table of fields.
  void shape(std::string& out, std::size_t index) const {
    const regmap::Register& r = *shapes_[index].first;
    const regmap::RegisterReport report(r, regmap::RegisterReport::Use::Names);
    const std::uint64_t word = r.resetValue;
    out += "<template id=\"s";
    out += std::to_string(index);
    out += '"';
    appendAttribute(out, "data-z", r.size);
    appendDigits(out, "data-r", word);
    out += ">\n<h2>";
    append(out, r.path);
    out += "</h2>\n<p class=\"m\"><span class=\"a\">";
    appendAddress(out, r.address);
    out += "</span> \u00B7 ";
    appendNumber(out, r.size);
    out += " bits \u00B7 ";
    out += regmap::accessName(r.access);
    out += " \u00B7 reset ";
    appendHex(out, r.resetValue, r.size / 4);
    if (r.resetMask != cfgreg::BitRange<std::uint64_t>{0, r.size}.maxValue()) {
      out += " (mask ";
      appendHex(out, r.resetMask, r.size / 4);
      out += ')';
    }
    out += "</p>\n";
    if (!r.description.empty()) {
      out += "<p>";
      append(out, r.description);
      out += "</p>\n";
    }
    regmap::appendDiagram(out, report, word,
                          {.standalone = false, .pathRoom = shapes_[index].pathRoom});
    if (!report.fields().empty()) {
      out += "<table><tbody>\n";
      for (std::size_t i = 0; i < report.fields().size(); ++i) field(out, report, i, word);
      out += "</tbody></table>\n";
    }
    out += "</template>\n";
  }

  // A field's row: its facts, its value and the name of it, the names to
  // write, and its description with the sets of named values; for the
  // script, its bits, whether its value takes the names of all the
  // patterns that match it (data-j), and the set its values are named from
  // (class "r").
  static void field(std::string& out, const regmap::RegisterReport& report, std::size_t i,
                    std::uint64_t word) {
    const regmap::Field& f = *report.fields()[i];
    out += "<tr";
    appendAttribute(out, "data-l", f.lsb);
    appendAttribute(out, "data-w", f.width);
    if (f.width <= regmap::RegisterReport::joinedPatternBits) out += " data-j=\"\"";
    out += "><th>";
    append(out, f.name);
    out += "</th><td>[";
    appendNumber(out, f.msb());
    out += ':';
    appendNumber(out, f.lsb);
    out += "]</td><td>";
    out += regmap::accessName(f.access);
    if (f.modifiedWriteValues != cfgreg::WriteEffect::Store) {
      out += ", ";
      out += regmap::writeEffectName(f.modifiedWriteValues);
    }
    if (f.readAction != regmap::ReadAction::None) {
      out += ", read: ";
      out += regmap::readActionName(f.readAction);
    }
    out += "</td><td class=\"x\">";
    out += regmap::valueText(f, f.extract(word));
    out += "</td><td class=\"e\">";
    append(out, report.valueName(i, word));  // as markup would show the file's
    out += "</td><td>";
    const regmap::EnumSet* read = f.shownValues();
    const regmap::EnumSet* written = f.writeValues();
    if (written != nullptr) options(out, f, *written);
    out += "</td><td>";
    append(out, f.description);
    for (const regmap::EnumSet& set : f.enums) {
      if (set.values.empty()) continue;
      out += "<ul";
      if (&set == read) out += " class=\"r\"";
      if (set.usage != regmap::Usage::ReadWrite) {
        out += set.usage == regmap::Usage::Read ? " title=\"read\"" : " title=\"write\"";
      }
      out += '>';
      for (const regmap::EnumValue& v : set.values) value(out, v, f.width);
      out += "</ul>";
    }
    out += "</td></tr>\n";
  }

  // The names that a field's value may be set to: those of one value each
  // that fits the field.
  static void options(std::string& out, const regmap::Field& f, const regmap::EnumSet& set) {
    const std::uint64_t most = cfgreg::BitRange<std::uint64_t>{0, f.width}.maxValue();
    bool any = false;
    for (const regmap::EnumValue& v : set.values) {
      if (v.isDefault || v.value > most) continue;
      if (!any) out += "<select><option value=\"\">\u2013</option>";
      any = true;
      out += "<option";
      appendDigits(out, "value", v.value);
      out += '>';
      append(out, v.name);
      out += "</option>";
    }
    if (any) out += "</select>";
  }

  // A named value, with what the script needs to match it: its value, the
  // bits that must match if not all, and whether it is the default.
  static void value(std::string& out, const regmap::EnumValue& v, unsigned width) {
    out += "<li";
    appendDigits(out, "data-v", v.value);
    if (v.care != kAllBits) appendDigits(out, "data-c", v.care);
    if (v.isDefault) out += " data-d=\"\"";
    out += "><b>";
    out += v.isDefault ? std::string("other") : valuePattern(v, width);
    out += "</b> <span>";
    append(out, v.name);
    out += "</span>";
    if (!v.description.empty()) {
      out += ": ";
      append(out, v.description);
    }
    out += "</li>";
  }

  const regmap::Device& device_;
  std::string_view source_;
  std::vector<const regmap::Peripheral*> peripherals_;
  std::vector<Shape> shapes_;
  std::vector<std::size_t> shapeOf_;  // of each register listed, in order
};

}  // namespace

std::string_view pageScript() noexcept { return assets::pageScript; }

std::string pageStyle() {
  std::string style(regmap::diagramStyle());
  style += assets::pageStyle;
  return style;
}

void writePage(const regmap::Device& device, std::string_view source,
               std::span<const std::string_view> peripherals, const PageWriter& write) {
  Page(device, source, peripherals).write(write);
}

std::string devicePage(const regmap::Device& device, std::string_view source,
                       std::span<const std::string_view> peripherals) {
  std::string page;
  writePage(device, source, peripherals, [&page](std::string_view piece) { page += piece; });
  return page;
}

}  // namespace regview
