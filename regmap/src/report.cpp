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

// What a copy of a report's text may read and write past its end.
constexpr std::size_t kSpare = 16;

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

// NOLINTNEXTLINE(*-swappable-parameters): a value, then its digits
void appendHex(std::string& out, std::uint64_t value, unsigned digits) {
  out += "0x";
  const std::size_t at = out.size();
  out.append(digits, '0');
  cfgreg::report_detail::writeHex(std::span(out).subspan(at), value);
}

std::string valueText(const Field& field, std::uint64_t value) {
  if (!showsInHex(field)) return std::to_string(value);
  std::string text;
  appendHex(text, value, (field.width + 3) / 4);
  return text;
}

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
            showsInHex(f) ? cfgreg::Radix::Hex : cfgreg::Radix::Decimal,
            true,
            longestName(f.readValues())};
  }
  [[nodiscard]] static constexpr bool showsUncovered() noexcept { return true; }
};

struct RegisterReport::Values {
  const RegisterReport& report;
  std::uint64_t word;

  [[nodiscard]] std::uint64_t value(Slot slot) const noexcept {
    switch (slot.source) {
      case Source::Word:
        return word & cfgreg::BitRange<std::uint64_t>{0, report.reg_->size}.maxValue();
      case Source::Byte: return (word >> (8 * slot.index)) & 0xFF;
      case Source::Field: return report.fields_[slot.index]->extract(word);
      case Source::Uncovered: return word & report.uncovered_;
      case Source::EnumName: break;
    }
    return 0;
  }
  [[nodiscard]] std::string_view enumName(unsigned index) const noexcept {
    return report.valueName(index, word);
  }
};

// Records a report's description as the segments of a prepared text.
struct SegmentBuilder {
  RegisterReport& report;
  std::uint32_t start = 0;  // where the open segment begins in the text
  std::uint32_t firstNumber = 0;

  void text(std::string_view t) { report.text_.append(t); }
  void number(std::uint64_t n) { report.text_.append(std::to_string(n)); }
  void slot(Slot s) {
    if (s.source == Source::EnumName || s.source == Source::Uncovered) {
      close(s, false);
      return;
    }
    unsigned lsb = 0;
    unsigned width = report.reg_->size;
    if (s.source == Source::Byte) {
      lsb = 8 * s.index;
      width = 8;
    } else if (s.source == Source::Field) {
      lsb = report.fields_[s.index]->lsb;
      width = report.fields_[s.index]->width;
    }
    report.numbers_.push_back({static_cast<std::uint32_t>(report.text_.size()) - start, lsb,
                               cfgreg::BitRange<std::uint64_t>{0, width}.maxValue(), s.digits,
                               s.radix == cfgreg::Radix::Hex});
    report.text_.append(s.digits, '0');
  }
  void close(Slot then, bool last) {
    const auto end = static_cast<std::uint32_t>(report.text_.size());
    const auto numbers = static_cast<std::uint32_t>(report.numbers_.size());
    RegisterReport::Segment segment{start, end - start, firstNumber, numbers - firstNumber,
                                    then,  last};
    if (!last && then.source == Source::EnumName && report.tables_[then.index]) {
      const Field& f = *report.fields_[then.index];
      segment.tabled = true;
      segment.shift = f.lsb;
      segment.mask = cfgreg::BitRange<std::uint64_t>{0, f.width}.maxValue();
      segment.table = *report.tables_[then.index];
      if (segment.numberCount == 1 && report.numbers_.back().shift == f.lsb &&
          report.numbers_.back().mask == segment.mask) {
        wholeLines(segment);
      }
    }
    report.segments_.push_back(segment);
    start = end;
    firstNumber = numbers;
  }
  // A segment whose one number is the field whose name follows: the text
  // of both, written once for each of the field's values.
  void wholeLines(RegisterReport::Segment& segment) {
    const RegisterReport::Number n = report.numbers_.back();
    const auto table = static_cast<std::uint32_t>(report.shownNames_.size());
    std::string line;
    for (std::uint64_t v = 0; v <= segment.mask; ++v) {
      line.assign(report.text_, segment.offset, segment.size);
      if (n.hex) {
        cfgreg::report_detail::writeHex(std::span(line).subspan(n.at, n.digits), v);
      } else {
        line[n.at] = static_cast<char>('0' + v);
      }
      const RegisterReport::Shown name = report.shownNames_[segment.table + v];
      line.append(report.namesText_, name.offset, name.size);
      report.shownNames_.push_back({static_cast<std::uint32_t>(report.namesText_.size()),
                                    static_cast<std::uint32_t>(line.size())});
      report.namesText_ += line;
    }
    segment.whole = true;
    segment.table = table;
  }
};

std::vector<const Field*> reportOrder(const Register& reg) {
  std::vector<const Field*> fields;
  for (const Field& f : reg.fields) fields.push_back(&f);
  std::ranges::stable_sort(fields, [](const Field* a, const Field* b) {
    return a->msb() != b->msb() ? a->msb() > b->msb() : a->lsb > b->lsb;
  });
  return fields;
}

std::string_view readName(const Field& field, std::uint64_t value) noexcept {
  const EnumSet* set = field.readValues();
  const EnumValue* e = set == nullptr ? nullptr : set->find(value);
  return e == nullptr ? std::string_view{} : e->name;
}

RegisterReport::RegisterReport(const Register& reg) : reg_{&reg}, fields_{reportOrder(reg)} {
  for (const Field* f : fields_) {
    const EnumSet* set = f->readValues();
    if (set == nullptr || f->width > kTableBits) {
      tables_.emplace_back();
      continue;
    }
    tables_.emplace_back(static_cast<std::uint32_t>(shownNames_.size()));
    for (std::uint64_t v = 0; v < (std::uint64_t{1} << f->width); ++v) {
      const EnumValue* e = set->find(v);
      shownNames_.push_back({static_cast<std::uint32_t>(namesText_.size()),
                             e == nullptr ? 0 : static_cast<std::uint32_t>(e->name.size() + 3)});
      if (e != nullptr) namesText_ += text::cat(" (", e->name, ')');
    }
  }
  uncovered_ = cfgreg::BitRange<std::uint64_t>{0, reg.size}.maxValue() & ~reg.fieldBits();
  const Shape shape{*this, titleOf(reg)};
  capacity_ = cfgreg::report_detail::measure(shape).size;
  SegmentBuilder builder{*this};
  cfgreg::report_detail::walk(shape, builder);
  builder.close({}, true);
  text_.append(kSpare, '\0');
  namesText_.append(kSpare, '\0');
  capacity_ += kSpare;
}

// NOLINTNEXTLINE(*-swappable-parameters): a field, and the word it is in
std::string_view RegisterReport::valueName(std::size_t index, std::uint64_t word) const noexcept {
  const Field& f = *fields_[index];
  const std::uint64_t value = f.extract(word);
  if (tables_[index]) {
    const Shown shown = shownNames_[*tables_[index] + value];
    return shown.size == 0 ? std::string_view{}
                           : std::string_view(namesText_).substr(shown.offset + 2, shown.size - 3);
  }
  return readName(f, value);
}

namespace {

// Copies `size` bytes, and up to 15 more, in pieces of 16: a few moves
// with no branch on the size for the short texts of a report. Both the
// texts copied from and the room written to have that much to spare.
[[gnu::always_inline]] inline void copyText(std::span<char> to, std::span<const char> from,
                                            std::size_t size) noexcept {
  for (std::size_t at = 0; at < size; at += kSpare) {
    std::memcpy(to.subspan(at).data(), from.subspan(at).data(), kSpare);
  }
}

}  // namespace

std::size_t RegisterReport::write(std::uint64_t word, std::span<char> out) const noexcept {
  std::size_t size = 0;
  for (const Segment& segment : segments_) {
    const std::span<const char> names(namesText_);
    if (segment.whole) {
      const Shown shown = shownNames_[segment.table + ((word >> segment.shift) & segment.mask)];
      copyText(out.subspan(size), names.subspan(shown.offset), shown.size);
      size += shown.size;
      continue;
    }
    const std::span<char> at = out.subspan(size);
    copyText(at, std::span<const char>(text_).subspan(segment.offset), segment.size);
    for (const Number& n : std::span(numbers_).subspan(segment.firstNumber, segment.numberCount)) {
      const std::uint64_t value = (word >> n.shift) & n.mask;
      if (n.hex) {
        cfgreg::report_detail::writeHex(at.subspan(n.at, n.digits), value);
      } else {
        at[n.at] = static_cast<char>('0' + value);  // a field of up to 3 bits
      }
    }
    size += segment.size;
    if (segment.last) break;
    if (segment.tabled) {
      const Shown shown = shownNames_[segment.table + ((word >> segment.shift) & segment.mask)];
      copyText(out.subspan(size), names.subspan(shown.offset), shown.size);
      size += shown.size;
    } else {
      size +=
          cfgreg::report_detail::writeSlot(Values{*this, word}, segment.then, out.subspan(size));
    }
  }
  return size;
}

}  // namespace regmap
