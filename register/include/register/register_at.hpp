// A register in hardware: a Register<Layout> value read from and written to
// the device's storage through volatile loads and stores of the storage
// type, and nothing else.
//
//   using Ctrl = cfgreg::RegisterAt<CtrlRegister, 0x40004008>;   // a fixed address
//   Ctrl{}.write(CtrlRegister{}.with(ctrl::TxEnable, 1));       // one store
//   const CtrlRegister now = Ctrl{}.read();                     // one load
//   Ctrl{}.modify([](CtrlRegister r) { return r.with(ctrl::RxEnable, 1); });
//
//   std::uint32_t word = 0;                  // ordinary memory, as in a test
//   cfgreg::RegisterRef<CtrlRegister> ref{&word};
//
//   auto ctrl = cfgreg::registerAt<CtrlRegister>(base + 8);  // an address known at run time
//
// The layout's `access` decides what may be done: a read-only register has
// no write() or modify(), a write-only one no read() or modify(); either
// misuse does not compile.
//
// Fields that a written 1 clears (WriteEffect::OneToClear, a status flag
// for example) would all be cleared by writing back a value read with them
// set. modify() therefore hands its function the value read with every
// such field at its harmless value (see Register::neutralToWrite()): the
// function sets a flag to 1 to clear that flag and no other. write()
// stores exactly the value given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "register/register_core.hpp"

namespace cfgreg {

// Where a register is, for MappedRegister: a location gives the storage's
// address (storage<Storage>()), and loads and stores it (load<Storage>(),
// store<Storage>(value)), each one volatile access of the storage type.

// Loads and stores through a pointer: what a location with one does.
template <typename Location>
struct ThroughPointer {
  template <typename Storage>
  [[nodiscard, gnu::always_inline]] Storage load() const noexcept {
    return *static_cast<const Location&>(*this).template storage<Storage>();
  }
  template <typename Storage>
  [[gnu::always_inline]] void store(Storage value) const noexcept {
    *static_cast<const Location&>(*this).template storage<Storage>() = value;
  }
};

// A constant address, known when the program is built.
template <std::uintptr_t Address>
struct FixedAddress : ThroughPointer<FixedAddress<Address>> {
  static constexpr std::uintptr_t address = Address;
  template <typename Storage>
  [[nodiscard, gnu::always_inline]] static volatile Storage* storage() noexcept {
    // An address from the device's memory map.
    // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<volatile Storage*>(Address);
  }
};

// Any storage of the right type, such as ordinary memory in a test.
template <typename Storage>
class StoragePointer : public ThroughPointer<StoragePointer<Storage>> {
 public:
  constexpr explicit StoragePointer(volatile Storage* storage) noexcept : storage_{storage} {}
  template <typename>
  [[nodiscard, gnu::always_inline]] volatile Storage* storage() const noexcept {
    return storage_;
  }

 private:
  volatile Storage* storage_;
};

// Word `index` of `Extent` words of Storage at `base`: a register of a
// peripheral, reached as a C struct's member is, so that the registers of
// one peripheral share its base address in one of the processor's
// registers and each access takes its offset, as C's would.
template <typename Storage, std::size_t Extent>
class WordAt {
 public:
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): an address, then a count of words
  constexpr WordAt(std::uintptr_t base, std::size_t index) noexcept : base_{base}, index_{index} {}
  template <typename>
  [[nodiscard, gnu::always_inline]] volatile Storage* storage() const noexcept {
    return &words()->word[index_];
  }
  template <typename>
  [[nodiscard, gnu::always_inline]] Storage load() const noexcept {
    return words()->word[index_];
  }
  template <typename>
  [[gnu::always_inline]] void store(Storage value) const noexcept {
    words()->word[index_] = value;
  }

 private:
  struct Words {
    Storage word[Extent];  // NOLINT(*-avoid-c-arrays): the registers as the device lays them out
  };
  [[nodiscard, gnu::always_inline]] volatile Words* words() const noexcept {
    // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<volatile Words*>(base_);
  }
  std::uintptr_t base_;
  std::size_t index_;
};

template <typename Reg, typename Location>
class MappedRegister {
 public:
  using Register = Reg;
  using Storage = typename Reg::Storage;
  using Place = Location;

  constexpr MappedRegister() noexcept = default;
  constexpr explicit MappedRegister(Location location) noexcept : location_{location} {}
  // Over storage of the register's type, for RegisterRef.
  constexpr explicit MappedRegister(
      volatile Storage* storage) noexcept requires traits::same<Location, StoragePointer<Storage>>
      : location_{storage} {}

  // One volatile load.
  [[nodiscard, gnu::always_inline]] Reg read() const noexcept {
    static_assert(Reg::access != Access::WriteOnly, "read(): the register is write-only");
    return Reg{location_.template load<Storage>()};
  }

  // One volatile store of `value`, exactly as given.
  [[gnu::always_inline]] void write(Reg value) const noexcept {
    static_assert(Reg::access != Access::ReadOnly, "write(): the register is read-only");
    location_.template store<Storage>(value.word());
  }

  // One load, `change` applied to the value read (made neutral to write,
  // as above), one store of what it returns.
  template <typename Change>
  requires requires(Change& change, Reg value) {
    { change(static_cast<Reg&&>(value)) } -> ConvertsTo<Reg>;
  }
  [[gnu::always_inline]] void modify(Change change) const {
    static_assert(Reg::access != Access::ReadOnly, "modify(): the register is read-only");
    static_assert(Reg::access != Access::WriteOnly,
                  "modify(): the register is write-only, so it cannot be read; use write()");
    const Reg now{location_.template load<Storage>()};
    const Reg next = change(now.neutralToWrite());
    location_.template store<Storage>(next.word());
  }

  // Where the storage is.
  [[nodiscard]] std::uintptr_t address() const noexcept {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the address, as a number
    return reinterpret_cast<std::uintptr_t>(location_.template storage<Storage>());
  }

 private:
  [[no_unique_address]] Location location_{};
};

// A register at a constant address: an empty object, so that every access
// compiles to a load or store at that address.
template <typename Reg, std::uintptr_t Address>
using RegisterAt = MappedRegister<Reg, FixedAddress<Address>>;

// A register over a pointer to its storage.
template <typename Reg>
using RegisterRef = MappedRegister<Reg, StoragePointer<typename Reg::Storage>>;

// The register at `address`, a number known at run time, such as a
// peripheral's base address plus the register's offset. With a constant
// address it compiles to the same accesses as RegisterAt.
template <typename Reg>
[[nodiscard, gnu::always_inline]] inline RegisterRef<Reg> registerAt(
    std::uintptr_t address) noexcept {
  // An address from the device's memory map, as FixedAddress makes it.
  // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
  return RegisterRef<Reg>{reinterpret_cast<volatile typename Reg::Storage*>(address)};
}

}  // namespace cfgreg
