// Register<Layout>: a hardware register value of 8, 16, 32 or 64 bits, read
// and written as the whole word, as its bytes, or as named bit fields. The
// layout is one table; masks, reads, writes and the compile-time checks are
// all derived from it. A register is declared as an enum and a layout:
//
//   enum class Status : std::uint8_t { Ready, Error, Count };
//
//   struct StatusLayout {
//     using Storage = std::uint16_t;
//     using Field = Status;
//     static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
//     static constexpr auto rows = std::to_array<cfgreg::FieldRow<Status>>({
//         {Status::Ready, "Ready", 0, 1},
//         {Status::Error, "Error", 1, 1},
//         {Status::Count, "Count", 8, 4},
//     });
//   };
//   using StatusRegister = cfgreg::Register<StatusLayout>;
//
//   constexpr auto preset = StatusRegister{}.with(Status::Ready, 1).with(Status::Count, 9);
//   static_assert(preset.word() == 0x0901);
//
// Every view is shift-and-mask arithmetic on one unsigned integer: no unions,
// no compiler bit-fields, so the results are the same with any compiler and
// on any byte order, and byte1 is always the least significant byte.
#pragma once

#if __cplusplus < 202002L
#error "the register library needs C++20: compile with -std=c++20 or later"
#endif

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace cfgreg {

// The integers a register can be stored in.
template <typename T>
concept RegisterStorage = std::unsigned_integral<T> &&
    (std::numeric_limits<T>::digits == 8 || std::numeric_limits<T>::digits == 16 ||
     std::numeric_limits<T>::digits == 32 || std::numeric_limits<T>::digits == 64);

// The bytes view: byte n holds bits 8(n-1) to 8n-1 of the word, on any host.
// A register has one byte per 8 bits of storage, each size its own enum, so
// that naming a byte a register does not have is a compile error.
enum class bytes8 : std::uint8_t { byte1 = 1 };
enum class bytes16 : std::uint8_t { byte1 = 1, byte2 };
enum class bytes32 : std::uint8_t { byte1 = 1, byte2, byte3, byte4 };
enum class bytes64 : std::uint8_t { byte1 = 1, byte2, byte3, byte4, byte5, byte6, byte7, byte8 };
using bytes = bytes32;  // the configuration register's, the first release's name

// The bytes view of a Storage word: Register<Layout>::Byte.
template <typename Storage>
using BytesOf = std::conditional_t<
    sizeof(Storage) == 1, bytes8,
    std::conditional_t<sizeof(Storage) == 2, bytes16,
                       std::conditional_t<sizeof(Storage) == 4, bytes32, bytes64>>>;

// How the breakdown report shows a field's value.
enum class Radix : std::uint8_t {
  Decimal,  // plain decimal, no padding
  Hex,      // "0x" and upper-case digits, zero-padded to the field's full width
};

// Whether a layout's fields must cover every bit of its storage. Bits that
// belong to no field hold 0 in a new value and keep their value through
// every field write; word and byte writes store them like any other bit.
enum class Coverage : std::uint8_t { Complete, Partial };

// What a write to a field does in the device, beyond storing the value
// (CMSIS-SVD's modifiedWriteValues). Only a register in hardware behaves so:
// the value type stores every write as it is.
enum class WriteEffect : std::uint8_t {
  Store,         // the field takes the value written
  OneToClear,    // each 1 written clears its bit, a 0 leaves it alone
  OneToSet,      // each 1 written sets its bit
  OneToToggle,   // each 1 written inverts its bit
  ZeroToClear,   // each 0 written clears its bit, a 1 leaves it alone
  ZeroToSet,     // each 0 written sets its bit
  ZeroToToggle,  // each 0 written inverts its bit
  Clear,         // any write clears the field
  Set,           // any write sets every bit of the field
};

// Whether software may read and write a register in hardware.
enum class Access : std::uint8_t { ReadWrite, ReadOnly, WriteOnly };

// One row of a layout table. The report shows the field on report line
// `line` (counted from 1) in `radix`.
template <typename Field>
struct FieldRow {
  Field field{};
  std::string_view name;  // as the breakdown report prints it
  unsigned lsb = 0;       // lowest bit
  unsigned width = 0;     // in bits
  unsigned line = 1;
  Radix radix = Radix::Decimal;
  WriteEffect onWrite = WriteEffect::Store;
};

// A run of bits of a Storage word: its lowest bit and its width.
template <RegisterStorage Storage = std::uint32_t>
struct BitRange {
  unsigned lsb = 0;
  unsigned width = 0;

  static constexpr unsigned storageBits = std::numeric_limits<Storage>::digits;

  // The low `width` bits set. Never shifts by the full width of the storage.
  [[nodiscard]] constexpr Storage valueMask() const noexcept {
    if (width >= storageBits) return static_cast<Storage>(~Storage{0});
    return static_cast<Storage>((Wide{1} << width) - 1U);
  }
  // The range's bits in place within the word; empty if it starts past it.
  [[nodiscard]] constexpr Storage mask() const noexcept {
    return lsb < storageBits ? shiftUp(valueMask()) : Storage{0};
  }
  // The largest value the range can hold.
  [[nodiscard]] constexpr Storage maxValue() const noexcept { return valueMask(); }

  // `value` moved up to the range's position, cut to the range.
  [[nodiscard]] constexpr Storage place(Storage value) const noexcept {
    return lsb < storageBits ? static_cast<Storage>(shiftUp(value) & mask()) : Storage{0};
  }
  // The range's bits of `word`, moved down to bit 0.
  [[nodiscard]] constexpr Storage extract(Storage word) const noexcept {
    return lsb < storageBits ? static_cast<Storage>((word >> lsb) & valueMask()) : Storage{0};
  }

  friend constexpr bool operator==(BitRange, BitRange) = default;

 private:
  // Arithmetic in at least `unsigned`, as integer promotion would do anyway.
  using Wide = std::common_type_t<Storage, unsigned>;
  [[nodiscard]] constexpr Storage shiftUp(Storage value) const noexcept {
    return static_cast<Storage>(Wide{value} << lsb);
  }
};

// BitRange{lsb, width} alone is a range of a 32-bit word, as it was when the
// library had only the configuration register.
BitRange(unsigned, unsigned)->BitRange<std::uint32_t>;

// What a layout declares: the storage, the field enum, the coverage and the
// rows, one per enumerator, in enum order. It may also declare its `name`,
// the heading of its report (without one the report says "Config"), and its
// `access` in hardware (without one, ReadWrite).
template <typename L>
concept RegisterLayout = requires {
  requires RegisterStorage<typename L::Storage>;
  requires std::is_enum_v<typename L::Field>;
  { L::coverage } -> std::convertible_to<Coverage>;
  { L::rows[0] } -> std::convertible_to<const FieldRow<typename L::Field>&>;
  { L::rows.size() } -> std::convertible_to<std::size_t>;
};

template <typename L>
constexpr std::string_view nameOf() noexcept {
  if constexpr (requires { std::string_view{L::name}; }) {
    return L::name;
  } else {
    return "Config";  // what every report said before layouts had names
  }
}

template <typename L>
constexpr Access accessOf() noexcept {
  if constexpr (requires { Access{L::access}; }) {
    return L::access;
  } else {
    return Access::ReadWrite;
  }
}

namespace layout_checks {

inline constexpr std::size_t noRow = std::numeric_limits<std::size_t>::max();

// The row that breaks a rule, by index and name. A check fails through
// row_at_fault<Row{index, "name"}>, so that GCC and Clang both show the
// culprit in their note on the failed assertion.
struct Row {
  std::size_t index = noRow;
  std::array<char, 64> name{};  // cut short past 63 characters

  constexpr Row() noexcept = default;
  constexpr Row(std::size_t at, std::string_view text) noexcept : index{at} {
    for (std::size_t i = 0; i < text.size() && i + 1 < name.size(); ++i) name[i] = text[i];
  }
};

template <Row R>
struct row_at_fault {
  static constexpr bool none = R.index == noRow;
};

// What the checks need of a row: the same type for every layout, so that
// the checks are compiled once, however many layouts a program declares.
struct RowFacts {
  std::size_t field = 0;  // the enumerator's value
  std::string_view name;
  unsigned lsb = 0;
  unsigned width = 0;
  unsigned line = 0;
};
using Facts = std::span<const RowFacts>;

template <std::size_t Count, typename Rows>
constexpr std::array<RowFacts, Count> factsFrom(const Rows& rows) noexcept {
  std::array<RowFacts, Count> facts{};
  for (std::size_t i = 0; i < Count; ++i) {
    facts[i] = {static_cast<std::size_t>(rows[i].field), rows[i].name, rows[i].lsb, rows[i].width,
                rows[i].line};
  }
  return facts;
}

template <typename Layout>
inline constexpr auto factsOf =
    factsFrom<std::tuple_size_v<std::remove_cvref_t<decltype(Layout::rows)>>>(Layout::rows);

constexpr Row rowAt(Facts rows, std::size_t i) noexcept { return {i, rows[i].name}; }

// The first row whose field is not the enumerator of its index.
constexpr Row rowOutOfEnumOrder(Facts rows) noexcept {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].field != i) return rowAt(rows, i);
  }
  return {};
}

// A name is printable ASCII without a blank or the characters that
// separate a report's fields and values (',' ':') or an operand's name from
// its value ('='), so that it can be read back from a report or a command.
constexpr bool nameCanBeReadBack(std::string_view name) noexcept {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return c > ' ' && c < 0x7F && c != ',' && c != ':' && c != '=';
  });
}

// The first row whose name cannot be read back or repeats an earlier one.
constexpr Row rowWithBadName(Facts rows) noexcept {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!nameCanBeReadBack(rows[i].name)) return rowAt(rows, i);
    for (std::size_t j = 0; j < i; ++j) {
      if (rows[j].name == rows[i].name) return rowAt(rows, i);
    }
  }
  return {};
}

// The first row that is empty or reaches past the storage.
constexpr Row rowOutsideStorage(Facts rows, unsigned storageBits) noexcept {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowFacts& row = rows[i];
    if (row.width == 0 || row.lsb >= storageBits || row.width > storageBits - row.lsb) {
      return rowAt(rows, i);
    }
  }
  return {};
}

// The bits of a row in a word of 64 bits; a storage is never wider.
constexpr std::uint64_t maskOf(const RowFacts& row) noexcept {
  return BitRange<std::uint64_t>{row.lsb, row.width}.mask();
}

// The first row that shares a bit with an earlier one.
constexpr Row rowOverlapping(Facts rows) noexcept {
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if ((seen & maskOf(rows[i])) != 0) return rowAt(rows, i);
    seen |= maskOf(rows[i]);
  }
  return {};
}

// Report lines are numbered from 1, and each row's line is the one before
// it or the next: the first row that breaks this.
constexpr Row rowOnBadLine(Facts rows) noexcept {
  unsigned line = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].line != line && (i == 0 || rows[i].line != line + 1)) return rowAt(rows, i);
    line = rows[i].line;
  }
  return {};
}

template <typename Storage, typename Rows>
constexpr Storage fieldBits(const Rows& rows) noexcept {
  Storage seen = 0;
  for (const auto& row : rows) seen |= BitRange<Storage>{row.lsb, row.width}.mask();
  return seen;
}

// A check on the bits fails through uncovered_bit<bit, storage width>.
template <unsigned Bit, unsigned StorageBits>
struct uncovered_bit {
  static constexpr bool none = Bit == StorageBits;
};

// The lowest bit of a storage of `storageBits` that no field covers, or
// `storageBits` if none.
constexpr unsigned firstUncoveredBit(Facts rows, unsigned storageBits) noexcept {
  std::uint64_t seen = 0;
  for (const RowFacts& row : rows) seen |= maskOf(row);
  unsigned bit = 0;
  while (bit < storageBits && ((seen >> bit) & 1U) != 0) ++bit;
  return bit;
}

// Where each field of a layout lies, for Register's reads and writes.
template <typename Storage>
struct Placement {
  Storage mask = 0;
  unsigned lsb = 0;
};

template <typename Storage, std::size_t Count, typename Rows>
constexpr std::array<Placement<Storage>, Count + 1> placementsOf(const Rows& rows) noexcept {
  std::array<Placement<Storage>, Count + 1> table{};
  for (std::size_t i = 0; i < Count; ++i) {
    table[i] = {BitRange<Storage>{rows[i].lsb, rows[i].width}.mask(), rows[i].lsb};
  }
  return table;
}

// Every rule, each a static_assert of its own that names the row at fault.
// They stand in a function rather than in Register itself: a failed
// assertion then leaves the class usable, and the compiler reports the
// broken rule alone instead of every later use of the register.
template <typename Layout>
constexpr bool verify() noexcept {
  constexpr unsigned bits = std::numeric_limits<typename Layout::Storage>::digits;
  constexpr Facts rows = factsOf<Layout>;
  static_assert(!rows.empty(), "layout: a layout needs at least one row");
  static_assert(row_at_fault<rowOutOfEnumOrder(rows)>::none,
                "layout: the rows must be for the enumerators 0, 1, 2... in order");
  static_assert(row_at_fault<rowWithBadName(rows)>::none,
                "layout: names must be unique, printable, without blanks, ',', ':' or '='");
  static_assert(row_at_fault<rowOutsideStorage(rows, bits)>::none,
                "layout: every field must be non-empty and lie within the storage");
  static_assert(row_at_fault<rowOverlapping(rows)>::none, "layout: no two fields may share a bit");
  static_assert(Layout::coverage != Coverage::Complete ||
                    uncovered_bit<firstUncoveredBit(rows, bits), bits>::none,
                "layout: a layout with Coverage::Complete must give every bit to a field");
  static_assert(row_at_fault<rowOnBadLine(rows)>::none,
                "layout: report lines must start at 1 and rise by at most one from row to row");
  return true;
}

}  // namespace layout_checks

template <RegisterLayout L>
class Register {
 public:
  using Layout = L;
  using Storage = typename Layout::Storage;
  using Field = typename Layout::Field;
  using Byte = BytesOf<Storage>;

  static constexpr unsigned storageBits = std::numeric_limits<Storage>::digits;
  static constexpr unsigned byteCount = storageBits / 8;
  static constexpr const auto& rows = Layout::rows;
  static constexpr std::string_view registerName = nameOf<Layout>();
  static constexpr Access access = accessOf<Layout>();

  static_assert(layout_checks::verify<Layout>());

  // A new register holds 0.
  constexpr Register() noexcept = default;
  constexpr explicit Register(Storage word) noexcept : word_{word} {}

  // The word view: every bit of the storage.
  [[nodiscard]] constexpr Storage word() const noexcept { return word_; }
  constexpr void setWord(Storage word) noexcept { word_ = word; }

  // The bytes view. Writing a byte replaces its 8 bits and no others.
  [[nodiscard]] constexpr std::uint8_t get(Byte byte) const noexcept {
    return static_cast<std::uint8_t>(bitRange(byte).extract(word_));
  }
  constexpr void set(Byte byte, std::uint8_t value) noexcept { write(bitRange(byte), value); }

  // The field view. A read yields the field's bits moved down to bit 0.
  // A write replaces the field's bits and no others: a value too wide for
  // the field is masked to the field's width, its higher bits dropped.
  [[nodiscard]] constexpr Storage get(Field field) const noexcept {
    const Placement& at = placement(field);
    return static_cast<Storage>((word_ & at.mask) >> at.lsb);
  }
  constexpr void set(Field field, Storage value) noexcept {
    const Placement& at = placement(field);
    // The value is cut to the field's width before it is moved into place,
    // so that a compiler that knows it fits keeps no mask for it.
    const auto fitted = static_cast<Wide>(value) & static_cast<Wide>(at.mask >> at.lsb);
    word_ = static_cast<Storage>((word_ & ~at.mask) | (fitted << at.lsb));
  }

  // Checked writes of constants: a field or byte outside the layout, or a
  // value too wide for its field, is a compile error instead of being masked.
  template <Field F, Storage Value>
  constexpr void set() noexcept {
    static_assert(contains(F), "the field is not in the register layout");
    static_assert(Value <= bitRange(F).maxValue(), "the value is too wide for the field");
    set(F, Value);
  }
  template <Byte B, std::uint8_t Value>
  constexpr void set() noexcept {
    // Only a cast makes a byte outside the register.
    static_assert(contains(B) || byteCount != 1, "the byte is not byte1, the only byte");
    static_assert(contains(B) || byteCount != 2, "the byte is not one of byte1 to byte2");
    static_assert(contains(B) || byteCount != 4, "the byte is not one of byte1 to byte4");
    static_assert(contains(B) || byteCount != 8, "the byte is not one of byte1 to byte8");
    set(B, Value);
  }

  // Several writes in one expression: each returns a changed copy, so a
  // chain builds a value, a constant one in a constant expression, and is
  // stored once: Register{}.with(A, 1).with(B, 5). The run-time forms mask
  // as set() does; the template forms are checked as set<>() is.
  [[nodiscard]] constexpr Register with(Field field, Storage value) const noexcept {
    Register copy = *this;
    copy.set(field, value);
    return copy;
  }
  [[nodiscard]] constexpr Register with(Byte byte, std::uint8_t value) const noexcept {
    Register copy = *this;
    copy.set(byte, value);
    return copy;
  }
  template <Field F, Storage Value>
  [[nodiscard]] constexpr Register with() const noexcept {
    Register copy = *this;
    copy.template set<F, Value>();
    return copy;
  }
  template <Byte B, std::uint8_t Value>
  [[nodiscard]] constexpr Register with() const noexcept {
    Register copy = *this;
    copy.template set<B, Value>();
    return copy;
  }

  // The layout as constants: whether a field or byte belongs to the
  // register, where its bits are, and the field's name. A value outside the
  // enumeration (only reachable through a cast) gets an empty range, which
  // reads 0 and writes nothing, and an empty name.
  [[nodiscard]] static constexpr bool contains(Field field) noexcept {
    return static_cast<std::size_t>(field) < rows.size();
  }
  [[nodiscard]] static constexpr bool contains(Byte byte) noexcept {
    return byte >= Byte::byte1 && static_cast<unsigned>(byte) <= byteCount;
  }
  [[nodiscard]] static constexpr BitRange<Storage> bitRange(Field field) noexcept {
    if (!contains(field)) return {};
    const auto& row = rows[static_cast<std::size_t>(field)];
    return {row.lsb, row.width};
  }
  [[nodiscard]] static constexpr BitRange<Storage> bitRange(Byte byte) noexcept {
    if (!contains(byte)) return {};
    return {8 * (static_cast<unsigned>(byte) - 1), 8};
  }
  [[nodiscard]] static constexpr std::string_view name(Field field) noexcept {
    return contains(field) ? rows[static_cast<std::size_t>(field)].name : std::string_view{};
  }
  // The field a report labels `name`, if any.
  [[nodiscard]] static constexpr std::optional<Field> fieldByName(std::string_view name) noexcept {
    for (const auto& row : rows) {
      if (row.name == name) return row.field;
    }
    return std::nullopt;
  }
  // The bits that belong to some field.
  static constexpr Storage fieldBits = layout_checks::fieldBits<Storage>(rows);

  // The bits of the fields whose rows declare `effect`.
  [[nodiscard]] static constexpr Storage bitsWith(WriteEffect effect) noexcept {
    Storage bits = 0;
    for (const auto& row : rows) {
      if (row.onWrite == effect) bits |= BitRange<Storage>{row.lsb, row.width}.mask();
    }
    return bits;
  }

  // This value made safe to write back to the device: every field that a 1
  // clears, sets or toggles holds 0, and every field that a 0 does holds 1,
  // so that writing it changes none of them. The other fields keep their
  // values. (A field that any write clears or sets has no such value.)
  [[nodiscard]] constexpr Register neutralToWrite() const noexcept {
    constexpr auto onOne =
        static_cast<Storage>(bitsWith(WriteEffect::OneToClear) | bitsWith(WriteEffect::OneToSet) |
                             bitsWith(WriteEffect::OneToToggle));
    constexpr auto onZero =
        static_cast<Storage>(bitsWith(WriteEffect::ZeroToClear) | bitsWith(WriteEffect::ZeroToSet) |
                             bitsWith(WriteEffect::ZeroToToggle));
    return Register{static_cast<Storage>((word_ & ~onOne) | onZero)};
  }

  friend constexpr bool operator==(Register, Register) = default;

 private:
  constexpr void write(BitRange<Storage> range, Storage value) noexcept {
    word_ = static_cast<Storage>((word_ & ~range.mask()) | range.place(value));
  }

  // Each field's mask and lowest bit, computed once: a read or write of a
  // constant field is then two or three instructions at any optimisation
  // level, with nothing left to inline. A field outside the enumeration has
  // the last entry, which is empty.
  using Wide = std::common_type_t<Storage, unsigned>;
  using Placement = layout_checks::Placement<Storage>;
  static constexpr auto placements =
      layout_checks::placementsOf<Storage, std::tuple_size_v<std::remove_cvref_t<decltype(rows)>>>(
          rows);
  [[nodiscard]] static constexpr const Placement& placement(Field field) noexcept {
    return placements[contains(field) ? static_cast<std::size_t>(field) : rows.size()];
  }

  Storage word_ = 0;
};

}  // namespace cfgreg
