// ConfigRegister: one 32-bit configuration register value, read and written
// as the whole word, as four bytes, or as fifteen named bit fields.
//
// All three views are arithmetic on one std::uint32_t, so a write through
// one view is seen at once through the others, and the results do not
// depend on the compiler, the optimisation level or the host's byte order.
//
//   cfgreg::ConfigRegister reg{0xFFFFFFFF};
//   reg.set(cfgreg::bytes::byte1, 0x11);         // word is now 0xFFFFFF11
//   reg.set(cfgreg::config::Reserved, 0x1234);   // word is now 0xFFFF1234
//   reg.get(cfgreg::config::ClockDivider);       // 7
#pragma once

#include <cstdint>
#include <type_traits>

#include "register/config_layout.hpp"

namespace cfgreg {

class ConfigRegister {
 public:
  // A new register holds 0.
  constexpr ConfigRegister() noexcept = default;
  constexpr explicit ConfigRegister(std::uint32_t word) noexcept : word_{word} {}

  // The word view: all 32 bits.
  [[nodiscard]] constexpr std::uint32_t word() const noexcept { return word_; }
  constexpr void setWord(std::uint32_t word) noexcept { word_ = word; }

  // The bytes view. Writing a byte replaces its 8 bits and no others.
  [[nodiscard]] constexpr std::uint8_t get(bytes byte) const noexcept {
    return static_cast<std::uint8_t>(read(bitRange(byte)));
  }
  constexpr void set(bytes byte, std::uint8_t value) noexcept { write(bitRange(byte), value); }

  // The config view. A read yields the field's bits moved down to bit 0.
  // A write replaces the field's bits and no others: a value too wide for
  // the field is masked to the field's width, its higher bits dropped.
  [[nodiscard]] constexpr std::uint32_t get(config field) const noexcept {
    return read(bitRange(field));
  }
  constexpr void set(config field, std::uint32_t value) noexcept { write(bitRange(field), value); }

  // Checked writes of constants: a field outside the layout, or a value too
  // wide for its field, is a compile error instead of being masked.
  template <config Field, std::uint32_t Value>
  constexpr void set() noexcept {
    static_assert(inLayout(Field), "the field is not in the register layout");
    static_assert(Value <= bitRange(Field).maxValue(), "the value is too wide for the field");
    set(Field, Value);
  }
  template <bytes Byte, std::uint8_t Value>
  constexpr void set() noexcept {
    static_assert(inLayout(Byte), "the byte is not one of byte1 to byte4");
    set(Byte, Value);
  }

  friend constexpr bool operator==(ConfigRegister, ConfigRegister) = default;

 private:
  [[nodiscard]] constexpr std::uint32_t read(BitRange range) const noexcept {
    return (word_ >> range.lsb) & range.valueMask();
  }
  constexpr void write(BitRange range, std::uint32_t value) noexcept {
    word_ = (word_ & ~range.mask()) | ((value << range.lsb) & range.mask());
  }

  std::uint32_t word_ = 0;
};

static_assert(sizeof(ConfigRegister) == 4, "the register is one 32-bit word and nothing else");
static_assert(std::is_trivially_copyable_v<ConfigRegister>, "copying is a plain copy of 32 bits");
static_assert(std::is_standard_layout_v<ConfigRegister>);

}  // namespace cfgreg
