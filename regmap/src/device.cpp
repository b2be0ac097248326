/*
 * Answers lookups in a register map: enumerators to their words, a value to its named entry, a
 * path or an address to registers. Paths are found by binary search in sorted lists, addresses
 * through a hash table of indices into the registers in address order. indexAddresses() builds
 * that table from byAddress_, so it must run again whenever that list changes, before at() is
 * asked. Text is copied into chunks that stay put, so views of it remain valid as more is added.
 */
#include "regmap/device.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace regmap {

std::string_view accessName(Access access) noexcept {
  // Indexed by the enumerator's number, so the order here must follow the enum's.
  static constexpr std::array<std::string_view, 5> names{"read-write", "read-only", "write-only",
                                                         "writeOnce", "read-writeOnce"};
  return names[static_cast<std::size_t>(access)];
}

std::string_view writeEffectName(cfgreg::WriteEffect effect) noexcept {
  static constexpr std::array<std::string_view, 9> names{"modify",       "oneToClear",  "oneToSet",
                                                         "oneToToggle",  "zeroToClear", "zeroToSet",
                                                         "zeroToToggle", "clear",       "set"};
  return names[static_cast<std::size_t>(effect)];
}

std::string_view readActionName(ReadAction action) noexcept {
  static constexpr std::array<std::string_view, 5> names{"", "clear", "set", "modify",
                                                         "modifyExternal"};
  return names[static_cast<std::size_t>(action)];
}

const EnumValue* EnumSet::find(std::uint64_t v) const noexcept {
  const EnumValue* fallback = nullptr;
  for (const EnumValue& e : values) {
    if (e.matches(v)) return &e;
    // A default is only remembered, since a later entry may still match; of several defaults the
    // first counts.
    if (e.isDefault && fallback == nullptr) fallback = &e;
  }
  return fallback;
}

namespace {

// A set for exactly `usage` wins even when a read-write one comes before it.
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
const EnumSet* Field::shownValues() const noexcept {
  const EnumSet* read = readValues();
  return read != nullptr ? read : writeValues();
}

std::uint64_t Register::fieldBits() const noexcept {
  std::uint64_t bits = 0;
  // Shared bits count once: [3:0] and [5:2] give 0x3F. Nothing is cut to the register's size.
  for (const Field& f : fields) bits |= cfgreg::BitRange<std::uint64_t>{f.lsb, f.width}.mask();
  return bits;
}

std::string_view StringStore::keep(std::string_view text) {
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  if (text.empty()) return {};  // needs no room, and there may be no chunk yet
  // What is left of the old chunk is given up; a text over 64 KiB gets a chunk of its own size.
  if (capacity_ - used_ < text.size()) {
    capacity_ = std::max(kChunk, text.size());
    chunks_.push_back(std::make_unique<char[]>(capacity_));  // NOLINT(*-avoid-c-arrays): a buffer
    used_ = 0;
  }
  char* at = std::span(chunks_.back().get(), capacity_).subspan(used_).data();
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

const Register* Device::find(std::string_view path) const noexcept {
  const auto it =
      std::lower_bound(byPath_.begin(), byPath_.end(), path,
                       [](const Register* r, std::string_view p) { return r->path < p; });
  // A register's own path goes before an equal alias.
  if (it != byPath_.end() && (*it)->path == path) return *it;
  const auto alias =
      std::lower_bound(aliases_.begin(), aliases_.end(), path,
                       [](const auto& a, std::string_view p) { return a.first < p; });
  return alias != aliases_.end() && alias->first == path ? alias->second : nullptr;
}

namespace {

// Where an address's search starts among `slots` (a power of two).
std::size_t slotOf(std::uint64_t address, std::size_t slots) noexcept {
  return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15) >> 32) & (slots - 1);
}

}  // namespace

void Device::indexAddresses() {
  addresses_.clear();
  for (const Register* r : byAddress_) addresses_.push_back(r->address);
  // At most half the slots fill, so a probe always meets an empty one and ends: 9 addresses take
  // 32 slots.
  std::size_t slots = 16;
  while (slots < 2 * addresses_.size()) slots *= 2;
  addressSlots_.assign(slots, 0);
  for (std::size_t i = 0; i < addresses_.size(); ++i) {
    // Equal addresses must be adjacent: for 0x10, 0x10, 0x14 the entries are 1 and 3, and at(0x10)
    // walks on from index 0 to return two registers.
    if (i > 0 && addresses_[i] == addresses_[i - 1]) continue;  // the first of each address
    std::size_t slot = slotOf(addresses_[i], slots);
    while (addressSlots_[slot] != 0) slot = (slot + 1) & (slots - 1);
    // Stored plus one, as 0 marks an empty slot.
    addressSlots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

std::span<const Register* const> Device::at(std::uint64_t address) const noexcept {
  if (addressSlots_.empty()) return {};
  const std::size_t mask = addressSlots_.size() - 1;
  for (std::size_t slot = slotOf(address, addressSlots_.size());; slot = (slot + 1) & mask) {
    const std::uint32_t entry = addressSlots_[slot];
    if (entry == 0) return {};
    const std::size_t first = entry - 1;
    // Another address may have taken this slot, so the probe goes on.
    if (addresses_[first] != address) continue;
    std::size_t last = first + 1;
    while (last < addresses_.size() && addresses_[last] == address) ++last;
    return std::span(byAddress_).subspan(first, last - first);
  }
}

}  // namespace regmap
