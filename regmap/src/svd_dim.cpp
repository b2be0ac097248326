/*
 * Turns a name with %s and its dim into the names of the elements. The constructor checks the two
 * against each other, cuts the name around the %s and reads dimIndex as a range or a list; `name`
 * and `unbracketed` then put the pieces together for one element. Pieces and entries are views, so
 * the name and the index text must outlive the object, and an object whose constructor set
 * `failure` is not ready for use.
 */
#include "svd_dim.hpp"

#include <charconv>

#include "text.hpp"

namespace regmap::svd {

using text::cat;
using text::quoted;

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The whole text must be digits: an empty one, "7x", "-1" or a number past 64 bits gives nothing.
std::optional<std::uint64_t> decimal(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool isLetter(std::string_view text) {
  return text.size() == 1 &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

DimNames::DimNames(std::string_view name, const Dim& dim, Failure& failure) : name_{name} {
  const std::size_t placeholder = name.find("%s");
  if (!dim.count) {
    if (placeholder != std::string_view::npos) {
      failure = {dim.line, cat(quoted(name), " has %s but no <dim>")};
    }
    return;
  }
  if (placeholder == std::string_view::npos) {
    failure = {dim.line, cat(quoted(name), " has <dim> but no %s in its name")};
    return;
  }
  if (name.find("%s", placeholder + 2) != std::string_view::npos) {
    failure = {dim.line, cat(quoted(name), " has %s more than once; one <dimIndex> fills one")};
    return;
  }
  expands_ = true;
  count_ = *dim.count;
  // An array has its brackets right around %s and at the very end. In CH[%s] the %s is at 3, and 3
  // + 3 is the size, 6. CH[%s]_X is a list, whose brackets are ordinary text.
  array_ = name.substr(placeholder == 0 ? 0 : placeholder - 1).starts_with("[%s]") &&
           placeholder + 3 == name.size();
  before_ = name.substr(0, array_ ? placeholder - 1 : placeholder);
  after_ = name.substr(placeholder + (array_ ? 3 : 2));
  // Checked before the index is read, since readRange takes 1 from the count and would wrap at 0.
  if (count_ == 0) {
    failure = {dim.line, "<dim> 0: an array or list needs at least one element"};
    return;
  }
  const std::string_view index = trimmed(dim.index);
  if (index.empty()) return;  // 0 to count-1
  // A comma makes it a list even when there are dashes, so "A-B,C" has the two entries A-B and C.
  const bool range =
      index.find(',') == std::string_view::npos && index.find('-') != std::string_view::npos;
  const std::string_view fault = range ? readRange(index) : readList(index);
  if (!fault.empty()) failure = {dim.line, cat("<dimIndex> ", index, fault)};
}

std::string_view DimNames::readRange(std::string_view index) {
  const std::size_t dash = index.find('-');
  const std::string_view from = index.substr(0, dash);
  const std::string_view to = index.substr(dash + 1);
  std::uint64_t last = 0;
  if (isLetter(from) && isLetter(to) && from[0] <= to[0]) {
    letters_ = true;
    first_ = static_cast<unsigned char>(from[0]);
    last = static_cast<unsigned char>(to[0]);
  } else {
    const auto low = decimal(from);
    const auto high = decimal(to);
    if (!low || !high || *low > *high) return " is not a range like 0-7 or A-D";
    first_ = *low;
    last = *high;
  }
  // Compares distances, as a range's length could overflow: 4-7 with dim 4 gives 3 on both sides.
  return last - first_ == count_ - 1 ? "" : " does not have <dim> entries";
}

std::string_view DimNames::readList(std::string_view index) {
  for (std::string_view rest = index;;) {
    const std::size_t comma = rest.find(',');
    entries_.push_back(trimmed(rest.substr(0, comma)));
    // Stops at an empty entry, or at the first one too many, so a long index cannot fill memory
    // beyond what dim allows.
    if (entries_.back().empty() || entries_.size() > count_) break;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return entries_.size() == count_ && !entries_.back().empty() ? ""
                                                               : " does not have <dim> entries";
}

// `i` must be below count(): a list is indexed without a check.
std::string DimNames::index(std::uint64_t i) const {
  if (!entries_.empty()) return std::string{entries_[i]};
  if (letters_) return {static_cast<char>(first_ + i)};  // the one letter
  return std::to_string(first_ + i);
}

std::string DimNames::name(std::uint64_t i) const {
  if (!expands_) return std::string(name_);
  std::string text(before_);
  text += array_ ? cat('[', index(i), ']') : index(i);
  text += after_;
  return text;
}

// Needs a name with dim; without one, the parts around the index are empty and only the number
// would be left.
std::string DimNames::unbracketed(std::uint64_t i) const { return cat(before_, index(i), after_); }

}  // namespace regmap::svd
