// The breakdown report of a register of a map, written by the same
// description and writers as the report of a register declared in C++
// (register/register_breakdown.hpp), with what a map knows besides:
//
//   GPIOA.MODER at 0x48000000      its path and address
//   Word: 0xA8000000
//   Bytes: 0x00 0x00 0x00 0xA8
//   MODER:
//     MODE15 [31:30]: 2 (Alternate)   every field, most significant first,
//     ...                             its bits, its value, and the name of
//                                     its enumerated value, if one matches
//     (bits of no field): 0x00000030  set bits that no field covers, if any
//
// A field of up to 3 bits is shown in decimal, a wider one in hexadecimal
// with a digit for every 4 bits. A value is named from the field's set of
// values for reading (or for reading and writing, or, for a field that has
// neither, for writing); a value that the set gives two names is shown
// with both, A|B. Names from the file are shown escaped where a terminal
// would act on them (regmap/display.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "register/register_breakdown.hpp"
#include "regmap/device.hpp"

namespace regmap {

// A field's value as the report shows it: "5", "0x0A".
[[nodiscard]] std::string valueText(const Field& field, std::uint64_t value);

// Appends `value` as the report writes a word: 0x and `digits` upper-case
// hex digits.
void appendHex(std::string& out, std::uint64_t value, unsigned digits);

class RegisterReport {
 public:
  // What a report is made for: to be written, or only for what it says
  // of the fields (their order, their names and the names of their
  // values), as a drawing needs, which takes less to make; a report for
  // names has a capacity() of 0 and writes nothing.
  enum class Use : std::uint8_t { Write, Names };

  explicit RegisterReport(const Register& reg, Use use = Use::Write);

  // The room a report of this register needs: the most bytes it takes, and
  // a few more that write() may change past the report's end.
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
  // Writes the report of `word` into `out`, which holds capacity() bytes;
  // returns its length.
  std::size_t write(std::uint64_t word, std::span<char> out) const noexcept;

  [[nodiscard]] const Register& reg() const noexcept { return *reg_; }
  // The register's fields in report order, and what the report says of them.
  [[nodiscard]] std::span<const Field* const> fields() const noexcept { return fields_; }
  // The name of the enumerated value that field `index` (in report order)
  // holds in `word`, as the report shows it, or empty.
  [[nodiscard]] std::string_view valueName(std::size_t index, std::uint64_t word) const noexcept;
  // The same, as the file gives it, unescaped (for JSON, which escapes
  // on its own).
  [[nodiscard]] std::string fileValueName(std::size_t index, std::uint64_t word) const;
  // The name of field `index` as the report shows it.
  [[nodiscard]] std::string_view fieldName(std::size_t index) const noexcept {
    return fieldNames_[index];
  }
  // The first field in report order whose name, as the report shows it,
  // is `name`: its index, or none. A search, not a scan.
  [[nodiscard]] std::optional<std::size_t> fieldNamed(std::string_view name) const noexcept;
  // Whether a field's radix in the report is hexadecimal (else decimal).
  [[nodiscard]] static constexpr bool showsHex(unsigned width) noexcept { return width > 3; }
  // Whether a field's value takes the names of all the patterns that match
  // it (joined, after the exact values'), as a field of up to this many
  // bits does; a wider one takes the first pattern's alone, and only when
  // no exact value names it.
  static constexpr unsigned joinedPatternBits = 8;

  // The report's shape and values, for cfgreg's report writers.
  struct Shape;
  struct Values;

 private:
  // The report as a prepared text in segments: each is copied whole, its
  // numbers (the word, the bytes, the fields' values, all of fixed width)
  // filled in at their places, and then comes what varies in length: a
  // value's name, the line of bits of no field, or nothing at the end.
  struct Number {
    std::uint32_t at = 0;  // in the segment
    unsigned shift = 0;
    std::uint64_t mask = 0;  // after the shift
    unsigned digits = 0;
    bool hex = false;
  };
  // A piece of names_ text, for a value's " (Name)".
  struct Shown {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  struct Segment {
    std::uint32_t offset = 0;  // into text_
    std::uint32_t size = 0;
    std::uint32_t firstNumber = 0;
    std::uint32_t numberCount = 0;
    cfgreg::report_detail::Slot then;  // EnumName or Uncovered
    bool last = false;
    // For a value's name from a table: the field's place and its table in
    // shownNames_; `whole` when the table holds the segment and the name in
    // one text for each value, as for a field of its own line.
    bool tabled = false;
    bool whole = false;
    unsigned shift = 0;
    std::uint64_t mask = 0;
    std::uint32_t table = 0;
  };
  friend struct SegmentBuilder;

  // The names a set of values shows, made once for all the fields that
  // share it: those that match one value joined by '|', else the
  // default's. A narrow field has a table of them by value; a wider one
  // a search among its exact values, sorted, then its patterns.
  struct SetNames {
    std::optional<std::uint32_t> table;                     // into shownNames_
    std::vector<std::pair<std::uint64_t, Shown>> exact;     // sorted by value
    std::vector<const EnumValue*> exactValues;              // sorted by value, all of them
    std::uint64_t all = 0;                                  // the field's bits
    std::vector<std::pair<const EnumValue*, Shown>> other;  // patterns, in order
    std::optional<Shown> fallback;                          // the default's
    std::uint32_t longest = 0;
  };
  std::uint32_t setNames(const EnumSet& set, unsigned width);
  void sortValues(const EnumSet& set, SetNames& names);
  void tabulate(SetNames& names);
  Shown keepName(std::string_view joined);
  Shown keepDisplayed(std::string_view name);  // as keepName, escaped
  [[nodiscard]] static std::optional<Shown> exactIn(const SetNames& names,
                                                    std::uint64_t value) noexcept;
  [[nodiscard]] static std::optional<Shown> wideName(const SetNames& names,
                                                     std::uint64_t value) noexcept;

  const Register* reg_;
  std::vector<const Field*> fields_;
  std::string fieldNamesText_;
  std::vector<std::string_view> fieldNames_;
  std::vector<std::uint32_t> byName_;  // field indices, sorted by name, then report order
  std::string heading_;
  std::vector<SetNames> sets_;
  std::vector<std::optional<std::uint32_t>> fieldSets_;  // into sets_, for each field
  // For each field with values, where its table of their names by value
  // begins in shownNames_, each name as the report shows it (" (Name)") in
  // namesText_, when the field is narrow enough for a table; a wider one
  // looks its value up.
  std::vector<std::optional<std::uint32_t>> tables_;
  std::vector<Shown> shownNames_;
  std::string namesText_;
  std::uint64_t uncovered_ = 0;  // the register's bits that no field covers
  std::string text_;
  std::vector<Segment> segments_;
  std::vector<Number> numbers_;
  std::size_t capacity_ = 0;
};

}  // namespace regmap
