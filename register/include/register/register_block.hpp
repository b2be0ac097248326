// A peripheral's or a cluster's registers at a base address: what the
// peripheral types of generated headers are built on. A peripheral type is
// a struct derived from Block with one accessor per register, each the
// register at the base plus its offset; an instance is At, that type at a
// constant address:
//
//   struct Peripheral : cfgreg::Block {
//     using Block::Block;
//     template <class R = CTRL::Register>
//     cfgreg::RegisterRef<R> CTRL() const noexcept { return at_<R, 0x8>(); }
//   };
//   inline constexpr cfgreg::At<Peripheral, 0x40004000> UART0{};
//
//   UART0->CTRL().modify(...);                                 // as RegisterAt would
//   void enable(Peripheral uart) { uart.CTRL().modify(...); }  // any instance: enable(UART0)
//
// A driver that takes a Peripheral serves every instance with the code C
// has for a pointer to a struct of registers; one that is a template over
// its peripheral gets each instance's addresses as constants.
#pragma once

#include <cstddef>
#include <cstdint>

#include "register/register_at.hpp"

namespace cfgreg {

// Called where an array index that the compiler knows is past the end: with
// optimisation, GCC and Clang reject the call with this message.
[[gnu::error("the index is past the end of the register or cluster array")]] void
indexPastTheEnd() noexcept;

// A run-time index into an array of `Count` registers or clusters, as
// generated headers take it. The rule: an index that the compiler knows is
// past the end does not compile (with optimisation; the accessors that take
// the index as a template argument check it always); one known only at run
// time stops the program with a trap (__builtin_trap) unless NDEBUG is
// defined, as assert() would, and with NDEBUG it is not checked, as a C
// array's is not. Firmware built without exceptions needs nothing else.
template <std::size_t Count>
[[nodiscard, gnu::always_inline]] inline std::size_t arrayIndex(std::size_t index) noexcept {
  if (__builtin_constant_p(index) && index >= Count) indexPastTheEnd();
#ifndef NDEBUG
  if (index >= Count) __builtin_trap();
#endif
  return index;
}

// Registers and clusters at offsets from `base`, an address known at run
// time: what a peripheral type derives from, and the type of a peripheral
// passed to a driver.
struct Block {
  std::uintptr_t base = 0;

  constexpr Block() noexcept = default;
  constexpr explicit Block(std::uintptr_t address) noexcept : base{address} {}

 protected:
  // The register of type Reg at base + Offset.
  template <typename Reg, std::uintptr_t Offset>
  [[nodiscard, gnu::always_inline]] auto at_() const noexcept {
    return at_<Reg, Offset, 1, 0>(0);
  }
  // Element `index` of an array of Count registers, Stride bytes apart:
  // a word of the registers from the base up, where each lies on a
  // multiple of its size from it (as C's struct members would) and all
  // within the largest object the target has, else the register at its
  // address.
  template <typename Reg, std::uintptr_t Offset, std::size_t Count, std::uintptr_t Stride>
  [[nodiscard, gnu::always_inline]] auto at_(std::size_t index) const noexcept {
    using Storage = typename Reg::Storage;
    constexpr std::size_t size = sizeof(Storage);
    const std::size_t element = Count == 1 ? 0 : arrayIndex<Count>(index);
    if constexpr (Offset % size == 0 && Stride % size == 0 &&
                  withinAnObject(Offset, Count, Stride, size)) {
      constexpr std::size_t extent = (Offset + Stride * (Count - 1)) / size + 1;
      return MappedRegister<Reg, WordAt<Storage, extent>>{
          WordAt<Storage, extent>{base, Offset / size + Stride / size * element}};
    } else {
      return registerAt<Reg>(base + Offset + Stride * element);
    }
  }
  // Whether `count` elements of `size` bytes, `stride` apart from `offset`,
  // end within PTRDIFF_MAX bytes of the base: the most an array of words
  // can span (2 GiB on a 32-bit target).
  static constexpr bool withinAnObject(std::uintptr_t offset, std::size_t count,
                                       std::uintptr_t stride, std::size_t size) noexcept {
    constexpr auto most = static_cast<std::uintptr_t>(PTRDIFF_MAX);
    if (offset > most - size) return false;
    return stride == 0 || count - 1 <= (most - size - offset) / stride;
  }
  // The cluster of type Sub (a Block) at base + Offset, and element `index`
  // of an array of them.
  template <typename Sub, std::uintptr_t Offset>
  [[nodiscard, gnu::always_inline]] constexpr Sub in_() const noexcept {
    return Sub{base + Offset};
  }
  template <typename Sub, std::uintptr_t Offset, std::size_t Count, std::uintptr_t Stride>
  [[nodiscard, gnu::always_inline]] constexpr Sub in_(std::size_t index) const noexcept {
    return Sub{base + Offset + Stride * arrayIndex<Count>(index)};
  }
};

// What `->` on an instance gives: the peripheral, made at its address.
template <typename P>
struct Arrow {
  P value;
  [[nodiscard, gnu::always_inline]] constexpr const P* operator->() const noexcept {
    return &value;
  }
};

// A peripheral of type P at `Address`, known when compiled: an instance, an
// empty object. `->` reaches its registers, as a C pointer to a struct of
// registers does (UART0->CTRL()), and it converts to P for a driver that
// takes one, both with the address as a constant: no load, no storage.
// (Twin tells apart two instances of one type at one address, alternates.)
template <typename P, std::uintptr_t Address, std::size_t Twin = 0>
struct At {
  using Peripheral = P;
  static constexpr std::uintptr_t base = Address;

  // NOLINTNEXTLINE(google-explicit-constructor): an instance is passed as its type
  [[nodiscard, gnu::always_inline]] constexpr operator P() const noexcept { return P{Address}; }
  [[nodiscard, gnu::always_inline]] constexpr Arrow<P> operator->() const noexcept {
    return {P{Address}};
  }
};

// `value` itself, as an expression that depends on T. Generated headers use
// it in templates, so that nothing in a template body is instantiated
// before the template is: a header then costs what it declares, not what
// every register's type would cost once used.
template <typename T, typename Value>
[[nodiscard, gnu::always_inline]] constexpr const Value& dependent(const Value& value) noexcept {
  return value;
}

// A register's path as forEachRegister() builds it, from the instance's
// name on, in room for `Capacity` characters: each register's is given to
// the visit while it is visited.
template <std::size_t Capacity>
class Path {
 public:
  template <std::size_t N>
  // NOLINTNEXTLINE(*-avoid-c-arrays): the instance's name, a literal
  explicit Path(const char (&start)[N]) noexcept {
    append(start);
  }
  // visit(path, reg) with `part` after the path so far.
  template <typename Visit, typename Reg>
  void visit(Visit& visit, const char* part, const Reg& reg) {
    const std::size_t size = append(part);
    visit(static_cast<const char*>(text_), reg);
    cut(size);
  }
  // The registers of a cluster, with its name (`part`) after the path so far.
  template <typename Visit, typename Cluster>
  void visitIn(Visit& visit, const char* part, const Cluster& cluster) {
    const std::size_t size = append(part);
    cluster.forEachRegister_(visit, *this);
    cut(size);
  }

 private:
  // Appends `part`; returns the size before.
  std::size_t append(const char* part) noexcept {
    const std::size_t before = size_;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a literal's characters
    for (; *part != '\0' && size_ < Capacity; ++part) text_[size_++] = *part;
    text_[size_] = '\0';
    return before;
  }
  void cut(std::size_t size) noexcept {
    size_ = size;
    text_[size_] = '\0';
  }
  char text_[Capacity + 1]{};  // NOLINT(*-avoid-c-arrays): a NUL-terminated path
  std::size_t size_ = 0;
};

}  // namespace cfgreg
