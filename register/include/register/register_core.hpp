// The register library without the standard library's text types: the
// value type Register<Layout> and everything it derives from a layout's
// table, built on <cstddef> and <cstdint> alone (<type_traits>, <limits>
// and <concepts> would cost a file that includes it more than all the
// rest). Headers that firmware includes in every file (those regview
// --emit-cpp writes) need no more, so that including them costs little
// more than a C header. register/register.hpp adds what a layout written
// by hand uses: FieldRow's names as std::string_view, and
// Register::fieldByName().
#pragma once

#if __cplusplus < 202002L
#error "the register library needs C++20: compile with -std=c++20 or later"
#endif

#include <cstddef>
#include <cstdint>

namespace cfgreg {

// The few type traits the library needs, from the compilers' built-ins and
// a few lines: <type_traits> alone would cost a file that includes a
// generated header more than the rest of the library.
namespace traits {

template <bool Condition, typename Then, typename Else>
struct Choose {
  using type = Then;
};
template <typename Then, typename Else>
struct Choose<false, Then, Else> {
  using type = Else;
};
// Then if Condition holds, else Else (std::conditional_t).
template <bool Condition, typename Then, typename Else>
using choose = typename Choose<Condition, Then, Else>::type;

template <typename T>
struct Bare {
  using type = T;
};
template <typename T>
struct Bare<const T> {
  using type = T;
};
template <typename T>
struct Bare<volatile T> {
  using type = T;
};
template <typename T>
struct Bare<const volatile T> {
  using type = T;
};
template <typename T>
struct Bare<T&> : Bare<T> {};
template <typename T>
struct Bare<T&&> : Bare<T> {};
// T without a reference or const and volatile (std::remove_cvref_t).
template <typename T>
using bare = typename Bare<T>::type;

template <typename T, typename U>
inline constexpr bool same = __is_same(T, U);
template <typename T>
inline constexpr bool isEnum = __is_enum(T);

// Whether T is one of List.
template <typename T, typename... List>
inline constexpr bool oneOf = (__is_same(T, List) || ...);
// The integer types (std::is_integral_v), cv-qualified or not; here also
// a reference to one, which no caller passes.
template <typename T>
inline constexpr bool integer =
    oneOf<bare<T>, bool, char, signed char, unsigned char, wchar_t, char16_t, char32_t, short,
          unsigned short, int, unsigned, long, unsigned long, long long, unsigned long long>
#if defined(__cpp_char8_t)  // not with -fno-char8_t
    || __is_same(bare<T>, char8_t)
#endif
    ;

// Whether a From converts to a To (std::is_convertible_v): whether a
// function that returns To can return a From.
template <typename To>
void takes(To) noexcept;
template <typename From, typename To>
concept convertsTo = requires(From (&from)()) {
  takes<To>(from());
};

}  // namespace traits

// The bits of an unsigned integer type (std::numeric_limits<T>::digits),
// on targets whose bytes have 8 bits.
template <typename T>
inline constexpr unsigned digitsOf = static_cast<unsigned>(sizeof(T)) * 8U;

// A storage's arithmetic type, at least `unsigned`, as integer promotion
// makes it anyway (std::common_type_t<Storage, unsigned>).
template <typename Storage>
using Widened = decltype(Storage{} | 0U);

// An integer type (std::integral), and a type that converts to To
// (std::convertible_to, as far as layouts need it).
template <typename T>
concept Integer = traits::integer<T>;
template <typename From, typename To>
concept ConvertsTo = traits::convertsTo<From, To>;

// The integers a register can be stored in: unsigned, of 8, 16, 32 or 64
// bits (bool, whose one bit is its value, is none).
template <typename T>
concept RegisterStorage = Integer<T> &&(T(0) < T(-1)) && !traits::same<T, bool> &&
                          (digitsOf<T> == 8 || digitsOf<T> == 16 || digitsOf<T> == 32 ||
                           digitsOf<T> == 64);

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
using BytesOf =
    traits::choose<sizeof(Storage) == 1, bytes8,
                   traits::choose<sizeof(Storage) == 2, bytes16,
                                  traits::choose<sizeof(Storage) == 4, bytes32, bytes64>>>;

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

// The text and the tables below are walked with pointers, as this header
// has no std::span or std::string_view to walk them with.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
// A name as a layout spells it: a string literal, viewed as its characters
// without the closing NUL. Generated headers name their fields with it;
// register/register.hpp lets a layout use std::string_view instead.
class Name {
 public:
  constexpr Name() noexcept = default;
  template <std::size_t N>
  // NOLINTNEXTLINE(*-avoid-c-arrays,google-explicit-constructor): a literal, as "CTRL"
  constexpr Name(const char (&text)[N]) noexcept : text_{text}, size_{N - 1} {}
  constexpr Name(const char* text, std::size_t size) noexcept : text_{text}, size_{size} {}

  [[nodiscard]] constexpr const char* data() const noexcept { return text_; }
  [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
  [[nodiscard]] constexpr bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] constexpr char operator[](std::size_t i) const noexcept { return text_[i]; }
  [[nodiscard]] constexpr const char* begin() const noexcept { return text_; }
  [[nodiscard]] constexpr const char* end() const noexcept { return text_ + size_; }

  friend constexpr bool operator==(Name a, Name b) noexcept {
    if (a.size_ != b.size_) return false;
    for (std::size_t i = 0; i < a.size_; ++i) {
      if (a.text_[i] != b.text_[i]) return false;
    }
    return true;
  }

 private:
  const char* text_ = "";
  std::size_t size_ = 0;
};

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

// A character a name may hold: printable ASCII, but not a blank or the
// characters that separate a report's fields and values (',' ':') or an
// operand's name from its value ('='), so that the name can be read back
// from a report or a command.
constexpr bool readableInName(char c) noexcept {
  return c > ' ' && c < 0x7F && c != ',' && c != ':' && c != '=';
}

// A fixed number of values in one object, as std::array holds them, for the
// tables of generated headers and of the library itself.
template <typename T, std::size_t N>
struct Table {
  T items[N == 0 ? 1 : N];  // NOLINT(*-avoid-c-arrays): the storage of an aggregate

  [[nodiscard]] static constexpr std::size_t size() noexcept { return N; }
  [[nodiscard]] constexpr const T& operator[](std::size_t i) const noexcept { return items[i]; }
  [[nodiscard]] constexpr T& operator[](std::size_t i) noexcept { return items[i]; }
  [[nodiscard]] constexpr const T* begin() const noexcept { return items; }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): one past the last item
  [[nodiscard]] constexpr const T* end() const noexcept { return items + N; }
};

// One row of a layout table. The report shows the field on report line
// `line` (counted from 1) in `radix`. `TextType` is how the name is held:
// cfgreg::Name, or std::string_view, the default that register/register.hpp
// gives (FieldRow<Field>).
template <typename Field, typename TextType>
struct FieldRow {
  Field field{};
  TextType name;       // as the breakdown report prints it
  unsigned lsb = 0;    // lowest bit
  unsigned width = 0;  // in bits
  unsigned line = 1;
  Radix radix = Radix::Decimal;
  WriteEffect onWrite = WriteEffect::Store;
};

template <typename Row, typename Field>
inline constexpr bool isFieldRowOf = false;
template <typename Field, typename TextType>
inline constexpr bool isFieldRowOf<FieldRow<Field, TextType>, Field> = true;
// A row of a layout whose field enum is Field, with names of any text type.
template <typename Row, typename Field>
concept FieldRowOf = isFieldRowOf<traits::bare<Row>, Field>;

// A run of bits of a Storage word: its lowest bit and its width.
template <RegisterStorage Storage = std::uint32_t>
struct BitRange {
  unsigned lsb = 0;
  unsigned width = 0;

  static constexpr unsigned storageBits = digitsOf<Storage>;

  // The low `width` bits set. Never shifts by the full width of the storage.
  [[nodiscard, gnu::always_inline]] constexpr Storage valueMask() const noexcept {
    if (width >= storageBits) return static_cast<Storage>(~Storage{0});
    return static_cast<Storage>((Wide{1} << width) - 1U);
  }
  // The range's bits in place within the word; empty if it starts past it.
  [[nodiscard, gnu::always_inline]] constexpr Storage mask() const noexcept {
    return lsb < storageBits ? shiftUp(valueMask()) : Storage{0};
  }
  // The largest value the range can hold.
  [[nodiscard, gnu::always_inline]] constexpr Storage maxValue() const noexcept {
    return valueMask();
  }

  // `value` moved up to the range's position, cut to the range.
  [[nodiscard, gnu::always_inline]] constexpr Storage place(Storage value) const noexcept {
    return lsb < storageBits ? static_cast<Storage>(shiftUp(value) & mask()) : Storage{0};
  }
  // The range's bits of `word`, moved down to bit 0.
  [[nodiscard, gnu::always_inline]] constexpr Storage extract(Storage word) const noexcept {
    return lsb < storageBits ? static_cast<Storage>((word >> lsb) & valueMask()) : Storage{0};
  }

  friend constexpr bool operator==(BitRange, BitRange) = default;

 private:
  using Wide = Widened<Storage>;
  [[nodiscard, gnu::always_inline]] constexpr Storage shiftUp(Storage value) const noexcept {
    return static_cast<Storage>(Wide{value} << lsb);
  }
};

// BitRange{lsb, width} alone is a range of a 32-bit word, as it was when the
// library had only the configuration register.
BitRange(unsigned, unsigned)->BitRange<std::uint32_t>;

// A layout given as text (TextLayout): the register's name, a NUL, a
// heading, then its table, one field a line from bit 0 upward:
//
//   "NAME\0" "BITS COVERAGE ACCESS 0xRESET\n" "NAME LSB WIDTH[ EFFECT]\n"...
//
// BITS is 8, 16, 32 or 64, COVERAGE Complete or Partial, ACCESS ReadWrite,
// ReadOnly or WriteOnly, RESET upper-case hex digits, and EFFECT CMSIS-SVD's
// word for a write effect (oneToClear...). Each field gets a report line of
// its own, in hex from 4 bits up. Generated headers write their layouts
// so, as the least text a compiler reads: the rows are made from it when
// the register is first used. A heading that does not read so does not
// compile; a line of the table that does not gives a row of width 0, which
// the layout's checks reject. The text is read by index and in one pass
// that checks the rules of a layout on the way: a compiler evaluates that
// several times faster than a parse into rows and then a pass of checks.
// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): as for Name

// What the heading says, where the table starts and how many rows it has.
struct TextHeading {
  std::size_t nameSize = 0;
  unsigned bits = 0;  // 0 if the heading does not read
  Coverage coverage = Coverage::Partial;
  Access access = Access::ReadWrite;
  std::uint64_t resetValue = 0;
  std::size_t tableStart = 0;
  std::size_t rowCount = 0;
};

namespace table_text {

constexpr WriteEffect effectNamed(Name word, bool& known) noexcept {
  constexpr Name words[] = {"oneToClear",  "oneToSet",  "oneToToggle",  // NOLINT(*-avoid-c-arrays)
                            "zeroToClear", "zeroToSet", "zeroToToggle", "clear", "set"};
  for (std::size_t i = 0; i < sizeof words / sizeof words[0]; ++i) {
    if (words[i] == word) return static_cast<WriteEffect>(i + 1);
  }
  known = false;
  return WriteEffect::Store;
}

// Whether `word` stands at `at`, followed by a blank or a line's end; `at`
// is then past both.
constexpr bool take(const char* text, std::size_t size, std::size_t& at, Name word) noexcept {
  if (size - at <= word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (text[at + k] != word[k]) return false;
  }
  if (text[at + word.size()] != ' ' && text[at + word.size()] != '\n') return false;
  at += word.size() + 1;
  return true;
}

// The number in decimal digits at `at` (at most five), which `at` is then
// past; `good` false if there are none.
constexpr unsigned number(const char* text, std::size_t size, std::size_t& at,
                          bool& good) noexcept {
  const std::size_t digits = at;
  unsigned value = 0;
  for (; at < size && text[at] >= '0' && text[at] <= '9' && at - digits < 5; ++at) {
    value = value * 10 + static_cast<unsigned>(text[at] - '0');
  }
  good = good && at != digits;
  return value;
}

// The heading's bits, coverage and access, from `at`.
constexpr bool readHeadingWords(const char* text, std::size_t size, std::size_t& at,
                                TextHeading& heading) noexcept {
  bool good = true;
  heading.bits = number(text, size, at, good);
  good =
      good && (heading.bits == 8 || heading.bits == 16 || heading.bits == 32 || heading.bits == 64);
  good = good && at < size && text[at++] == ' ';
  if (take(text, size, at, "Complete")) {
    heading.coverage = Coverage::Complete;
  } else {
    good = good && take(text, size, at, "Partial");
  }
  if (take(text, size, at, "ReadOnly")) {
    heading.access = Access::ReadOnly;
  } else if (take(text, size, at, "WriteOnly")) {
    heading.access = Access::WriteOnly;
  } else {
    good = good && take(text, size, at, "ReadWrite");
  }
  return good;
}

// The heading's reset value, "0x" and hex digits no more than the storage
// holds, from `at` to the line's end, which `at` is then at.
constexpr bool readResetValue(const char* text, std::size_t size, std::size_t& at,
                              TextHeading& heading) noexcept {
  if (size - at <= 2 || text[at] != '0' || text[at + 1] != 'x') return false;
  at += 2;
  const std::size_t digits = at;
  for (; at < size && text[at] != '\n'; ++at) {
    const char c = text[at];
    const bool decimal = c >= '0' && c <= '9';
    if (!decimal && (c < 'A' || c > 'F')) return false;
    heading.resetValue =
        (heading.resetValue << 4U) | static_cast<unsigned>(decimal ? c - '0' : c - 'A' + 10);
  }
  return at != digits && (at - digits) * 4 <= heading.bits && at < size;
}

constexpr TextHeading headingOf(const char* text, std::size_t size) noexcept {
  TextHeading heading{};
  std::size_t at = 0;
  while (at < size && text[at] != '\0') ++at;
  heading.nameSize = at;
  if (at++ == size || !readHeadingWords(text, size, at, heading) ||
      !readResetValue(text, size, at, heading)) {
    return TextHeading{heading.nameSize};
  }
  heading.tableStart = at + 1;
  for (std::size_t i = heading.tableStart; i < size; ++i) {
    heading.rowCount += text[i] == '\n' ? 1 : 0;
  }
  // A last line without its end is a row too, which then does not read.
  if (size > heading.tableStart && text[size - 1] != '\n') ++heading.rowCount;
  return heading;
}

// One line of the table as read, with what the rules need of its name.
struct Line {
  Name name;
  unsigned lsb = 0;
  unsigned width = 0;  // 0 if the line does not read
  Radix radix = Radix::Decimal;
  WriteEffect effect = WriteEffect::Store;
  unsigned hash = 0;
  bool readable = true;  // every character readableInName()
};

// The line at `at`, which `at` is then past.
constexpr Line readLine(const char* text, std::size_t size, std::size_t& at) noexcept {
  Line line{};
  const std::size_t start = at;
  for (; at < size && text[at] != ' '; ++at) {
    const char c = text[at];
    line.readable = line.readable && readableInName(c);
    line.hash = line.hash * 31U + static_cast<unsigned char>(c);
  }
  line.name = Name{text + start, at - start};
  bool good = true;
  unsigned numbers[2] = {0, 0};  // NOLINT(*-avoid-c-arrays): the lowest bit, the width
  for (unsigned& value : numbers) {
    good = good && at < size && text[at] == ' ';
    if (at < size) ++at;
    value = number(text, size, at, good);
  }
  if (at < size && text[at] == ' ') {
    const std::size_t word = ++at;
    while (at < size && text[at] != '\n') ++at;
    line.effect = effectNamed(Name{text + word, at - word}, good);
  }
  good = good && at < size && text[at] == '\n';
  if (at < size) ++at;
  line.lsb = numbers[0];
  line.width = good ? numbers[1] : 0;
  line.radix = numbers[1] > 3 ? Radix::Hex : Radix::Decimal;
  return line;
}

// Whether a line's name can be read back and its bits lie within `bits`
// of storage, none of them in `seen`, which then holds them too.
constexpr bool placeable(const Line& line, unsigned bits, std::uint64_t& seen) noexcept {
  if (!line.readable || line.name.empty() || line.width == 0 || line.lsb >= bits ||
      line.width > bits - line.lsb) {
    return false;
  }
  const std::uint64_t mask = BitRange<std::uint64_t>{line.lsb, line.width}.mask();
  const bool free = (seen & mask) == 0;
  seen |= mask;
  return free;
}

// Whether row `k`'s name is that of an earlier row (of the same hash).
template <typename Rows>
constexpr bool repeatsName(const Rows& rows, const unsigned* hashes, std::size_t k) noexcept {
  for (std::size_t j = 0; j < k; ++j) {
    if (hashes[j] == hashes[k] && rows[j].name == rows[k].name) return true;
  }
  return false;
}

}  // namespace table_text

// A layout's rows read from its text, and whether they keep every rule
// that layout_checks::verify() holds a layout to.
template <typename Field, std::size_t Count>
struct ParsedTable {
  Table<FieldRow<Field, Name>, Count> rows{};
  bool keepsEveryRule = false;
};

// The table of a layout's text, which `heading` has read (see above).
// Names are compared only where a small hash of them has been seen before.
// A layout that breaks a rule is then checked again rule by rule, to name
// the row at fault.
template <typename Field, std::size_t Count>
constexpr ParsedTable<Field, Count> parseTable(const char* text, std::size_t size,
                                               const TextHeading& heading) noexcept {
  ParsedTable<Field, Count> parsed{};
  unsigned hashes[Count == 0 ? 1 : Count]{};  // NOLINT(*-avoid-c-arrays): scratch
  std::uint64_t seen = 0;                     // the bits of the fields so far
  std::uint64_t hashesSeen = 0;               // bit (hash % 64) of each name so far
  bool keeps = Count != 0;
  std::size_t at = heading.tableStart;
  for (std::size_t k = 0; k < Count; ++k) {
    const table_text::Line line = table_text::readLine(text, size, at);
    parsed.rows.items[k] = {static_cast<Field>(k),        line.name,  line.lsb,   line.width,
                            static_cast<unsigned>(k + 1), line.radix, line.effect};
    // The row's field is enumerator k, unless the enum cannot hold k.
    keeps = keeps && static_cast<std::size_t>(static_cast<Field>(k)) == k &&
            table_text::placeable(line, heading.bits, seen);
    if (!keeps) continue;
    hashes[k] = line.hash;
    const std::uint64_t bucket = std::uint64_t{1} << (line.hash % 64U);
    if ((hashesSeen & bucket) != 0) keeps = !table_text::repeatsName(parsed.rows, hashes, k);
    hashesSeen |= bucket;
  }
  parsed.keepsEveryRule = keeps && (heading.coverage != Coverage::Complete ||
                                    seen == BitRange<std::uint64_t>{0, heading.bits}.mask());
  return parsed;
}

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

// The types of the values of the fields of the enum Field, by field: `void`
// for a field without values of its own (see ValueOf). (Naming it declares
// nothing until a layout that names it is used.)
template <typename Field, typename... T>
struct ValueTypes {};

// The unsigned type of `Bits` bits.
template <unsigned Bits>
using StorageOfBits =
    traits::choose<Bits == 8, std::uint8_t,
                   traits::choose<Bits == 16, std::uint16_t,
                                  traits::choose<Bits == 64, std::uint64_t, std::uint32_t>>>;

// A layout given as one text, `Text`: the register's name, a NUL, a line of
// its storage's bits, coverage, access in hardware and reset value, then
// its table (see TextHeading above). Generated headers declare each
// register's layout so, an alias of this template over an array of text:
// naming it costs a compiler one short declaration, and nothing is made
// from the text until the register is first used.
//
//   inline constexpr char rows[] =
//       "STATE\0" "32 Partial ReadWrite 0x00000000\n" "TXBF 0 1\n" "RXBF 1 1\n";
//   using Layout = cfgreg::TextLayout<Field, rows, ValueTypes<Field, TXBF>>;
template <typename F, const auto& Text, typename V = ValueTypes<F>>
struct TextLayout {
 private:
  static constexpr std::size_t textSize = sizeof Text - 1;  // without the closing NUL
  static constexpr TextHeading heading_ = table_text::headingOf(Text, textSize);
  static_assert(heading_.bits != 0,
                "TextLayout: the text is a name, a NUL, then a line \"BITS COVERAGE ACCESS "
                "0xRESET\" (\"32 Partial ReadWrite 0x00000000\") before the table");

 public:
  using Storage = StorageOfBits<heading_.bits>;
  using Field = F;
  using Values = V;
  static constexpr Coverage coverage = heading_.coverage;
  static constexpr Access access = heading_.access;
  static constexpr auto resetValue = static_cast<Storage>(heading_.resetValue);

 private:
  static constexpr auto parsed_ = parseTable<F, heading_.rowCount>(Text, textSize, heading_);

 public:
  static constexpr Name name{Text, heading_.nameSize};
  static constexpr const auto& rows = parsed_.rows;
  // Whether the rows keep every rule of a layout, found as they were read.
  static constexpr bool rowsKeepEveryRule = parsed_.keepsEveryRule;
};

// What a layout declares: the storage, the field enum, the coverage and the
// rows, one per enumerator, in enum order. It may also declare its `name`,
// the heading of its report (without one the report says "Config"), its
// `access` in hardware (without one, ReadWrite) and its `resetValue`.
template <typename L>
concept RegisterLayout = requires {
  requires RegisterStorage<typename L::Storage>;
  requires traits::isEnum<typename L::Field>;
  { L::coverage } -> ConvertsTo<Coverage>;
  { L::rows[0] } -> FieldRowOf<typename L::Field>;
  { L::rows.size() } -> ConvertsTo<std::size_t>;
};

template <typename L>
concept DeclaresResetValue = requires {
  { L::resetValue } -> ConvertsTo<typename L::Storage>;
};

// How the layout's rows hold names.
template <typename L>
using TextOf = traits::bare<decltype(L::rows[0].name)>;

template <typename L>
constexpr TextOf<L> nameOf() noexcept {
  if constexpr (requires { TextOf<L>{L::name}; }) {
    return TextOf<L>{L::name};
  } else {
    return TextOf<L>{"Config"};  // what every report said before layouts had names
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

// A field's values, where a generated header gives them a type of their
// own: an enumeration named in the layout's `Values`, a ValueTypes<...> of
// one type per field in row order (void, or nothing past the last, for a
// field that has none).
namespace value_checks {

template <std::size_t I, typename List>
struct TypeAt {
  using type = void;
};
template <typename Field, typename First, typename... Rest>
struct TypeAt<0, ValueTypes<Field, First, Rest...>> {
  using type = First;
};
template <std::size_t I, typename Field, typename First, typename... Rest>
struct TypeAt<I, ValueTypes<Field, First, Rest...>> {
  using type = typename TypeAt<I - 1, ValueTypes<Field, Rest...>>::type;
};

template <typename Layout, auto F>
struct ValueTypeOf {
  using type = typename Layout::Storage;
};
template <typename Layout, auto F>
requires requires { typename Layout::Values; }
struct ValueTypeOf<Layout, F> {
  using Own = typename TypeAt<static_cast<std::size_t>(F), typename Layout::Values>::type;
  using type = traits::choose<traits::same<Own, void>, typename Layout::Storage, Own>;
};

// Whether field F, whose values have type `Values` (the storage type if it
// has none of its own), takes a `Value`: a number, or one of its values. A
// check fails through this template, so that the compiler's note names
// both the field and the value's type.
template <auto F, typename Values, typename Value>
struct field_takes_value {
  static constexpr bool value = traits::integer<Value> || traits::same<Value, Values>;
};

}  // namespace value_checks

// The type of field F's values: its own, if the layout gives it one, else
// the storage type.
template <typename Layout, auto F>
using ValueOf = typename value_checks::ValueTypeOf<Layout, F>::type;

namespace layout_checks {

inline constexpr std::size_t noRow = ~std::size_t{0};

// The row that breaks a rule, by index and name. A check fails through
// row_at_fault<Row{index, "name"}>, so that GCC and Clang both show the
// culprit in their note on the failed assertion.
struct Row {
  std::size_t index = noRow;
  char name[64]{};  // NOLINT(*-avoid-c-arrays): a template argument; cut short past 63

  constexpr Row() noexcept = default;
  template <typename Text>
  constexpr Row(std::size_t at, const Text& text) noexcept : index{at} {
    for (std::size_t i = 0; i < text.size() && i + 1 < sizeof name; ++i) name[i] = text[i];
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
  Name name;
  unsigned lsb = 0;
  unsigned width = 0;
  unsigned line = 0;
  std::uint64_t hash = 0;  // of the name, so that names are compared as numbers first
  bool readable = false;   // nameCanBeReadBack(name)
};

// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): as for Name
// The facts of a layout's rows, in order.
class Facts {
 public:
  constexpr Facts(const RowFacts* rows, std::size_t count) noexcept : rows_{rows}, count_{count} {}
  [[nodiscard]] constexpr std::size_t size() const noexcept { return count_; }
  [[nodiscard]] constexpr bool empty() const noexcept { return count_ == 0; }
  [[nodiscard]] constexpr const RowFacts& operator[](std::size_t i) const noexcept {
    return rows_[i];
  }
  [[nodiscard]] constexpr const RowFacts* begin() const noexcept { return rows_; }
  [[nodiscard]] constexpr const RowFacts* end() const noexcept { return rows_ + count_; }

 private:
  const RowFacts* rows_;
  std::size_t count_;
};

template <std::size_t Count, typename Rows>
constexpr Table<RowFacts, Count> factsFrom(const Rows& rows) noexcept {
  Table<RowFacts, Count> facts{};
  for (std::size_t i = 0; i < Count; ++i) {
    const Name name{rows[i].name.data(), rows[i].name.size()};
    // FNV-1a, and the characters checked, in one pass over the name.
    std::uint64_t hash = 0xCBF29CE484222325;
    bool readable = !name.empty();
    for (const char c : name) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3;
      readable = readable && readableInName(c);
    }
    facts.items[i] = {static_cast<std::size_t>(rows[i].field),
                      name,
                      rows[i].lsb,
                      rows[i].width,
                      rows[i].line,
                      hash,
                      readable};
  }
  return facts;
}

template <typename Layout>
inline constexpr auto factsOf = factsFrom<Layout::rows.size()>(Layout::rows);

constexpr Row rowAt(Facts rows, std::size_t i) noexcept { return {i, rows[i].name}; }

// The first row whose field is not the enumerator of its index.
constexpr Row rowOutOfEnumOrder(Facts rows) noexcept {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].field != i) return rowAt(rows, i);
  }
  return {};
}

// A name is not empty, and each of its characters readableInName().
constexpr bool nameCanBeReadBack(Name name) noexcept {
  if (name.empty()) return false;
  for (const char c : name) {  // NOLINT(readability-use-anyofallof): no <algorithm> here
    if (!readableInName(c)) return false;
  }
  return true;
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

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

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

// What Register derives from a layout's rows, in one pass: each field's
// mask and lowest bit (and an empty entry last, for a field outside the
// enumeration), the bits of every field, and those of the fields whose
// neutral value is 0 (a written 1 acts) or 1 (a written 0 acts).
template <typename Storage, std::size_t Count>
struct Derived {
  Table<Placement<Storage>, Count + 1> placements{};
  Storage fieldBits = 0;
  Storage actOnOne = 0;
  Storage actOnZero = 0;
};

template <typename Storage, std::size_t Count, typename Rows>
constexpr Derived<Storage, Count> derivedFrom(const Rows& rows) noexcept {
  Derived<Storage, Count> derived{};
  for (std::size_t i = 0; i < Count; ++i) {
    const Storage mask = BitRange<Storage>{rows[i].lsb, rows[i].width}.mask();
    derived.placements.items[i] = {mask, rows[i].lsb};
    derived.fieldBits = static_cast<Storage>(derived.fieldBits | mask);
    switch (rows[i].onWrite) {
      case WriteEffect::OneToClear:
      case WriteEffect::OneToSet:
      case WriteEffect::OneToToggle:
        derived.actOnOne = static_cast<Storage>(derived.actOnOne | mask);
        break;
      case WriteEffect::ZeroToClear:
      case WriteEffect::ZeroToSet:
      case WriteEffect::ZeroToToggle:
        derived.actOnZero = static_cast<Storage>(derived.actOnZero | mask);
        break;
      default: break;
    }
  }
  return derived;
}

// NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic): as for Name
// Whether two names are the same characters.
constexpr bool same(Name a, Name b) noexcept {
  if (a.size() != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (x[k] != y[k]) return false;
  }
  return true;
}

// NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)

// Whether a layout keeps every rule below: the same rules, in one pass and
// without a call per row, as a compiler evaluates that fastest.
constexpr bool keepsEveryRule(Facts rows, unsigned bits, Coverage coverage) noexcept {
  std::uint64_t seen = 0;
  unsigned line = 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RowFacts& row = rows[i];
    if (row.field != i || row.width == 0 || row.lsb >= bits || row.width > bits - row.lsb ||
        (row.line != line && (i == 0 || row.line != line + 1))) {
      return false;
    }
    line = row.line;
    const std::uint64_t mask = maskOf(row);
    if ((seen & mask) != 0) return false;
    seen |= mask;
    if (!row.readable) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (rows[j].hash == row.hash && same(rows[j].name, row.name)) return false;
    }
  }
  return !rows.empty() &&
         (coverage != Coverage::Complete || seen == BitRange<std::uint64_t>{0, bits}.mask());
}

// A layout read from text (TextLayout) found that as it read its rows.
template <typename Layout>
constexpr bool layoutKeepsEveryRule() noexcept {
  if constexpr (requires { requires Layout::rowsKeepEveryRule; }) {
    return true;
  } else {
    constexpr Facts rows{factsOf<Layout>.items, Layout::rows.size()};
    return keepsEveryRule(rows, digitsOf<typename Layout::Storage>, Layout::coverage);
  }
}

// Every rule, each a static_assert of its own that names the row at fault,
// made only for a layout that breaks one: a layout that keeps them all
// costs one pass over its rows. They stand in a function rather than in
// Register itself: a failed assertion then leaves the class usable, and
// the compiler reports the broken rule alone instead of every later use of
// the register.
template <typename Layout>
constexpr bool verify() noexcept {
  if constexpr (!layoutKeepsEveryRule<Layout>()) {
    constexpr unsigned bits = digitsOf<typename Layout::Storage>;
    constexpr Facts rows{factsOf<Layout>.items, Layout::rows.size()};
    static_assert(!rows.empty(), "layout: a layout needs at least one row");
    static_assert(row_at_fault<rowOutOfEnumOrder(rows)>::none,
                  "layout: the rows must be for the enumerators 0, 1, 2... in order");
    static_assert(row_at_fault<rowWithBadName(rows)>::none,
                  "layout: names must be unique, printable, without blanks, ',', ':' or '='");
    static_assert(row_at_fault<rowOutsideStorage(rows, bits)>::none,
                  "layout: every field must be non-empty and lie within the storage");
    static_assert(row_at_fault<rowOverlapping(rows)>::none,
                  "layout: no two fields may share a bit");
    static_assert(Layout::coverage != Coverage::Complete ||
                      uncovered_bit<firstUncoveredBit(rows, bits), bits>::none,
                  "layout: a layout with Coverage::Complete must give every bit to a field");
    static_assert(row_at_fault<rowOnBadLine(rows)>::none,
                  "layout: report lines must start at 1 and rise by at most one from row to row");
  }
  return true;
}

}  // namespace layout_checks

// A field's value as Register::get<Field>() reads it. It compares with one
// of the field's values, or with a number, as the field's bits in place, so
// that the compiler tests them as a hand-written mask would; it converts to
// the field's type of values (Value), which for a field without values of
// its own is the register's storage; and number() gives the number.
template <typename Value, typename Storage, Storage Mask, unsigned Lsb>
class FieldValue {
 public:
  [[gnu::always_inline]] constexpr explicit FieldValue(Storage word) noexcept
      : bits_{static_cast<Storage>(word & Mask)} {}

  [[nodiscard, gnu::always_inline]] constexpr Value value() const noexcept {
    return static_cast<Value>(number());
  }
  // The field's bits moved down to bit 0: the number, whatever its type.
  [[nodiscard, gnu::always_inline]] constexpr Storage number() const noexcept {
    return static_cast<Storage>(bits_ >> Lsb);
  }
  // NOLINTNEXTLINE(google-explicit-constructor): the value, where one is wanted
  [[gnu::always_inline]] constexpr operator Value() const noexcept { return value(); }

  [[nodiscard, gnu::always_inline]] friend constexpr bool operator==(FieldValue field,
                                                                     Value value) noexcept {
    return field.bits_ == placed(static_cast<Storage>(value));
  }
  // A number the field cannot hold is never equal to it.
  template <Integer Number>
  [[nodiscard, gnu::always_inline]] friend constexpr bool operator==(FieldValue field,
                                                                     Number number) noexcept {
    if (number < 0 || static_cast<std::uint64_t>(number) > (std::uint64_t{Mask} >> Lsb)) {
      return false;
    }
    return field.bits_ == placed(static_cast<Storage>(number));
  }

 private:
  [[gnu::always_inline]] static constexpr Storage placed(Storage value) noexcept {
    return static_cast<Storage>((static_cast<Widened<Storage>>(value) << Lsb) & Mask);
  }
  Storage bits_;
};

// Field names: Register::fieldByName() is defined by register/register.hpp,
// which has std::optional and std::string_view.
namespace names {
template <typename Reg, typename Text>
constexpr auto fieldByName(const Text& name) noexcept;
}

// Every accessor is forced inline: a field write must compile to the mask
// form at every call site, however many a file has, which GCC's -Os
// heuristics would otherwise trade for one out-of-line copy with a table.
//
// The layout is checked when the class is instantiated, not where the type
// is named, so that naming a register (using Register = Register<Layout>)
// costs nothing until it is used.
template <typename L>
class Register {
  static_assert(RegisterLayout<L>,
                "a layout declares its Storage, Field, coverage and rows (see RegisterLayout)");

 public:
  using Layout = L;
  using Storage = typename Layout::Storage;
  using Field = typename Layout::Field;
  using Byte = BytesOf<Storage>;

  static constexpr unsigned storageBits = digitsOf<Storage>;
  static constexpr unsigned byteCount = storageBits / 8;
  static constexpr const auto& rows = Layout::rows;
  static constexpr std::size_t fieldCount = Layout::rows.size();
  static constexpr TextOf<Layout> registerName = nameOf<Layout>();
  static constexpr Access access = accessOf<Layout>();

  static_assert(layout_checks::verify<Layout>());

 private:
  static constexpr auto derived_ = layout_checks::derivedFrom<Storage, fieldCount>(rows);
  // The table alone, which a field chosen at run time reads from memory.
  static constexpr auto placements_ = derived_.placements;

 public:
  // A new register holds 0.
  constexpr Register() noexcept = default;
  [[gnu::always_inline]] constexpr explicit Register(Storage word) noexcept : word_{word} {}

  // The register as a reset leaves it, for a layout that declares its
  // `resetValue`.
  [[nodiscard, gnu::always_inline]] static constexpr Register reset() noexcept requires
      DeclaresResetValue<Layout> {
    return Register{Layout::resetValue};
  }

  // The word view: every bit of the storage.
  [[nodiscard, gnu::always_inline]] constexpr Storage word() const noexcept { return word_; }
  [[gnu::always_inline]] constexpr void setWord(Storage word) noexcept { word_ = word; }

  // The bytes view. Writing a byte replaces its 8 bits and no others.
  [[nodiscard, gnu::always_inline]] constexpr std::uint8_t get(Byte byte) const noexcept {
    return static_cast<std::uint8_t>(bitRange(byte).extract(word_));
  }
  [[gnu::always_inline]] constexpr void set(Byte byte, std::uint8_t value) noexcept {
    write(bitRange(byte), value);
  }

  // The field view. A read yields the field's bits moved down to bit 0.
  // A write replaces the field's bits and no others: a value too wide for
  // the field is masked to the field's width, its higher bits dropped.
  [[nodiscard, gnu::always_inline]] constexpr Storage get(Field field) const noexcept {
    const Placement& at = placement(field);
    return static_cast<Storage>((word_ & at.mask) >> at.lsb);
  }
  [[gnu::always_inline]] constexpr void set(Field field, Storage value) noexcept {
    const Placement& at = placement(field);
    // The value is cut to the field's width before it is moved into place,
    // so that a compiler that knows it fits keeps no mask for it.
    const auto fitted = static_cast<Wide>(value) & static_cast<Wide>(at.mask >> at.lsb);
    word_ = static_cast<Storage>((word_ & ~at.mask) | (fitted << at.lsb));
  }

  // A field named when compiled: get<F>() reads it as a FieldValue, which
  // compares with the field's values and with numbers and converts to its
  // type of values (see ValueOf) or, for a field without one, to the
  // number; set<F>(value) and with<F>(value) take a number, masked as set()
  // does, or one of the field's values; a value of another field does not
  // compile.
  template <Field F>
  [[nodiscard, gnu::always_inline]] constexpr auto get() const noexcept {
    static_assert(contains(F), "get<Field>(): the field is not in the register layout");
    return FieldValue<ValueOf<Layout, F>, Storage, bitRange(F).mask(), bitRange(F).lsb>{word_};
  }
  template <Field F, typename Value>
  [[gnu::always_inline]] constexpr void set(Value value) noexcept {
    static_assert(contains(F), "set<Field>(value): the field is not in the register layout");
    static_assert(value_checks::field_takes_value<F, ValueOf<Layout, F>, Value>::value,
                  "set<Field>(value) and with<Field>(value) take a number or a value of the field");
    // set(field, value) with the field's mask and lowest bit as constants,
    // not from the table: the compiler then folds the write as early as it
    // would a hand-written mask, which gives it smaller code.
    constexpr Storage mask = bitRange(F).mask();
    constexpr Storage most = bitRange(F).maxValue();
    constexpr unsigned lsb = bitRange(F).lsb;
    const auto fitted = static_cast<Wide>(static_cast<Storage>(value)) & Wide{most};
    word_ = static_cast<Storage>((word_ & ~mask) | (fitted << lsb));
  }

  // Checked writes of constants: a field or byte outside the layout, or a
  // value too wide for its field, is a compile error instead of being
  // masked. A field's value may be a number or one of the field's values.
  template <Field F, auto Value>
  [[gnu::always_inline]] constexpr void set() noexcept {
    static_assert(contains(F), "the field is not in the register layout");
    static_assert(value_checks::field_takes_value<F, ValueOf<Layout, F>, decltype(Value)>::value,
                  "set<Field, Value>() and with<Field, Value>() take a number or a value of the "
                  "field");
    static_assert(fits(Value, bitRange(F).maxValue()), "the value is too wide for the field");
    constexpr Storage mask = bitRange(F).mask();
    constexpr Storage placed = bitRange(F).place(static_cast<Storage>(Value));
    word_ = static_cast<Storage>((word_ & ~mask) | placed);
  }
  template <Byte B, std::uint8_t Value>
  [[gnu::always_inline]] constexpr void set() noexcept {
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
  [[nodiscard, gnu::always_inline]] constexpr Register with(Field field,
                                                            Storage value) const noexcept {
    Register copy = *this;
    copy.set(field, value);
    return copy;
  }
  [[nodiscard, gnu::always_inline]] constexpr Register with(Byte byte,
                                                            std::uint8_t value) const noexcept {
    Register copy = *this;
    copy.set(byte, value);
    return copy;
  }
  template <Field F, typename Value>
  [[nodiscard, gnu::always_inline]] constexpr Register with(Value value) const noexcept {
    Register copy = *this;
    copy.template set<F>(value);
    return copy;
  }
  template <Field F, auto Value>
  [[nodiscard, gnu::always_inline]] constexpr Register with() const noexcept {
    Register copy = *this;
    copy.template set<F, Value>();
    return copy;
  }
  template <Byte B, std::uint8_t Value>
  [[nodiscard, gnu::always_inline]] constexpr Register with() const noexcept {
    Register copy = *this;
    copy.template set<B, Value>();
    return copy;
  }

  // The layout as constants: whether a field or byte belongs to the
  // register, where its bits are, and the field's name. A value outside the
  // enumeration (only reachable through a cast) gets an empty range, which
  // reads 0 and writes nothing, and an empty name.
  [[nodiscard, gnu::always_inline]] static constexpr bool contains(Field field) noexcept {
    return static_cast<std::size_t>(field) < fieldCount;
  }
  [[nodiscard, gnu::always_inline]] static constexpr bool contains(Byte byte) noexcept {
    return byte >= Byte::byte1 && static_cast<unsigned>(byte) <= byteCount;
  }
  [[nodiscard, gnu::always_inline]] static constexpr BitRange<Storage> bitRange(
      Field field) noexcept {
    if (!contains(field)) return {};
    const auto& row = rows[static_cast<std::size_t>(field)];
    return {row.lsb, row.width};
  }
  [[nodiscard, gnu::always_inline]] static constexpr BitRange<Storage> bitRange(
      Byte byte) noexcept {
    if (!contains(byte)) return {};
    return {8 * (static_cast<unsigned>(byte) - 1), 8};
  }
  [[nodiscard]] static constexpr TextOf<Layout> name(Field field) noexcept {
    return contains(field) ? rows[static_cast<std::size_t>(field)].name : TextOf<Layout>{};
  }
  // The field a report labels `name`, if any, as a std::optional<Field>
  // (with register/register.hpp).
  template <typename Text>
  [[nodiscard]] static constexpr auto fieldByName(const Text& name) noexcept {
    return names::fieldByName<Register>(name);
  }
  // The bits that belong to some field.
  static constexpr Storage fieldBits = derived_.fieldBits;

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
  [[nodiscard, gnu::always_inline]] constexpr Register neutralToWrite() const noexcept {
    return Register{static_cast<Storage>((word_ & ~derived_.actOnOne) | derived_.actOnZero)};
  }

  friend constexpr bool operator==(Register, Register) = default;

 private:
  [[gnu::always_inline]] constexpr void write(BitRange<Storage> range, Storage value) noexcept {
    word_ = static_cast<Storage>((word_ & ~range.mask()) | range.place(value));
  }

  // Whether a constant for a field, a number or a value of its own, lies
  // within `most`.
  template <typename Value>
  static constexpr bool fits(Value value, Storage most) noexcept {
    if constexpr (traits::isEnum<Value>) {
      return fits(static_cast<__underlying_type(Value)>(value), most);
    } else if constexpr (Value(-1) < Value(0)) {
      return value >= 0 && static_cast<unsigned long long>(value) <= most;
    } else {
      return value <= most;
    }
  }

  // Each field's mask and lowest bit, computed once: a read or write of a
  // constant field is then two or three instructions at any optimisation
  // level, with nothing left to inline. A field outside the enumeration has
  // the last entry, which is empty.
  using Wide = Widened<Storage>;
  using Placement = layout_checks::Placement<Storage>;
  [[nodiscard, gnu::always_inline]] static constexpr const Placement& placement(
      Field field) noexcept {
    return placements_[contains(field) ? static_cast<std::size_t>(field) : fieldCount];
  }

  Storage word_ = 0;
};

}  // namespace cfgreg
