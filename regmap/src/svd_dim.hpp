// The elements that dim makes of one description: an array, NAME[%s],
// whose elements are NAME[0], NAME[1]...; or a list, with %s anywhere in
// the name replaced by each entry of dimIndex ("A,B,C", "0-7" or "A-D";
// 0 to dim-1 when it gives none).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svd_raw.hpp"

namespace regmap::svd {

class DimNames {
 public:
  // A description without dim has one element, its own name. `failure`
  // is set when the dim does not fit its name or its index.
  DimNames(std::string_view name, const Dim& dim, Failure& failure);

  [[nodiscard]] std::uint64_t count() const noexcept { return count_; }
  [[nodiscard]] bool isArray() const noexcept { return array_; }
  // The name of element i, as it appears in a path.
  [[nodiscard]] std::string name(std::uint64_t i) const;
  // An array's name without its brackets: CH for CH[%s].
  [[nodiscard]] std::string_view bareName() const noexcept { return before_; }
  // The name around the index: CH and nothing for CH[%s], GPIO and _EN
  // for GPIO%s_EN.
  [[nodiscard]] std::string_view before() const noexcept { return before_; }
  [[nodiscard]] std::string_view after() const noexcept { return after_; }
  // The first index, where the indices are numbers one after another
  // (0 to dim-1, or a range such as 4-7); else nothing.
  [[nodiscard]] std::optional<std::uint64_t> firstNumber() const noexcept {
    if (!expands_ || letters_ || !entries_.empty()) return std::nullopt;
    return first_;
  }
  // An array's element i named without brackets: CH2 for CH[2].
  [[nodiscard]] std::string unbracketed(std::uint64_t i) const;

 private:
  [[nodiscard]] std::string index(std::uint64_t i) const;
  // dimIndex as a range or a list; what is wrong with it, or nothing.
  std::string_view readRange(std::string_view index);
  std::string_view readList(std::string_view index);

  std::string_view name_;
  std::string_view before_;  // the name around its %s, or [%s] for an array
  std::string_view after_;
  std::uint64_t count_ = 1;
  bool array_ = false;
  bool expands_ = false;
  // dimIndex: a list of entries, or a range from `first_` (a number or a letter).
  std::vector<std::string_view> entries_;
  std::uint64_t first_ = 0;
  bool letters_ = false;
};

}  // namespace regmap::svd
