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
// values for reading (or for reading and writing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "register/register_breakdown.hpp"
#include "regmap/device.hpp"

namespace regmap {

class RegisterReport {
 public:
  explicit RegisterReport(const Register& reg);

  // The most bytes a report of this register takes.
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
  // Writes the report of `word` into `out`, which holds capacity() bytes;
  // returns its length.
  std::size_t write(std::uint64_t word, std::span<char> out) const noexcept;

  // The register's fields in report order, and what the report says of them.
  [[nodiscard]] std::span<const Field* const> fields() const noexcept { return fields_; }
  // The name of the enumerated value that field `index` (in report order)
  // holds in `word`, or empty.
  [[nodiscard]] std::string_view valueName(std::size_t index, std::uint64_t word) const noexcept;

  // The report's shape and values, for cfgreg's report writers.
  struct Shape;
  struct Values;

 private:
  // Text, then a slot to fill.
  struct Piece {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    cfgreg::report_detail::Slot slot;
    bool last = false;  // no slot: the end of the report
  };

  const Register* reg_;
  std::vector<const Field*> fields_;
  // For each field with values, their names by value when the field is
  // narrow enough for a table; a wider one looks its value up.
  std::vector<std::vector<std::string_view>> names_;
  std::string text_;
  std::vector<Piece> pieces_;
  std::size_t capacity_ = 0;
};

}  // namespace regmap
