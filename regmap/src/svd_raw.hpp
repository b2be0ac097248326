// The SVD file's elements as typed descriptions, before any rule of the
// format is applied: each holds what its element says, nothing inherited,
// derivedFrom not followed, dim not expanded. Children are indices into
// RawMap's tables, so that a derived element can share its base's children.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "regmap/device.hpp"
#include "svd_number.hpp"

namespace regmap::svd {

inline constexpr std::uint32_t noIndex = UINT32_MAX;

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

struct RawEnumValue {
  std::string_view name;
  std::string_view description;
  Pattern pattern;
  bool isDefault = false;
  std::uint32_t line = 0;
};

struct RawEnumSet {
  std::string_view name;
  std::string_view derivedFrom;
  std::optional<Usage> usage;
  std::vector<RawEnumValue> values;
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
  std::vector<std::uint32_t> enumSets;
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

struct RawMap {
  RawDevice device;
  std::vector<RawPeripheral> peripherals;
  std::vector<RawCluster> clusters;
  std::vector<RawRegister> registers;
  std::vector<RawField> fields;
  std::vector<RawEnumSet> enumSets;
};

// The first fatal error, or none: the file cannot be loaded.
struct Failure {
  std::uint32_t line = 0;
  std::string message;
  explicit operator bool() const noexcept { return !message.empty(); }
};

// Flaws found along the way, which do not stop the load.
using Diagnostics = std::vector<Diagnostic>;

}  // namespace regmap::svd
