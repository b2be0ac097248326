// The drawing of a register (regmap/diagram.hpp), read back as XML: for
// registers of every shape and several words, it is well-formed, its
// title, bit numbers, bits, boxes, shading, names, values and value names
// are what the register and the word give, and the same input gives the
// same bytes; a page's copy is the same drawing without the document's
// prolog, namespace and style sheet. A file's markup in names is text.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/diagram.hpp"
#include "regmap/display.hpp"
#include "regmap/load.hpp"
#include "regmap/markup.hpp"
#include "regmap/report.hpp"
#include "xml_tree.hpp"

namespace {

using testing_support::parseXml;
using testing_support::XmlTree;

regmap::Device load(const std::string& path) {
  regmap::Loaded loaded = regmap::loadSvdFile(path);
  if (!loaded) ADD_FAILURE() << path << ": " << loaded.error().message;
  return std::move(loaded).device();
}

std::string draw(const regmap::Register& reg, std::uint64_t word,
                 const regmap::DiagramOptions& options = {}) {
  std::string out;
  regmap::appendDiagram(out, regmap::RegisterReport(reg), word, options);
  return out;
}

std::string hex(std::uint64_t value, unsigned digits) {
  std::string text;
  regmap::appendHex(text, value, digits);
  return text;
}

// A name as a drawing shows it, which is as a terminal is shown it.
std::string visible(std::string_view name) { return regmap::displayed(name); }

double number(const std::string& text) { return std::stod(text); }

std::vector<double> numbers(const std::string& list) {
  std::vector<double> out;
  for (std::size_t at = 0; at < list.size();) {
    std::size_t used = 0;
    out.push_back(std::stod(list.substr(at), &used));
    at += used;
  }
  return out;
}

// A field's bits within its register, or none.
struct Span {
  unsigned high = 0;
  unsigned low = 0;
  bool any = false;
};
Span clipped(const regmap::Field& f, unsigned size) {
  if (f.lsb >= size) return {};
  return {std::min(f.msb(), size - 1), f.lsb, true};
}

// A drawing read back, with what places its bits.
struct Drawn {
  const regmap::Register& reg;
  std::uint64_t word = 0;
  XmlTree tree;
  unsigned rowBits = 0;
  double x0 = 0;    // where the bits begin
  double cell = 0;  // the width of a bit

  [[nodiscard]] unsigned topOf(unsigned row) const { return reg.size - 1 - row * rowBits; }
  [[nodiscard]] unsigned column(unsigned bit) const { return (reg.size - 1 - bit) % rowBits; }
  [[nodiscard]] unsigned rows() const { return reg.size / rowBits; }
  [[nodiscard]] std::vector<std::string> texts(std::string_view name, std::string_view cls,
                                               std::size_t field) const {
    std::vector<std::string> found;
    for (const std::size_t i : tree.find(name, cls)) {
      if (tree.elements[i].attribute("data-f") == std::to_string(field)) {
        found.push_back(tree.elements[i].text);
      }
    }
    return found;
  }
};

// Bit numbers: every bit of each row, from the top one down, each
// character placed on its own. The word's bits: each text those of its
// mask, most significant first, each at the centre of its bit; together
// every bit of the register.
void expectNumbersAndBits(const Drawn& d) {
  const auto rowsOfNumbers = d.tree.find("text", "n");
  ASSERT_EQ(rowsOfNumbers.size(), d.rows());
  for (unsigned row = 0; row < d.rows(); ++row) {
    std::string expected;
    for (unsigned bit = d.topOf(row) + 1; bit-- > d.topOf(row) + 1 - d.rowBits;) {
      expected += std::to_string(bit);
    }
    const auto& n = d.tree.elements[rowsOfNumbers[row]];
    EXPECT_EQ(n.text, expected);
    EXPECT_EQ(numbers(n.attribute("x")).size(), expected.size());
  }
  std::uint64_t shownBits = 0;
  for (const std::size_t i : d.tree.find("text", "b")) {
    const auto& b = d.tree.elements[i];
    const std::uint64_t mask = std::stoull(b.attribute("data-m"), nullptr, 16);
    shownBits |= mask;
    std::string expected;
    std::vector<double> centres;
    for (unsigned bit = 64; bit-- > 0;) {
      if (((mask >> bit) & 1U) == 0) continue;
      expected += ((d.word >> bit) & 1U) != 0 ? '1' : '0';
      centres.push_back(d.x0 + (d.column(bit) + 0.5) * d.cell);
    }
    EXPECT_EQ(b.text, expected);
    EXPECT_EQ(numbers(b.attribute("x")), centres);
  }
  EXPECT_EQ(shownBits, (cfgreg::BitRange<std::uint64_t>{0, d.reg.size}.maxValue()));
}

// A box for each field's bits in each row.
void expectBoxes(const Drawn& d, std::span<const regmap::Field* const> fields) {
  std::vector<std::pair<double, double>> boxes;  // x and width of each field's box
  for (const std::size_t i : d.tree.find("rect", "f")) {
    boxes.emplace_back(number(d.tree.elements[i].attribute("x")),
                       number(d.tree.elements[i].attribute("width")));
  }
  std::vector<std::pair<double, double>> expected;
  for (const regmap::Field* f : fields) {
    const Span span = clipped(*f, d.reg.size);
    if (!span.any) continue;
    for (unsigned row = 0; row < d.rows(); ++row) {
      const unsigned bottom = d.topOf(row) + 1 - d.rowBits;
      if (span.high < bottom || span.low > d.topOf(row)) continue;
      const unsigned high = std::min(span.high, d.topOf(row));
      const unsigned low = std::max(span.low, bottom);
      expected.emplace_back(d.x0 + d.column(high) * d.cell, (high - low + 1) * d.cell);
    }
  }
  std::ranges::sort(boxes);
  std::ranges::sort(expected);
  EXPECT_EQ(boxes, expected);
}

// Shading for the bits of no field, in runs as long as they go.
void expectShading(const Drawn& d) {
  const auto rowTops = d.tree.find("text", "n");
  const auto rowOf = [&d, &rowTops](double y) {
    unsigned row = 0;
    while (row + 1 < rowTops.size() &&
           number(d.tree.elements[rowTops[row + 1]].attribute("y")) < y) {
      ++row;
    }
    return row;
  };
  std::uint64_t shaded = 0;
  std::vector<std::pair<double, double>> runs;
  for (const std::size_t i : d.tree.find("rect", "u")) {
    const auto& u = d.tree.elements[i];
    const double x = number(u.attribute("x"));
    const double width = number(u.attribute("width"));
    const double y = number(u.attribute("y"));
    for (unsigned bit = 0; bit < d.reg.size; ++bit) {
      const double left = d.x0 + d.column(bit) * d.cell;
      if (left >= x && left < x + width && (d.reg.size - 1 - bit) / d.rowBits == rowOf(y)) {
        shaded |= std::uint64_t{1} << bit;
      }
    }
    runs.emplace_back(y, x);
    runs.emplace_back(y, x + width);
  }
  const std::uint64_t all = cfgreg::BitRange<std::uint64_t>{0, d.reg.size}.maxValue();
  EXPECT_EQ(shaded, all & ~d.reg.fieldBits());
  std::ranges::sort(runs);
  EXPECT_EQ(std::ranges::adjacent_find(runs), runs.end()) << "two runs of shading that touch";
}

// Names in the boxes: whole, or cut short with an ellipsis under a
// <title> of the whole name; one for each box.
void expectNames(const Drawn& d, std::span<const regmap::Field* const> fields) {
  std::vector<std::string> names;
  for (const std::size_t i : d.tree.find("text", "c")) {
    const std::string shown = d.tree.elements[i].text;
    const auto& parent = d.tree.elements[d.tree.elements[i].parent];
    std::string whole = shown;
    if (parent.name == "g" && parent.attribute("class").empty()) {  // a box with a <title>
      const auto title = std::ranges::find_if(
          parent.children, [&d](std::size_t c) { return d.tree.elements[c].name == "title"; });
      ASSERT_NE(title, parent.children.end());
      whole = d.tree.elements[*title].text;
      ASSERT_TRUE(shown.ends_with("\u2026")) << shown;
      EXPECT_TRUE(whole.starts_with(shown.substr(0, shown.size() - 3))) << shown << " " << whole;
    }
    names.push_back(whole);
  }
  std::vector<std::string> expected;
  for (const regmap::Field* f : fields) {
    const Span span = clipped(*f, d.reg.size);
    if (!span.any) continue;
    const unsigned rows =
        (d.reg.size - 1 - span.low) / d.rowBits - (d.reg.size - 1 - span.high) / d.rowBits + 1;
    for (unsigned r = 0; r < rows; ++r) expected.push_back(visible(f->name));
  }
  std::ranges::sort(names);
  std::ranges::sort(expected);
  EXPECT_EQ(names, expected);
}

// Everything the drawing of `reg` holding `word` must show: the title,
// the bits, the boxes and shading, the names, and each field's value
// once, as the report shows it, and the name of that value, as the report
// gives it, for each field whose values have names.
void expectDrawing(const regmap::Register& reg, std::uint64_t word) {
  const std::string svg = draw(reg, word);
  Drawn d{reg, word, parseXml(svg)};
  ASSERT_EQ(d.tree.error, "") << "line " << d.tree.line << ":\n" << svg;
  const auto& root = d.tree.elements.front();
  ASSERT_EQ(root.name, "svg");
  EXPECT_EQ(root.attribute("viewBox"),
            "0 0 " + root.attribute("width") + " " + root.attribute("height"));
  EXPECT_EQ(draw(reg, word), svg) << "the same input gives the same bytes";
  d.rowBits = std::min(reg.size, 32U);
  d.x0 = number(root.attribute("data-x"));
  d.cell = number(root.attribute("data-c"));

  EXPECT_EQ(d.tree.allText(d.tree.find("tspan", "p").at(0)), visible(reg.path));
  EXPECT_EQ(d.tree.allText(d.tree.find("tspan", "a").at(0)),
            hex(reg.address, reg.address > 0xFFFFFFFF ? 16 : 8));
  EXPECT_EQ(d.tree.allText(d.tree.find("tspan", "w").at(0)), hex(word, reg.size / 4));
  expectNumbersAndBits(d);
  const regmap::RegisterReport report(reg);
  expectBoxes(d, report.fields());
  expectShading(d);
  expectNames(d, report.fields());
  for (std::size_t i = 0; i < report.fields().size(); ++i) {
    const regmap::Field& f = *report.fields()[i];
    const std::vector<std::string> value{regmap::valueText(f, f.extract(word))};
    EXPECT_EQ(d.texts("text", "v", i),
              clipped(f, reg.size).any ? value : std::vector<std::string>{})
        << f.name;
    // The report's name, raw, as the drawing shows it.
    const regmap::EnumSet* set = f.shownValues();
    const std::string name = report.fileValueName(i, word);
    EXPECT_EQ(d.texts("tspan", "e", i),
              set == nullptr || set->values.empty()
                  ? std::vector<std::string>{}
                  : std::vector<std::string>{name.empty() ? "\u2013" : visible(name)})
        << f.name;
  }
}

struct Sample {
  const char* file;
  std::vector<std::uint64_t> words;  // besides the reset value, cut to each register
};

void PrintTo(const Sample& s, std::ostream* os) { *os << s.file; }

class Drawing : public ::testing::TestWithParam<Sample> {};

TEST_P(Drawing, ShowsTheRegisterAndTheWord) {
  const regmap::Device device = load(std::string(SVD_DIR "/") + GetParam().file);
  for (const regmap::Register& reg : device.registers()) {
    std::vector<std::uint64_t> words{reg.resetValue};
    for (const std::uint64_t w : GetParam().words) {
      words.push_back(w & cfgreg::BitRange<std::uint64_t>{0, reg.size}.maxValue());
    }
    for (const std::uint64_t word : words) {
      SCOPED_TRACE(::testing::Message() << reg.path << " 0x" << std::hex << word);
      expectDrawing(reg, word);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Drawing,
    ::testing::Values(Sample{"drawing.svd", {0, ~std::uint64_t{0}, 0xA5A5A5A55A5A5A5A, 0x4}},
                      Sample{"markup.svd", {0, 0x0102FF03}}, Sample{"regview.svd", {0x5A}},
                      Sample{"dim.svd", {0x12345678}}, Sample{"forms.svd", {0x6}}),
    [](const auto& info) {
      std::string name = info.param.file;
      return name.substr(0, name.find('.'));
    });

TEST(Drawing, AFieldAcrossTheRowsOf64BitsHasABoxInEachAndOneValue) {
  const regmap::Device device = load(SVD_DIR "/drawing.svd");
  const XmlTree tree = parseXml(draw(*device.find("DRAW.R64"), 0x0000001230000000));
  std::vector<double> rows;
  for (const std::size_t i : tree.find("rect", "f")) {
    if (tree.elements[i + 1].text == "CROSS")
      rows.push_back(number(tree.elements[i].attribute("y")));
  }
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_LT(rows[0], rows[1]);
  std::vector<std::string> values;
  for (const std::size_t v : tree.find("text", "v")) values.push_back(tree.elements[v].text);
  EXPECT_EQ(std::ranges::count(values, "0x123"), 1);
}

TEST(Drawing, FieldsThatShareBitsAreDrawnInLanesBelow) {
  const regmap::Device device = load(SVD_DIR "/drawing.svd");
  const XmlTree tree = parseXml(draw(*device.find("DRAW.SHARED"), 0xF));
  std::vector<std::pair<std::string, double>> tops;  // a box's name and top
  for (const std::size_t i : tree.find("rect", "f")) {
    tops.emplace_back(tree.elements[i + 1].text, number(tree.elements[i].attribute("y")));
  }
  const auto top = [&](std::string_view name) {
    const auto it = std::ranges::find_if(tops, [&](const auto& t) { return t.first == name; });
    return it == tops.end() ? -1.0 : it->second;
  };
  EXPECT_EQ(top("BYTE"), top("PAST"));  // free of each other: the first lane
  EXPECT_GT(top("PAIR"), top("BYTE"));  // each shares bits with BYTE
  EXPECT_EQ(top("ALSO"), top("PAIR"));  // but not with each other
  EXPECT_GT(top("NIBBLE"), top("ALSO"));
}

TEST(Drawing, APagesCopyIsTheSameDrawingWithoutWhatADocumentNeeds) {
  const regmap::Device device = load(SVD_DIR "/drawing.svd");
  for (const regmap::Register& reg : device.registers()) {
    std::string standalone = draw(reg, 0x1234);
    const std::string inPage = draw(reg, 0x1234, {.standalone = false});
    for (const std::string_view part :
         {std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"),
          std::string_view(" xmlns=\"http://www.w3.org/2000/svg\"")}) {
      const std::size_t at = standalone.find(part);
      ASSERT_NE(at, std::string::npos) << part;
      standalone.erase(at, part.size());
    }
    const std::size_t style = standalone.find("<style>");
    ASSERT_NE(style, std::string::npos);
    standalone.erase(style, standalone.find("</style>") + 8 - style);
    EXPECT_EQ(inPage, standalone) << reg.path;
    EXPECT_EQ(inPage.find("<style"), std::string::npos);
  }
}

TEST(Drawing, RoomForALongerPathWidensTheDrawingOnly) {
  const regmap::Device device = load(SVD_DIR "/drawing.svd");
  const regmap::Register& reg = *device.find("DRAW.R8");
  const XmlTree own = parseXml(draw(reg, 0));
  const XmlTree roomy = parseXml(draw(reg, 0, {.pathRoom = 200}));
  EXPECT_GT(number(roomy.elements[0].attribute("width")),
            number(own.elements[0].attribute("width")));
  ASSERT_EQ(own.elements.size(), roomy.elements.size());
  for (std::size_t i = 1; i < own.elements.size(); ++i) {
    EXPECT_EQ(own.elements[i].attributes, roomy.elements[i].attributes);
  }
}

}  // namespace
