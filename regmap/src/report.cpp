#include "regmap/report.hpp"

#include <algorithm>
#include <cstring>

#include "text.hpp"

namespace regmap {

namespace {

using cfgreg::report_detail::Slot;
using cfgreg::report_detail::Source;

// Fields this narrow have their values' names in a table.
constexpr unsigned kTableBits = 8;

std::string titleOf(const Register& reg) {
  std::array<char, 16> digits{};
  const std::size_t width = reg.address > 0xFFFFFFFF ? 16 : 8;
  std::uint64_t value = reg.address;
  for (std::size_t i = width; i > 0; value >>= 4) digits[--i] = "0123456789ABCDEF"[value & 0xF];
  return text::cat(reg.path, " at 0x", std::string_view(digits.data(), width));
}

// The longest name among a set of values.
unsigned longestName(const EnumSet* set) {
  std::size_t longest = 0;
  if (set != nullptr) {
    for (const EnumValue& v : set->values) longest = std::max(longest, v.name.size());
  }
  return static_cast<unsigned>(longest);
}

}  // namespace

struct RegisterReport::Shape {
  const RegisterReport& report;
  std::string titleText;

  [[nodiscard]] std::string_view title() const noexcept { return titleText; }
  [[nodiscard]] std::string_view heading() const noexcept { return report.reg_->name; }
  [[nodiscard]] unsigned storageBits() const noexcept { return report.reg_->size; }
  [[nodiscard]] std::size_t fieldCount() const noexcept { return report.fields_.size(); }
  [[nodiscard]] cfgreg::report_detail::Field field(std::size_t i) const noexcept {
    const Field& f = *report.fields_[i];
    return {f.name,
            f.lsb,
            f.width,
            static_cast<unsigned>(i + 1),
            f.width <= 3 ? cfgreg::Radix::Decimal : cfgreg::Radix::Hex,
            true,
            longestName(f.readValues())};
  }
  [[nodiscard]] static constexpr bool showsUncovered() noexcept { return true; }
};

struct RegisterReport::Values {
  const RegisterReport& report;
  std::uint64_t word;

  [[nodiscard]] std::uint64_t value(Slot slot) const noexcept {
    const Register& reg = *report.reg_;
    const std::uint64_t all = cfgreg::BitRange<std::uint64_t>{0, reg.size}.maxValue();
    switch (slot.source) {
      case Source::Word: return word & all;
      case Source::Byte: return (word >> (8 * slot.index)) & 0xFF;
      case Source::Field: return report.fields_[slot.index]->extract(word);
      case Source::Uncovered: return word & all & ~reg.fieldBits();
      case Source::EnumName: break;
    }
    return 0;
  }
  [[nodiscard]] std::string_view enumName(unsigned index) const noexcept {
    return report.valueName(index, word);
  }
};

namespace {

// Records a report's description as text pieces, each followed by a slot.
template <typename Piece>
struct Recorder {
  std::string& all;  // every piece's text, one after another
  std::vector<Piece>& pieces;
  std::uint32_t start = 0;

  void text(std::string_view t) { all.append(t); }
  void number(std::uint64_t n) { all.append(std::to_string(n)); }
  void slot(Slot s) { close(s, false); }
  void close(Slot s, bool last) {
    pieces.push_back({start, static_cast<std::uint32_t>(all.size()) - start, s, last});
    start = static_cast<std::uint32_t>(all.size());
  }
};

}  // namespace

RegisterReport::RegisterReport(const Register& reg) : reg_{&reg} {
  for (const Field& f : reg.fields) fields_.push_back(&f);
  std::ranges::stable_sort(fields_, [](const Field* a, const Field* b) {
    return a->msb() != b->msb() ? a->msb() > b->msb() : a->lsb > b->lsb;
  });
  for (const Field* f : fields_) {
    std::vector<std::string_view> names;
    const EnumSet* set = f->readValues();
    if (set != nullptr && f->width <= kTableBits) {
      names.resize(std::size_t{1} << f->width);
      for (std::uint64_t v = 0; v < names.size(); ++v) {
        if (const EnumValue* e = set->find(v)) names[v] = e->name;
      }
    }
    names_.push_back(std::move(names));
  }
  const Shape shape{*this, titleOf(reg)};
  capacity_ = cfgreg::report_detail::measure(shape).size;
  Recorder<Piece> recorder{text_, pieces_};
  cfgreg::report_detail::walk(shape, recorder);
  recorder.close({}, true);
}

std::string_view RegisterReport::valueName(std::size_t index, std::uint64_t word) const noexcept {
  const Field& f = *fields_[index];
  const std::uint64_t value = f.extract(word);
  if (!names_[index].empty()) return names_[index][value];
  const EnumSet* set = f.readValues();
  if (set == nullptr) return {};
  const EnumValue* e = set->find(value);
  return e == nullptr ? std::string_view{} : e->name;
}

std::size_t RegisterReport::write(std::uint64_t word, std::span<char> out) const noexcept {
  const Values values{*this, word};
  std::size_t size = 0;
  for (const Piece& piece : pieces_) {
    std::memcpy(out.data() + size, text_.data() + piece.offset, piece.size);
    size += piece.size;
    if (piece.last) break;
    size += cfgreg::report_detail::writeSlot(values, piece.slot, out.subspan(size));
  }
  return size;
}

}  // namespace regmap
