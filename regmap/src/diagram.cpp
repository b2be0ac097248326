#include "regmap/diagram.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <vector>

#include "regmap/display.hpp"
#include "regmap/markup.hpp"

namespace regmap {

namespace {

// Lengths in tenths of a pixel, so that every coordinate is exact.
constexpr int kMargin = 80;
constexpr int kRowWidth = 8320;  // the bits of a row: 32 of 26 px, 16 of 52, 8 of 104
constexpr int kChar = 72;        // a character of the 12 px monospace font: 0.6 em
constexpr int kTitleChar = 78;   // of the title's 13 px font
constexpr int kNumberChar = 60;  // of the bit numbers' 10 px font
constexpr int kTitleHeight = 300;
constexpr int kNumbersHeight = 150;
constexpr int kNameHeight = 200;  // a box's name, written across
constexpr int kBitsHeight = 180;  // the word's bits in a box
constexpr int kValueHeight = 160;
constexpr int kRowGap = 80;
constexpr int kLegendLine = 160;
constexpr int kLegendGap = 160;  // between columns of value names
constexpr int kPad = 30;         // between a box's edge and its text
// An upright name takes at most this many characters: the box's height.
constexpr std::size_t kUprightChars = 12;
// Fields that share bits are drawn in lanes; past this many, the last
// lane takes the rest, so that time stays linear in the fields.
constexpr std::size_t kMaxLanes = 8;

constexpr std::string_view kEllipsis = "\u2026";
constexpr std::string_view kNoName = "\u2013";

constexpr std::string_view kStyle =
    "svg.rv{font:12px ui-monospace,'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,"
    "monospace}"
    ".rv .bg,.rv .f{fill:#fff}"
    ".rv .f,.rv .u{stroke:#57606a}"
    ".rv .u{fill:#d8dee4}"
    ".rv .k{stroke:#6e7781;stroke-width:14px;fill:none}"
    ".rv text{fill:#1b1f24}"
    ".rv .t{font-size:13px;font-weight:bold}"
    ".rv .n{font-size:10px;fill:#57606a}"
    ".rv .n,.rv .c,.rv .b,.rv .v{text-anchor:middle}"
    ".rv .v,.rv .e{fill:#0550ae}";

// Appends a length in pixels, from tenths.
// Appends a length in pixels, from tenths.
void appendLength(std::string& out, int tenths) {
  std::array<char, 16> digits{};
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), tenths / 10).ptr;
  out.append(digits.data(), end);
  if (tenths % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
  }
}

// The width of a text in characters of the monospace font: one for each
// character of one or two bytes of UTF-8, two for the rest, which may be
// wide (CJK, emoji) or come from a wider fallback font.
std::size_t widthOf(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80 || (byte >= 0xC0 && byte < 0xE0)) {
      ++width;
    } else if (byte >= 0xE0) {
      width += 2;
    }
  }
  return width;
}

// `text` cut to `room` characters, the last an ellipsis, at a character's
// boundary; as it is if it fits.
std::string shortened(std::string_view text, std::size_t room) {
  if (widthOf(text) <= room) return std::string(text);
  std::size_t width = 0;
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t next = end + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    const std::size_t w = widthOf(text.substr(end, next - end));
    if (width + w + 1 > room) break;
    width += w;
    end = next;
  }
  if (end == 0 && room == 1) return std::string(kEllipsis);
  return std::string(text.substr(0, end)).append(kEllipsis);
}

// The places of the characters of a row of bit numbers and of a row's
// bits, for each row there is (bits 7-0, 15-0, 31-0, 63-32): the same in
// every drawing, so made once.
struct Places {
  std::string numbers;
  std::string bits;
};

const Places& placesOf(unsigned top) {
  static constexpr std::array<unsigned, 4> kTops{7, 15, 31, 63};
  static const std::array<Places, 4> places = [] {
    std::array<Places, 4> all{};
    for (std::size_t i = 0; i < all.size(); ++i) {
      const unsigned count = std::min(kTops[i] + 1, 32U);
      const int cell = kRowWidth / static_cast<int>(count);
      for (unsigned column = 0; column < count; ++column) {
        const unsigned bit = kTops[i] - column;
        const int centre = kMargin + static_cast<int>(column) * cell + cell / 2;
        Places& p = all[i];
        if (column != 0) {
          p.numbers += ' ';
          p.bits += ' ';
        }
        if (bit >= 10) {  // two digits, each in its place
          appendLength(p.numbers, centre - kNumberChar / 2);
          p.numbers += ' ';
          appendLength(p.numbers, centre + kNumberChar / 2);
        } else {
          appendLength(p.numbers, centre);
        }
        appendLength(p.bits, centre);
      }
    }
    return all;
  }();
  return places[static_cast<std::size_t>(std::ranges::find(kTops, top) - kTops.begin())];
}

// A field's bits in one row and one lane: a box.
struct Box {
  std::size_t field = 0;  // in report order
  unsigned high = 0;      // bits of the register
  unsigned low = 0;
  std::size_t lane = 0;
  bool showsValue = false;  // the value goes under this box of the field
  bool upright = false;
  std::string name;  // visible, shortened if need be
  bool shortened = false;
};

class Drawing {
 public:
  Drawing(std::string& out, const RegisterReport& report, std::uint64_t word,
          const DiagramOptions& options)
      : out_{out},
        report_{report},
        reg_{report.reg()},
        fields_{report.fields()},
        word_{word},
        options_{options},
        rowBits_{std::min(reg_.size, 32U)},
        rows_{reg_.size / rowBits_},
        cell_{kRowWidth / static_cast<int>(rowBits_)} {}

  void draw() {
    placeBoxes();
    measure();
    open();
    title();
    int y = kTitleHeight;
    for (unsigned row = 0; row < rows_; ++row) y = drawRow(row, y) + kRowGap;
    legend(y);
    out_ += "</svg>\n";
  }

 private:
  [[nodiscard]] unsigned topBit(unsigned row) const { return reg_.size - 1 - row * rowBits_; }
  [[nodiscard]] int left(unsigned bit, unsigned row) const {
    return kMargin + static_cast<int>(topBit(row) - bit) * cell_;
  }
  [[nodiscard]] int center(unsigned bit, unsigned row) const { return left(bit, row) + cell_ / 2; }
  [[nodiscard]] std::uint64_t rowMask(unsigned row) const {
    return cfgreg::BitRange<std::uint64_t>{topBit(row) + 1 - rowBits_, rowBits_}.mask();
  }

  // Each field in the first lane where its bits are free, cut at the rows.
  void placeBoxes() {
    std::vector<std::uint64_t> taken;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Field& f = *fields_[i];
      if (f.lsb >= reg_.size) continue;  // wholly past the register: no bits to draw
      const unsigned high = std::min(f.msb(), reg_.size - 1);
      const std::uint64_t bits = cfgreg::BitRange<std::uint64_t>{f.lsb, high - f.lsb + 1}.mask();
      std::size_t lane = 0;
      while (lane < taken.size() && (taken[lane] & bits) != 0 && lane + 1 < kMaxLanes) ++lane;
      if (lane == taken.size()) taken.push_back(0);
      taken[lane] |= bits;
      lanes_ = std::max(lanes_, lane + 1);
      const std::size_t first = boxes_.size();
      for (unsigned row = 0; row < rows_; ++row) {
        const unsigned bottom = topBit(row) + 1 - rowBits_;
        if (high < bottom || f.lsb > topBit(row)) continue;
        boxes_.push_back({.field = i,
                          .high = std::min(high, topBit(row)),
                          .low = std::max(f.lsb, bottom),
                          .lane = lane,
                          .name = {}});
      }
      // The value under the wider part, or the first of two as wide.
      std::size_t widest = first;
      for (std::size_t b = first; b < boxes_.size(); ++b) {
        if (boxes_[b].high - boxes_[b].low > boxes_[widest].high - boxes_[widest].low) widest = b;
      }
      boxes_[widest].showsValue = true;
    }
    lanes_ = std::max<std::size_t>(lanes_, 1);
    uncovered_ = cfgreg::BitRange<std::uint64_t>{0, reg_.size}.maxValue() & ~reg_.fieldBits();
  }

  // The widest name that field `i` can show for a value, as the report
  // names it (joined names too), or the dash for none; 0 for a field whose
  // values have no names.
  [[nodiscard]] std::size_t longestValueName(std::size_t i) const {
    const Field& f = *fields_[i];
    const EnumSet* set = f.shownValues();
    if (set == nullptr || set->values.empty()) return 0;
    const auto nameOf = [&](std::uint64_t value) {
      return widthOf(report_.valueName(i, f.lsb < 64 ? value << f.lsb : 0));
    };
    std::size_t longest = widthOf(kNoName);
    const std::uint64_t all = cfgreg::BitRange<std::uint64_t>{0, f.width}.maxValue();
    bool patterns = false;
    for (const EnumValue& v : set->values) {
      const std::size_t own = displaysAsIs(v.name) ? widthOf(v.name) : widthOf(displayed(v.name));
      longest = std::max({longest, own, nameOf(v.value & all)});
      patterns = patterns || (!v.isDefault && (v.care & all) != all);
    }
    // Where the names of patterns join, any value may show several.
    if (patterns && f.width <= RegisterReport::joinedPatternBits) {
      for (std::uint64_t value = 0; value <= all; ++value) {
        longest = std::max(longest, nameOf(value));
      }
    }
    return longest;
  }

  // How each name is written, and the height of each row's lanes.
  void measure() {
    nameHeights_.assign(static_cast<std::size_t>(rows_) * lanes_, kNameHeight);
    for (Box& box : boxes_) {
      const std::string_view visible = report_.fieldName(box.field);  // as a terminal shows it
      const int width = static_cast<int>(box.high - box.low + 1) * cell_;
      const auto across = static_cast<std::size_t>(std::max(0, width - 2 * kPad) / kChar);
      const std::size_t needed = widthOf(visible);
      box.upright = needed > across && kUprightChars > across;
      const std::size_t room = box.upright ? kUprightChars : across;
      box.name = shortened(visible, room);
      box.shortened = needed > room;
      if (box.upright) {
        int& height = nameHeights_[rowOf(box) * lanes_ + box.lane];
        height = std::max(height, static_cast<int>(widthOf(box.name)) * kChar + 3 * kPad);
      }
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const std::size_t longest = longestValueName(i);
      if (longest == 0) continue;
      legend_.push_back(i);
      const std::size_t line = widthOf(report_.fieldName(i)) + 2 + longest;
      legendWidth_ = std::max(legendWidth_, static_cast<int>(line) * kChar);
    }
    const std::string path = displayed(reg_.path);
    const std::size_t titleChars = std::max(widthOf(path), options_.pathRoom) +
                                   (options_.address ? 4 + 2 + 18 : 0) + 3 + 2 + reg_.size / 4;
    width_ =
        std::max(2 * kMargin + kRowWidth, 2 * kMargin + static_cast<int>(titleChars) * kTitleChar);
    if (!legend_.empty()) {
      columns_ = std::clamp<std::size_t>(
          static_cast<std::size_t>((kRowWidth + kLegendGap) / (legendWidth_ + kLegendGap)), 1,
          legend_.size());
      width_ = std::max(width_, 2 * kMargin + legendWidth_);
    }
    int height = kTitleHeight;
    for (unsigned row = 0; row < rows_; ++row) {
      height += kNumbersHeight + kRowGap;
      for (std::size_t lane = 0; lane < lanes_; ++lane) {
        height += nameHeights_[row * lanes_ + lane] + kBitsHeight + kValueHeight;
      }
    }
    const std::size_t lines = (legend_.size() + columns_ - 1) / columns_;
    height_ = height + static_cast<int>(lines) * kLegendLine + kMargin;
  }

  [[nodiscard]] std::size_t rowOf(const Box& box) const {
    return (reg_.size - 1 - box.high) / rowBits_;
  }

  // Appends ` NAME="LENGTH"`, the length given in tenths of a pixel.
  void attribute(std::string_view name, int tenths) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    appendLength(out_, tenths);
    out_ += '"';
  }

  void open() {
    if (options_.standalone) out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg";
    // A page's parser knows an <svg> element without its namespace.
    if (options_.standalone) out_ += " xmlns=\"http://www.w3.org/2000/svg\"";
    out_ += " class=\"rv\"";
    attribute("width", width_);
    attribute("height", height_);
    out_ += " viewBox=\"0 0 ";
    appendLength(out_, width_);
    out_ += ' ';
    appendLength(out_, height_);
    out_ += '"';
    attribute("data-x", kMargin);
    attribute("data-c", cell_);
    out_ += '>';
    if (options_.standalone) {
      out_ += "<style>";
      out_ += kStyle;
      out_ += "</style>";
    }
    out_ += "\n<rect class=\"bg\" width=\"100%\" height=\"100%\"/>\n";
  }

  void title() {
    out_ += "<text class=\"t\"";
    attribute("x", kMargin);
    attribute("y", 190);
    out_ += "><tspan class=\"p\">";
    markup::append(out_, reg_.path);
    out_ += "</tspan>";
    if (options_.address) {
      out_ += " at <tspan class=\"a\">";
      appendHex(out_, reg_.address, reg_.address > 0xFFFFFFFF ? 16 : 8);
      out_ += "</tspan>";
    }
    out_ += " = <tspan class=\"w\">";
    appendHex(out_, word_, reg_.size / 4);
    out_ += "</tspan></text>\n";
  }

  // Characters each at its own x, centred there: one text for a row. `xs`
  // is the list of places, as the attribute holds it.
  void textAt(std::string_view cls, int y, std::string_view xs, std::string_view text,
              std::string_view attributes = {}) {
    out_ += "<text class=\"";
    out_ += cls;
    out_ += '"';
    out_ += attributes;
    out_ += " x=\"";
    out_ += xs;
    out_ += '"';
    attribute("y", y);
    out_ += '>';
    out_ += text;
    out_ += "</text>\n";
  }

  void numbers(unsigned row, int y) {
    std::string digits;
    for (unsigned bit = topBit(row) + 1; bit-- > topBit(row) + 1 - rowBits_;) {
      if (bit >= 10) digits += static_cast<char>('0' + bit / 10);
      digits += static_cast<char>('0' + bit % 10);
    }
    textAt("n", y + 110, placesOf(topBit(row)).numbers, digits);
  }

  void rect(std::string_view cls, int x, int y, int width, int height) {
    out_ += "<rect class=\"";
    out_ += cls;
    out_ += '"';
    attribute("x", x);
    attribute("y", y);
    attribute("width", width);
    attribute("height", height);
    out_ += "/>";
  }

  // Ticks between the `cells` bits from `x` on, in the bits part of a box
  // whose bits begin at `y`: one dashed line across, each dash a tick as
  // tall as the line is wide (see bits()).
  void ticks(int x, unsigned cells, int y) {  // NOLINT(*-swappable-parameters): x, then y
    if (cells < 2) return;
    ticks_ += 'M';
    appendLength(ticks_, x + cell_ - 5);
    ticks_ += ' ';
    appendLength(ticks_, y + 40 + (kBitsHeight - 40) / 2);
    ticks_ += 'h';
    appendLength(ticks_, static_cast<int>(cells - 2) * cell_ + 10);
  }

  // The word's bits of `mask` in one row and lane, in their boxes, whose
  // bits begin at `y`; and the ticks of the lane's boxes.
  // NOLINTNEXTLINE(*-swappable-parameters): a row, its bits, where they are
  void bits(unsigned row, std::uint64_t mask, int y) {
    if (!ticks_.empty()) {
      out_ += R"(<path class="k" stroke-dasharray="1 )";
      appendLength(out_, cell_ - 10);
      out_ += R"(" d=")";
      out_ += ticks_;
      out_ += "\"/>\n";
      ticks_.clear();
    }
    // A whole row's bits are at the places that every such row has.
    const bool whole = mask == rowMask(row);
    std::string xs;
    std::string text;
    for (unsigned bit = topBit(row) + 1; bit-- > topBit(row) + 1 - rowBits_;) {
      if (((mask >> bit) & 1U) == 0) continue;
      if (!whole) {
        if (!xs.empty()) xs += ' ';
        appendLength(xs, center(bit, row));
      }
      text += ((word_ >> bit) & 1U) != 0 ? '1' : '0';
    }
    std::string attributes = R"( data-m=")";
    appendHex(attributes, mask, 16);
    attributes.erase(attributes.size() - 18, 2);  // the digits alone
    attributes += '"';
    textAt("b", y + 130, whole ? placesOf(topBit(row)).bits : xs, text, attributes);
  }

  // The boxes of one row, lane by lane, and the values under them;
  // returns where the row ends.
  int drawRow(unsigned row, int y) {
    numbers(row, y);
    y += kNumbersHeight;
    out_ += "<g class=\"r\"";
    markup::appendAttribute(out_, "data-t", topBit(row));
    out_ += ">\n";
    std::vector<int> laneTops;
    int top = y;
    for (std::size_t lane = 0; lane < lanes_; ++lane) {
      laneTops.push_back(top);
      top += nameHeights_[row * lanes_ + lane] + kBitsHeight + kValueHeight;
    }
    for (std::size_t lane = 0; lane < lanes_; ++lane) {
      const int names = nameHeights_[row * lanes_ + lane];
      const int boxTop = laneTops[lane];
      std::uint64_t shown = 0;
      if (lane == 0) {
        shade(row, boxTop, names);
        shown = rowMask(row);
      }
      for (const Box& box : boxes_) {
        if (box.lane != lane || rowOf(box) != row) continue;
        shown |= cfgreg::BitRange<std::uint64_t>{box.low, box.high - box.low + 1}.mask();
        drawBox(box, boxTop, names);
      }
      if (shown != 0) bits(row, shown, boxTop + names);
    }
    out_ += "</g>\n";
    for (const Box& box : boxes_) {
      if (rowOf(box) != row || !box.showsValue) continue;
      value(box, laneTops[box.lane] + nameHeights_[row * lanes_ + box.lane] + kBitsHeight);
    }
    return top;
  }

  // The runs of a row's bits that no field covers, shaded, in boxes whose
  // top is `top` and whose names would take `names`.
  void shade(unsigned row, int top, int names) {
    const unsigned bottom = topBit(row) + 1 - rowBits_;
    const std::uint64_t free = uncovered_ & rowMask(row);
    for (unsigned bit = topBit(row) + 1; bit-- > bottom;) {
      if (((free >> bit) & 1U) == 0) continue;
      unsigned low = bit;
      while (low > bottom && ((free >> (low - 1)) & 1U) != 0) --low;
      rect("u", left(bit, row), top, static_cast<int>(bit - low + 1) * cell_, names + kBitsHeight);
      out_ += '\n';
      ticks(left(bit, row), bit - low + 1, top + names);
      bit = low;
    }
  }

  // A field's value, under its box, whose bottom is `bottom`.
  void value(const Box& box, int bottom) {
    const auto row = static_cast<unsigned>(rowOf(box));
    out_ += "<text class=\"v\"";
    markup::appendAttribute(out_, "data-f", box.field);
    attribute("x", (left(box.high, row) + left(box.low, row) + cell_) / 2);
    attribute("y", bottom + 125);
    out_ += '>';
    const Field& f = *fields_[box.field];
    out_ += valueText(f, f.extract(word_));
    out_ += "</text>\n";
  }

  void drawBox(const Box& box, int top, int names) {
    const std::size_t row = rowOf(box);
    const int x = left(box.high, static_cast<unsigned>(row));
    const int width = static_cast<int>(box.high - box.low + 1) * cell_;
    if (box.shortened) {
      out_ += "<g><title>";
      markup::append(out_, fields_[box.field]->name);
      out_ += "</title>";
    }
    rect("f", x, top, width, names + kBitsHeight);
    ticks(x, box.high - box.low + 1, top + names);
    const int cx = x + width / 2;
    if (box.upright) {
      const int cy = top + names / 2;
      out_ += R"(<text class="c" transform="rotate(-90 )";
      appendLength(out_, cx);
      out_ += ' ';
      appendLength(out_, cy);
      out_ += ")\"";
      attribute("x", cx);
      attribute("y", cy + 40);
    } else {
      out_ += "<text class=\"c\"";
      attribute("x", cx);
      attribute("y", top + 140);
    }
    out_ += '>';
    markup::append(out_, box.name);
    out_ += "</text>";
    if (box.shortened) out_ += "</g>";
    out_ += '\n';
  }

  // The names of the values that the fields hold, in columns.
  void legend(int y) {
    if (legend_.empty()) return;
    const std::size_t lines = (legend_.size() + columns_ - 1) / columns_;
    for (std::size_t k = 0; k < legend_.size(); ++k) {
      const std::size_t i = legend_[k];
      const int x = kMargin + static_cast<int>(k / lines) * (legendWidth_ + kLegendGap);
      out_ += "<text class=\"l\"";
      attribute("x", x);
      attribute("y", y + static_cast<int>(k % lines) * kLegendLine + 120);
      out_ += '>';
      markup::append(out_, fields_[i]->name);
      out_ += ": <tspan class=\"e\"";
      markup::appendAttribute(out_, "data-f", i);
      out_ += '>';
      const std::string_view name = report_.valueName(i, word_);  // shown as a terminal shows it
      markup::append(out_, name.empty() ? kNoName : name);
      out_ += "</tspan></text>\n";
    }
  }

  std::string& out_;
  const RegisterReport& report_;
  const Register& reg_;
  std::span<const Field* const> fields_;  // in the report's order
  std::uint64_t word_;
  const DiagramOptions& options_;
  unsigned rowBits_;
  unsigned rows_;
  int cell_;
  std::vector<Box> boxes_;
  std::size_t lanes_ = 0;
  std::uint64_t uncovered_ = 0;
  std::vector<int> nameHeights_;     // of each row's lanes, row by row
  std::string ticks_;                // of the lane being drawn
  std::vector<std::size_t> legend_;  // the fields whose values have names
  int legendWidth_ = 0;              // of a column
  std::size_t columns_ = 1;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

std::string_view diagramStyle() noexcept { return kStyle; }

void appendDiagram(std::string& out, const RegisterReport& report, std::uint64_t word,
                   const DiagramOptions& options) {
  Drawing(out, report, word, options).draw();
}

}  // namespace regmap
