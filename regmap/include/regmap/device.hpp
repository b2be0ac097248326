// A device's register map as a CMSIS-SVD file describes it, with every
// rule of the format applied: properties inherited from the device down to
// each register, derivedFrom copies made, dim arrays and lists expanded.
// What is left are plain facts: each register's path, address, size,
// access and reset value, and its fields with their enumerated values.
//
//   regmap::Loaded loaded = regmap::loadSvdFile("stm32f4.svd");
//   if (!loaded) { report(loaded.error()); return; }
//   const regmap::Device& device = loaded.device();
//   for (const regmap::Register& reg : device.registers()) ...
//   const regmap::Register* moder = device.find("GPIOA.MODER");
//
// Paths join the peripheral, its clusters and the register with '.'; an
// element of an array is NAME[i] ("DMA.CH[2].CTRL"), an element of a list
// has its expanded name ("GPIOA.MODER"). A register of an alternateGroup
// keeps its name where no other register of its scope has that name, and
// has the group after its name, NAME_GROUP, where one has; find() takes
// NAME_GROUP for it either way.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "register/register.hpp"

namespace regmap {

namespace svd {
class DeviceBuilder;
}

// SVD's access words. A field or register that says nothing is ReadWrite.
enum class Access : std::uint8_t { ReadWrite, ReadOnly, WriteOnly, WriteOnce, ReadWriteOnce };
std::string_view accessName(Access access) noexcept;  // as SVD spells it
// SVD's word for a write effect (modifiedWriteValues): "oneToClear"...
std::string_view writeEffectName(cfgreg::WriteEffect effect) noexcept;

// What reading a field does to it (SVD's readAction).
enum class ReadAction : std::uint8_t { None, Clear, Set, Modify, ModifyExternal };
// SVD's word for it ("clear"...); empty for None.
std::string_view readActionName(ReadAction action) noexcept;

// Whether a set of enumerated values names values read, written, or both.
enum class Usage : std::uint8_t { ReadWrite, Read, Write };

struct EnumValue {
  std::string_view name;
  std::string_view description;
  std::uint64_t value = 0;
  std::uint64_t care = ~std::uint64_t{0};  // the bits that must match; an x bit is 0
  bool isDefault = false;                  // names every value that no other one does

  [[nodiscard]] constexpr bool matches(std::uint64_t v) const noexcept {
    return !isDefault && (v & care) == (value & care);
  }
};

struct EnumSet {
  std::string_view name;
  Usage usage = Usage::ReadWrite;
  std::span<const EnumValue> values;

  // The value's name: the first value that matches it, else the default one.
  [[nodiscard]] const EnumValue* find(std::uint64_t v) const noexcept;
};

struct Field {
  std::string_view name;
  std::string_view description;
  unsigned lsb = 0;
  unsigned width = 0;
  Access access = Access::ReadWrite;
  cfgreg::WriteEffect modifiedWriteValues = cfgreg::WriteEffect::Store;
  ReadAction readAction = ReadAction::None;
  std::span<const EnumSet> enums;
  std::uint32_t line = 0;

  [[nodiscard]] constexpr unsigned msb() const noexcept { return lsb + width - 1; }
  [[nodiscard]] constexpr std::uint64_t extract(std::uint64_t word) const noexcept {
    return cfgreg::BitRange<std::uint64_t>{lsb, width}.extract(word);
  }
  // The set that names the values read from the field: one for reading,
  // else one for both; nullptr if there is none.
  [[nodiscard]] const EnumSet* readValues() const noexcept;
  // The set that names the values written: one for writing, else one for both.
  [[nodiscard]] const EnumSet* writeValues() const noexcept;
  // The set a report names a value by: the one for reading if there is
  // one, else the one for writing (a write-only field's values).
  [[nodiscard]] const EnumSet* shownValues() const noexcept;
};

struct Register {
  std::string_view path;
  std::string_view name;  // the last part of the path
  std::string_view description;
  std::uint64_t address = 0;
  unsigned size = 32;  // bits: 8, 16, 32 or 64
  Access access = Access::ReadWrite;
  std::uint64_t resetValue = 0;
  std::uint64_t resetMask = ~std::uint64_t{0};
  ReadAction readAction = ReadAction::None;  // the register's own; its fields inherit it
  std::span<const Field> fields;             // as the file lists them
  std::string_view alternateGroup;
  std::string_view alternateRegister;
  std::uint32_t peripheral = 0;  // its index in Device::peripherals()
  // The description in the file it comes from: the same for the elements
  // of an array or list, and for the copies in a derived peripheral.
  std::uint32_t definition = 0;
  std::uint32_t line = 0;

  // The bits of the register that belong to some field.
  [[nodiscard]] std::uint64_t fieldBits() const noexcept;
};

struct Cluster {
  std::string_view path;
  std::string_view description;
  std::uint64_t address = 0;
  std::uint32_t line = 0;
};

struct Peripheral {
  std::string_view name;
  std::string_view description;
  std::string_view groupName;
  std::string_view derivedFrom;  // the peripheral it copies, if any
  std::uint64_t baseAddress = 0;
  std::uint32_t firstRegister = 0;  // its registers are contiguous in Device::registers()
  std::uint32_t registerCount = 0;
  std::uint32_t line = 0;
};

// A flaw that real files have and that the loader accepts: the file still
// loads, and `regview --check` lists it.
struct Diagnostic {
  // A note tells of a usual form that a reader may still want to know of
  // (a read-only field over a write-only one); only an error fails --check.
  enum class Severity : std::uint8_t { Warning, Error, Note };
  Severity severity = Severity::Warning;
  std::uint32_t line = 0;
  std::string message;
};

// Strings kept for as long as the device: each stays where it was put.
class StringStore {
 public:
  std::string_view keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> chunks_;  // NOLINT(*-avoid-c-arrays): buffers
  std::size_t used_ = 0;
  std::size_t capacity_ = 0;
};

class Device {
 public:
  [[nodiscard]] std::string_view name() const noexcept { return name_; }
  [[nodiscard]] std::string_view description() const noexcept { return description_; }
  [[nodiscard]] std::span<const Peripheral> peripherals() const noexcept { return peripherals_; }
  [[nodiscard]] std::span<const Cluster> clusters() const noexcept { return clusters_; }
  // Every register, peripheral by peripheral, each in file order.
  [[nodiscard]] std::span<const Register> registers() const noexcept { return registers_; }
  [[nodiscard]] std::span<const Diagnostic> diagnostics() const noexcept { return diagnostics_; }

  // The register at `path`, or nullptr. A register of an alternateGroup is
  // also at its path with _GROUP after its name.
  [[nodiscard]] const Register* find(std::string_view path) const noexcept;
  // Every register at `address`: one, several alternates, or none.
  [[nodiscard]] std::span<const Register* const> at(std::uint64_t address) const noexcept;

 private:
  friend class svd::DeviceBuilder;

  // Fills addresses_ and addressSlots_ from byAddress_.
  void indexAddresses();

  // The spans and views below point into these. Moving a vector keeps its
  // buffer, so they stay valid when the device moves, and inner vectors
  // are never changed once a span into them is taken.
  StringStore names_;  // the file's strings, and those made while expanding: paths, names
  std::vector<std::vector<Field>> fieldLists_;
  std::vector<std::vector<EnumSet>> enumSetLists_;
  std::vector<std::vector<EnumValue>> enumValueLists_;

  std::string_view name_;
  std::string_view description_;
  std::vector<Peripheral> peripherals_;
  std::vector<Cluster> clusters_;
  std::vector<Register> registers_;
  std::vector<Diagnostic> diagnostics_;
  std::vector<const Register*> byPath_;  // sorted by path
  // The NAME_GROUP paths of alternates whose path is their NAME alone,
  // sorted by that other path.
  std::vector<std::pair<std::string_view, const Register*>> aliases_;
  std::vector<const Register*> byAddress_;  // sorted by address, then file order
  std::vector<std::uint64_t> addresses_;    // the address of each
  // Open addressing over the distinct addresses: 1 + the index in
  // addresses_ of the first register at one, or 0 for an empty slot.
  std::vector<std::uint32_t> addressSlots_;
};

}  // namespace regmap
