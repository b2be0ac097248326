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

#include <cstdint>
#include <type_traits>

#include "register/register_core.hpp"

namespace cfgreg {

// Where a register is: a constant address, known when the program is built.
template <std::uintptr_t Address>
struct FixedAddress {
  static constexpr std::uintptr_t address = Address;
  template <typename Storage>
  [[nodiscard, gnu::always_inline]] static volatile Storage* storage() noexcept {
    // An address from the device's memory map; the one cast in the library.
    // NOLINTNEXTLINE(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<volatile Storage*>(Address);
  }
};

// Where a register is: any storage of the right type, such as ordinary
// memory in a test.
template <typename Storage>
class StoragePointer {
 public:
  constexpr explicit StoragePointer(volatile Storage* storage) noexcept : storage_{storage} {}
  template <typename>
  [[nodiscard, gnu::always_inline]] volatile Storage* storage() const noexcept {
    return storage_;
  }

 private:
  volatile Storage* storage_;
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
      volatile Storage* storage) noexcept requires std::is_same_v<Location, StoragePointer<Storage>>
      : location_{storage} {}

  // One volatile load.
  [[nodiscard, gnu::always_inline]] Reg read() const noexcept {
    static_assert(Reg::access != Access::WriteOnly, "read(): the register is write-only");
    return Reg{*pointer()};
  }

  // One volatile store of `value`, exactly as given.
  [[gnu::always_inline]] void write(Reg value) const noexcept {
    static_assert(Reg::access != Access::ReadOnly, "write(): the register is read-only");
    *pointer() = value.word();
  }

  // One load, `change` applied to the value read (made neutral to write,
  // as above), one store of what it returns.
  template <typename Change>
  requires std::is_invocable_r_v<Reg, Change&, Reg>
  [[gnu::always_inline]] void modify(Change change) const {
    static_assert(Reg::access != Access::ReadOnly, "modify(): the register is read-only");
    static_assert(Reg::access != Access::WriteOnly,
                  "modify(): the register is write-only, so it cannot be read; use write()");
    const Reg now{*pointer()};
    const Reg next = change(now.neutralToWrite());
    *pointer() = next.word();
  }

  // Where the storage is.
  [[nodiscard]] std::uintptr_t address() const noexcept {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the address, as a number
    return reinterpret_cast<std::uintptr_t>(pointer());
  }

 private:
  [[nodiscard, gnu::always_inline]] volatile Storage* pointer() const noexcept {
    return location_.template storage<Storage>();
  }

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
