/*
 * Prepares a register's report once, so that writing it for a given word is mostly copying. The
 * constructor sorts the fields, stores their shown names and those of their values, then lets
 * `walk` describe the layout to a SegmentBuilder, which cuts the text into segments with room left
 * for digits. `write` goes through those segments in order, copies each, fills in its digits and
 * adds the name or other slot that follows. Everything is tied together by offsets into shared
 * strings and by one field index, which means the same field in every per-field list, so the
 * sorting has to come first.
 */
#include "regmap/report.hpp"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "regmap/display.hpp"

#include "text.hpp"

namespace regmap {

namespace {

using cfgreg::report_detail::Slot;
using cfgreg::report_detail::Source;

// Fields this narrow have their values' names in a table.
constexpr unsigned kTableBits = RegisterReport::joinedPatternBits;

// Whole lines are made for each value of each narrow field while their
// text is less than this: a register of thousands of fields with long
// names would otherwise take gigabytes.
constexpr std::size_t kWholeText = std::size_t{1} << 22;

// What a copy of a report's text may read and write past its end.
constexpr std::size_t kSpare = 16;

// The digits are filled from the last place back. An address within 32 bits gets 8 of them and a
// larger one 16, so 0x1000 reads 0x00001000.
std::string titleOf(const Register& reg) {
  std::array<char, 16> digits{};
  const std::size_t width = reg.address > 0xFFFFFFFF ? 16 : 8;
  std::uint64_t value = reg.address;
  for (std::size_t i = width; i > 0; value >>= 4) digits[--i] = "0123456789ABCDEF"[value & 0xF];
  return text::cat(displayed(reg.path), " at 0x", std::string_view(digits.data(), width));
}

}  // namespace

// NOLINTNEXTLINE(*-swappable-parameters): a value, then its digits
void appendHex(std::string& out, std::uint64_t value, unsigned digits) {
  out += "0x";
  const std::size_t at = out.size();
  // The zeros make the room that writeHex then fills in place, after whatever `out` already held.
  out.append(digits, '0');
  cfgreg::report_detail::writeHex(std::span(out).subspan(at), value);
}

std::string valueText(const Field& field, std::uint64_t value) {
  if (!RegisterReport::showsHex(field.width)) return std::to_string(value);
  std::string text;
  // Rounded up to whole hex digits: a field of 5 bits takes (5 + 3) / 4 = 2.
  appendHex(text, value, (field.width + 3) / 4);
  return text;
}

// The fixed side of the report, which `measure` and `walk` both read; using one shape for both
// keeps the measured capacity in step with the text that is built.
struct RegisterReport::Shape {
  const RegisterReport& report;
  std::string titleText;

  [[nodiscard]] std::string_view title() const noexcept { return titleText; }
  [[nodiscard]] std::string_view heading() const noexcept { return report.heading_; }
  [[nodiscard]] unsigned storageBits() const noexcept { return report.reg_->size; }
  [[nodiscard]] std::size_t fieldCount() const noexcept { return report.fields_.size(); }
  [[nodiscard]] cfgreg::report_detail::Field field(std::size_t i) const noexcept {
    const Field& f = *report.fields_[i];
    const auto set = report.fieldSets_[i];
    return {report.fieldNames_[i],
            f.lsb,
            f.width,
            static_cast<unsigned>(i + 1),
            showsHex(f.width) ? cfgreg::Radix::Hex : cfgreg::Radix::Decimal,
            true,
            set ? report.sets_[*set].longest : 0};
  }
  [[nodiscard]] static constexpr bool showsUncovered() noexcept { return true; }
};

// The changing side of the report: `write` hands it to writeSlot for a slot whose text is not in a
// table.
struct RegisterReport::Values {
  const RegisterReport& report;
  std::uint64_t word;

  [[nodiscard]] std::uint64_t value(Slot slot) const noexcept {
    switch (slot.source) {
      case Source::Word:
        return word & cfgreg::BitRange<std::uint64_t>{0, report.reg_->size}.maxValue();
      // Byte 0 is the lowest: for the word 0x1234, index 1 gives 0x12.
      case Source::Byte: return (word >> (8 * slot.index)) & 0xFF;
      case Source::Field: return report.fields_[slot.index]->extract(word);
      case Source::Uncovered: return word & report.uncovered_;
      // A name is not a number; it is asked for through enumName instead, and here the slot counts
      // as 0.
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
  // Index in numbers_ of the open segment's first number; those from there to the end belong to
  // it.
  std::uint32_t firstNumber = 0;

  void text(std::string_view t) { report.text_.append(t); }
  void number(std::uint64_t n) { report.text_.append(std::to_string(n)); }
  void slot(Slot s) {
    // These two end the segment, and `write` produces their text after it. The other slots take a
    // fixed number of digits, so they stay inside the segment as zeros to be overwritten.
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
    // The place is counted from the segment's start, not the text's, because `write` puts the
    // segment wherever the output has got to. A slot for byte 2 is recorded with shift 16 and mask
    // 0xFF.
    report.numbers_.push_back({static_cast<std::uint32_t>(report.text_.size()) - start, lsb,
                               cfgreg::BitRange<std::uint64_t>{0, width}.maxValue(), s.digits,
                               s.radix == cfgreg::Radix::Hex});
    report.text_.append(s.digits, '0');
  }
  // Ends the open segment at the current end of the text and opens the next one there. `then` is
  // what follows the segment; with `last` set nothing does, and `write` stops.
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
      // Whole lines need the segment's only number to be the very field whose name follows, since
      // one value then settles all of the text. The size is checked before a field's lines are
      // made, so the last field let in may carry the text past the limit.
      if (segment.numberCount == 1 && report.numbers_.back().shift == f.lsb &&
          report.numbers_.back().mask == segment.mask && report.namesText_.size() < kWholeText) {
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
    // Whole lines go into the same list as the names, after them, so this is where the line for
    // value 0 will be.
    const auto table = static_cast<std::uint32_t>(report.shownNames_.size());
    std::string line;
    // One turn for each value, which stays small because only fields narrow enough for a table get
    // here.
    for (std::uint64_t v = 0; v <= segment.mask; ++v) {
      line.assign(report.text_, segment.offset, segment.size);
      if (n.hex) {
        cfgreg::report_detail::writeHex(std::span(line).subspan(n.at, n.digits), v);
      } else {
        line[n.at] = static_cast<char>('0' + v);
      }
      // Taken by value, since the push_back below may move the list. segment.table must still
      // point at the names here; it is turned to the whole lines only after the loop.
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

RegisterReport::RegisterReport(const Register& reg, Use use)
    : reg_{&reg}, heading_{displayed(reg.name)} {
  for (const Field& f : reg.fields) fields_.push_back(&f);
  // Highest field first: bits 7 to 4 come before bits 3 to 0. Of two that end at the same bit, the
  // one that starts higher, the narrower, comes first.
  std::ranges::stable_sort(fields_, [](const Field* a, const Field* b) {
    return a->msb() != b->msb() ? a->msb() > b->msb() : a->lsb > b->lsb;
  });
  // The ends are noted first and the views made in a second pass, because appending may move the
  // text and leave earlier views dangling.
  std::vector<std::size_t> ends;
  for (const Field* f : fields_) {
    appendDisplayed(fieldNamesText_, f->name);
    ends.push_back(fieldNamesText_.size());
  }
  for (std::size_t i = 0, from = 0; i < ends.size(); from = ends[i++]) {
    fieldNames_.push_back(std::string_view(fieldNamesText_).substr(from, ends[i] - from));
  }
  // Field indices in order of shown name, for the binary search in fieldNamed; the fields
  // themselves keep their order by bits.
  for (std::uint32_t i = 0; i < fieldNames_.size(); ++i) byName_.push_back(i);
  std::ranges::stable_sort(byName_, {}, [this](std::uint32_t i) { return fieldNames_[i]; });
  // Fields of an array share their set: its names are made once.
  std::unordered_map<const EnumSet*, std::uint32_t> made;
  // Each turn adds one entry to both fieldSets_ and tables_, empty or not, so that both can be
  // indexed by field.
  for (const Field* f : fields_) {
    const EnumSet* set = f->shownValues();
    if (set == nullptr) {
      fieldSets_.emplace_back();
      tables_.emplace_back();
      continue;
    }
    const auto [it, isNew] = made.try_emplace(set, 0);
    if (isNew) it->second = setNames(*set, f->width);
    fieldSets_.emplace_back(it->second);
    tables_.push_back(sets_[it->second].table);
  }
  // The register's bits that no field covers: 8 bits with fields over 0x0F leave 0xF0.
  uncovered_ = cfgreg::BitRange<std::uint64_t>{0, reg.size}.maxValue() & ~reg.fieldBits();
  // Value names can be looked up from here on, but there are no segments, so `write` would give no
  // text.
  if (use == Use::Names) return;
  const Shape shape{*this, titleOf(reg)};
  capacity_ = cfgreg::report_detail::measure(shape).size;
  SegmentBuilder builder{*this};
  cfgreg::report_detail::walk(shape, builder);
  // Text after the last slot is still in the open segment and would be lost without this.
  builder.close({}, true);
  // Padding for copyText, which reads in whole pieces of 16. It is added once both texts are
  // complete, so that no name or segment lies behind it.
  text_.append(kSpare, '\0');
  namesText_.append(kSpare, '\0');
  capacity_ += kSpare;
}

// Compares with the names as displayed, not as the file spells them. Where several fields share a
// name, the stable sort makes this the first of them in report order.
std::optional<std::size_t> RegisterReport::fieldNamed(std::string_view name) const noexcept {
  const auto it = std::ranges::lower_bound(byName_, name, {},
                                           [this](std::uint32_t i) { return fieldNames_[i]; });
  if (it == byName_.end() || fieldNames_[*it] != name) return std::nullopt;
  return *it;
}

// Names are stored ready to copy, with their brackets: ON becomes " (ON)" with size 5. Code that
// wants the bare name skips 2 characters and takes 3 off the size.
RegisterReport::Shown RegisterReport::keepDisplayed(std::string_view name) {
  const auto offset = static_cast<std::uint32_t>(namesText_.size());
  namesText_ += " (";
  appendDisplayed(namesText_, name);
  namesText_ += ')';
  return {offset, static_cast<std::uint32_t>(namesText_.size() - offset)};
}

// As keepDisplayed, but for text already made displayable, which must not go through that a second
// time.
RegisterReport::Shown RegisterReport::keepName(std::string_view joined) {
  const Shown shown{static_cast<std::uint32_t>(namesText_.size()),
                    static_cast<std::uint32_t>(joined.size() + 3)};
  namesText_ += " (";
  namesText_ += joined;
  namesText_ += ')';
  return shown;
}

std::uint32_t RegisterReport::setNames(const EnumSet& set, unsigned width) {
  SetNames names;
  names.all = cfgreg::BitRange<std::uint64_t>{0, width}.maxValue();
  // This must come before tabulate, which looks each value up in the sorted lists.
  sortValues(set, names);
  if (width <= kTableBits) tabulate(names);
  sets_.push_back(std::move(names));
  return static_cast<std::uint32_t>(sets_.size() - 1);
}

// Sorts the set's values into one fallback, those that name a single value, and patterns that
// leave some bits open. The pointers kept lead into the set, so it must outlive the report.
void RegisterReport::sortValues(const EnumSet& set, SetNames& names) {
  const std::uint64_t all = names.all;
  const auto kept = [&](const EnumValue& v) {
    const Shown shown = keepDisplayed(v.name);
    names.longest = std::max(names.longest, shown.size - 3);
    return shown;
  };
  std::vector<const EnumValue*>& exact = names.exactValues;
  for (const EnumValue& v : set.values) {
    if (v.isDefault) {
      // Only the first default counts; later ones are dropped.
      if (!names.fallback) names.fallback = kept(v);
    } else if ((v.value & v.care & ~all) != 0) {
      continue;  // wider than the field: never read
    } else if ((v.care & all) == all) {
      // Each bit of the field matters to this value, so it matches just one. Its name is not
      // stored yet, as others may have to be joined to it.
      exact.push_back(&v);
    } else {
      names.other.emplace_back(&v, kept(v));
    }
  }
  // The values that name exactly one value of the field, by value, each
  // value's names joined.
  std::ranges::stable_sort(exact, {}, [all](const EnumValue* v) { return v->value & all; });
  std::string joined;
  // The inner loop moves `i` past all entries of one value, so ON and EN, both for 1, become one
  // entry " (ON|EN)".
  for (std::size_t i = 0; i < exact.size();) {
    const std::uint64_t value = exact[i]->value & all;
    joined.clear();
    for (; i < exact.size() && (exact[i]->value & all) == value; ++i) {
      if (!joined.empty()) joined += '|';
      appendDisplayed(joined, exact[i]->name);
    }
    names.exact.emplace_back(value, keepName(joined));
    names.longest = std::max(names.longest, names.exact.back().second.size - 3);
  }
}

// Gives each value from 0 to the field's highest its finished name, so that reading one is a
// single index: the name for `v` is at names.table + v.
void RegisterReport::tabulate(SetNames& names) {
  names.table = static_cast<std::uint32_t>(shownNames_.size());
  std::string joined;
  for (std::uint64_t v = 0; v <= names.all; ++v) {
    // Every name that matches: the exact ones, then the patterns'.
    const std::optional<Shown> exactName = exactIn(names, v);
    joined.clear();
    // A copy without the brackets, needed because more names may be joined to it and keepName
    // makes namesText_ grow.
    if (exactName) joined.assign(namesText_, exactName->offset + 2, exactName->size - 3);
    for (const auto& [value, name] : names.other) {
      if (!value->matches(v)) continue;
      if (!joined.empty()) joined += '|';
      joined.append(namesText_, name.offset + 2, name.size - 3);
    }
    if (joined.empty()) {
      // An empty entry still has to be added, or the later values would slip out of place;
      // valueName turns size 0 into no name.
      shownNames_.push_back(names.fallback.value_or(Shown{}));
      continue;
    }
    // Joining can only lengthen the text, so an equal size means no pattern was added and the
    // stored exact name serves again.
    const bool single = exactName && joined.size() + 3 == exactName->size;
    shownNames_.push_back(single ? *exactName : keepName(joined));
    names.longest = std::max(names.longest, shownNames_.back().size - 3);
  }
}

std::optional<RegisterReport::Shown> RegisterReport::exactIn(const SetNames& names,
                                                             std::uint64_t value) noexcept {
  const auto it =
      std::ranges::lower_bound(names.exact, value, {}, &std::pair<std::uint64_t, Shown>::first);
  if (it != names.exact.end() && it->first == value) return it->second;
  return std::nullopt;
}

// For fields too wide for a table: an exact name wins, then the first matching pattern in the
// set's order, then the default. Unlike a table, it joins no patterns, so nothing is built while a
// report is written.
std::optional<RegisterReport::Shown> RegisterReport::wideName(const SetNames& names,
                                                              std::uint64_t value) noexcept {
  if (const std::optional<Shown> exact = exactIn(names, value)) return exact;
  for (const auto& [v, name] : names.other) {
    if (v->matches(value)) return name;
  }
  return names.fallback;
}

// Gives names as the file spells them, while the stored texts hold the displayed form; so it goes
// back to the EnumValue entries instead of namesText_.
std::string RegisterReport::fileValueName(std::size_t index, std::uint64_t word) const {
  if (!fieldSets_[index]) return {};
  const SetNames& names = sets_[*fieldSets_[index]];
  const std::uint64_t value = fields_[index]->extract(word);
  std::string joined;
  const auto add = [&joined](std::string_view name) {
    if (!joined.empty()) joined += '|';
    joined += name;
  };
  const auto all = names.all;
  // The search uses the same masked value that sortValues sorted by; with another key it could
  // miss entries.
  auto it = std::ranges::lower_bound(names.exactValues, value, {},
                                     [all](const EnumValue* v) { return v->value & all; });
  for (; it != names.exactValues.end() && ((*it)->value & all) == value; ++it) add((*it)->name);
  // As the report: a narrow field's patterns all join; a wide one's first, alone.
  for (const auto& [v, shown] : names.other) {
    if (!v->matches(value) || (!names.table && !joined.empty())) continue;
    add(v->name);
    if (!names.table) break;
  }
  // names.fallback only says that there is a default and holds its displayed text; its own
  // spelling is found in the set again.
  if (joined.empty() && names.fallback) {
    for (const EnumValue& v : fields_[index]->shownValues()->values) {
      if (v.isDefault) return std::string(v.name);
    }
  }
  return joined;
}

// NOLINTNEXTLINE(*-swappable-parameters): a field, and the word it is in
std::string_view RegisterReport::valueName(std::size_t index, std::uint64_t word) const noexcept {
  const Field& f = *fields_[index];
  const std::uint64_t value = f.extract(word);
  std::optional<Shown> shown;
  if (tables_[index]) {
    // Extracted values never exceed the field's mask, so the index stays within the field's part
    // of the table.
    shown = shownNames_[*tables_[index] + value];
  } else if (fieldSets_[index]) {
    shown = wideName(sets_[*fieldSets_[index]], value);
  }
  if (!shown || shown->size == 0) return {};
  return std::string_view(namesText_).substr(shown->offset + 2, shown->size - 3);
}

namespace {

// Copies `size` bytes, and up to 15 more, in pieces of 16: a few moves
// with no branch on the size for the short texts of a report. Both the
// texts copied from and the room written to have that much to spare.
[[gnu::always_inline]] inline void copyText(std::span<char> to, std::span<const char> from,
                                            std::size_t size) noexcept {
  // A size of 20 copies 32 bytes; the 12 too many are overwritten by what comes next or end up in
  // the spare room.
  for (std::size_t at = 0; at < size; at += kSpare) {
    std::memcpy(to.subspan(at).data(), from.subspan(at).data(), kSpare);
  }
}

}  // namespace

// `out` needs room for capacity_ characters, spare included, as the copies run past the end of the
// text. The return value is the length of the real text.
std::size_t RegisterReport::write(std::uint64_t word, std::span<char> out) const noexcept {
  std::size_t size = 0;
  for (const Segment& segment : segments_) {
    const std::span<const char> names(namesText_);
    if (segment.whole) {
      // The field's value picks a line that already holds text, digits and name, so there is
      // nothing to fill in.
      const Shown shown = shownNames_[segment.table + ((word >> segment.shift) & segment.mask)];
      copyText(out.subspan(size), names.subspan(shown.offset), shown.size);
      size += shown.size;
      continue;
    }
    const std::span<char> at = out.subspan(size);
    copyText(at, std::span<const char>(text_).subspan(segment.offset), segment.size);
    // The digits go in after the copy, which has just laid zeros in their places.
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
