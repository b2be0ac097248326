#include "regmap/device.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace regmap {

std::string_view accessName(Access access) noexcept {
  static constexpr std::array<std::string_view, 5> names{"read-write", "read-only", "write-only",
                                                         "writeOnce", "read-writeOnce"};
  return names[static_cast<std::size_t>(access)];
}

const EnumValue* EnumSet::find(std::uint64_t v) const noexcept {
  const EnumValue* fallback = nullptr;
  for (const EnumValue& e : values) {
    if (e.matches(v)) return &e;
    if (e.isDefault && fallback == nullptr) fallback = &e;
  }
  return fallback;
}

namespace {

const EnumSet* setFor(std::span<const EnumSet> sets, Usage usage) noexcept {
  const EnumSet* both = nullptr;
  for (const EnumSet& s : sets) {
    if (s.usage == usage) return &s;
    if (s.usage == Usage::ReadWrite && both == nullptr) both = &s;
  }
  return both;
}

}  // namespace

const EnumSet* Field::readValues() const noexcept { return setFor(enums, Usage::Read); }
const EnumSet* Field::writeValues() const noexcept { return setFor(enums, Usage::Write); }

std::uint64_t Register::fieldBits() const noexcept {
  std::uint64_t bits = 0;
  for (const Field& f : fields) bits |= cfgreg::BitRange<std::uint64_t>{f.lsb, f.width}.mask();
  return bits;
}

std::string_view StringStore::keep(std::string_view text) {
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  if (capacity_ - used_ < text.size()) {
    capacity_ = std::max(kChunk, text.size());
    chunks_.push_back(std::make_unique<char[]>(capacity_));
    used_ = 0;
  }
  char* at = chunks_.back().get() + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

const Register* Device::find(std::string_view path) const noexcept {
  const auto it =
      std::lower_bound(byPath_.begin(), byPath_.end(), path,
                       [](const Register* r, std::string_view p) { return r->path < p; });
  return it != byPath_.end() && (*it)->path == path ? *it : nullptr;
}

std::span<const Register* const> Device::at(std::uint64_t address) const noexcept {
  struct ByAddress {
    bool operator()(const Register* r, std::uint64_t a) const noexcept { return r->address < a; }
    bool operator()(std::uint64_t a, const Register* r) const noexcept { return a < r->address; }
  };
  const auto [first, last] =
      std::equal_range(byAddress_.begin(), byAddress_.end(), address, ByAddress{});
  return {first, last};
}

}  // namespace regmap
