// The SVD file's elements as typed descriptions, before any rule of the
// format is applied: each holds what its element says, nothing inherited,
// derivedFrom not followed, dim not expanded. Children are indices into
// RawMap's tables, so that a derived element can share its base's children.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/device.hpp"
#include "svd_number.hpp"

namespace regmap::svd {

inline constexpr std::uint32_t noIndex = UINT32_MAX;

// Indices first, first + 1... of `count` elements: a field's enumerated
// values, which the file writes one after another.
struct IndexRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;

  struct Iterator {
    std::uint32_t at;
    std::uint32_t operator*() const noexcept { return at; }
    Iterator& operator++() noexcept {
      ++at;
      return *this;
    }
    bool operator!=(Iterator other) const noexcept { return at != other.at; }
  };
  [[nodiscard]] Iterator begin() const noexcept { return {first}; }
  [[nodiscard]] Iterator end() const noexcept { return {first + count}; }
  [[nodiscard]] bool empty() const noexcept { return count == 0; }
  void push_back(std::uint32_t index) noexcept {
    if (count == 0) first = index;
    ++count;
  }
};

// The register properties group, which registers inherit from their
// cluster, peripheral and device.
struct Properties {
  std::optional<unsigned> size;
  std::optional<Access> access;
  std::optional<std::uint64_t> resetValue;
  std::optional<std::uint64_t> resetMask;

  // Each property this one gives, else `outer`'s.
  [[nodiscard]] Properties over(const Properties& outer) const {
    return {size ? size : outer.size, access ? access : outer.access,
            resetValue ? resetValue : outer.resetValue, resetMask ? resetMask : outer.resetMask};
  }
};

// dim, dimIncrement and dimIndex: an array (NAME[%s]) or a list (%s in the
// name, replaced by each entry of dimIndex).
struct Dim {
  std::optional<std::uint64_t> count;
  std::optional<std::uint64_t> increment;
  std::string_view index;  // as written: "A,B,C" or "0-7"; empty: 0 to count-1
  std::uint32_t line = 0;
};

// The values of a set, as the device keeps them: those of one set are
// written one after another, so a set is a range of one of
// RawMap::enumValues's lists.
struct RawEnumSet {
  std::string_view name;
  std::string_view derivedFrom;
  std::optional<Usage> usage;
  std::uint32_t valueList = 0;
  std::uint32_t firstValue = 0;
  std::uint32_t valueCount = 0;
  std::uint32_t field = noIndex;  // where it is written
  std::uint32_t line = 0;
};

struct RawField {
  std::string_view name;
  std::string_view description;
  std::string_view derivedFrom;
  std::optional<unsigned> lsb;
  std::optional<unsigned> width;
  std::optional<Access> access;
  std::optional<cfgreg::WriteEffect> modifiedWriteValues;
  std::optional<ReadAction> readAction;
  Dim dim;
  IndexRange enumSets;
  std::uint32_t reg = noIndex;  // where it is written
  std::uint32_t line = 0;
};

// A register or a cluster inside a peripheral or a cluster.
struct Child {
  enum class Kind : std::uint8_t { Register, Cluster };
  Kind kind = Kind::Register;
  std::uint32_t index = 0;
};

// Where a register or cluster is written: a peripheral or a cluster.
struct Scope {
  enum class Kind : std::uint8_t { Peripheral, Cluster };
  Kind kind = Kind::Peripheral;
  std::uint32_t index = noIndex;
};

struct RawRegister {
  std::string_view name;
  std::string_view description;
  std::string_view derivedFrom;
  std::string_view alternateGroup;
  std::string_view alternateRegister;
  std::optional<std::uint64_t> addressOffset;
  Properties properties;
  std::optional<cfgreg::WriteEffect> modifiedWriteValues;  // for fields that give none
  std::optional<ReadAction> readAction;
  Dim dim;
  std::vector<std::uint32_t> fields;
  Scope scope;
  std::uint32_t line = 0;
};

struct RawCluster {
  std::string_view name;
  std::string_view description;
  std::string_view derivedFrom;
  std::optional<std::uint64_t> addressOffset;
  Properties properties;
  Dim dim;
  std::vector<Child> children;
  Scope scope;
  std::uint32_t line = 0;
};

struct RawPeripheral {
  std::string_view name;
  std::string_view description;
  std::string_view derivedFrom;
  std::string_view groupName;
  std::optional<std::uint64_t> baseAddress;
  Properties properties;
  Dim dim;
  std::vector<Child> children;
  std::uint32_t line = 0;
};

struct RawDevice {
  std::string_view name;
  std::string_view description;
  Properties properties;
  std::vector<std::uint32_t> peripherals;
  std::uint32_t line = 0;
};

// A list that grows a block of Block elements at a time: its elements
// never move, so a large file's descriptions are never copied to make room,
// and it takes little more than they need.
template <typename T, std::size_t Block = 256>
class BlockList {
 public:
  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  T& operator[](std::size_t i) noexcept { return blocks_[i / Block][i % Block]; }
  const T& operator[](std::size_t i) const noexcept { return blocks_[i / Block][i % Block]; }
  T& back() noexcept { return (*this)[size_ - 1]; }
  void push_back(T value) {
    if (size_ % Block == 0) blocks_.push_back(std::make_unique<T[]>(Block));
    blocks_.back()[size_ % Block] = std::move(value);
    ++size_;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::size_t size_ = 0;
};

struct RawMap {
  RawDevice device;
  BlockList<RawPeripheral, 64> peripherals;
  BlockList<RawCluster> clusters;
  BlockList<RawRegister> registers;
  BlockList<RawField> fields;
  BlockList<RawEnumSet> enumSets;
  // Every set's values, in the order of the file, in lists that are each
  // made with room for all they will hold, so that a set's values never move.
  std::vector<std::vector<EnumValue>> enumValues;
};

// The first fatal error, or none: the file cannot be loaded.
struct Failure {
  std::uint32_t line = 0;
  std::string message;
  explicit operator bool() const noexcept { return !message.empty(); }
};

// The memory a file's model may take: 64 bytes for each byte of the file,
// 300 for each register, cluster, peripheral or field it expands to, and
// 64 MB. What the model keeps beyond the file's own text (paths, copies a
// derivedFrom makes, the expanded elements) is spent from it as it is
// made, so that a small file that would expand to gigabytes is refused
// before it takes them.
class Budget {
 public:
  static constexpr std::uint64_t perFileByte = 64;
  static constexpr std::uint64_t perElement = 300;
  static constexpr std::uint64_t base = std::uint64_t{64} << 20;

  explicit Budget(std::uint64_t fileSize) noexcept
      : limit_{fileSize > (UINT64_MAX - base) / perFileByte ? UINT64_MAX
                                                            : base + perFileByte * fileSize} {}

  // Room for `count` more elements.
  void allow(std::uint64_t count) noexcept {
    limit_ = count > (UINT64_MAX - limit_) / perElement ? UINT64_MAX : limit_ + perElement * count;
  }
  // False once more has been spent than the budget allows.
  [[nodiscard]] bool spend(std::uint64_t bytes) noexcept {
    used_ = bytes > UINT64_MAX - used_ ? UINT64_MAX : used_ + bytes;
    return used_ <= limit_;
  }
  // Gives back what a part of the loading that has ended spent and was
  // allowed: its memory is freed.
  void release(std::uint64_t elements, std::uint64_t bytes) noexcept {
    limit_ -= std::min(limit_, perElement * elements);
    used_ -= std::min(used_, bytes);
  }
  // Why a file is refused once spend() is false.
  [[nodiscard]] std::string refusal() const;

 private:
  std::uint64_t limit_;
  std::uint64_t used_ = 0;
};

// Flaws found along the way, which do not stop the load.
using Diagnostics = std::vector<Diagnostic>;

}  // namespace regmap::svd
