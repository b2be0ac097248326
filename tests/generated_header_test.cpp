// The C++ headers that regview --emit-cpp generates from the SVD test files
// (built by tests/CMakeLists.txt): every layout passed the library's checks
// when this file compiled, and each register reads, for random words, as
// the loader reads the same file; addresses, sizes, access and reset values
// agree; and a few names and values of the headers, worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "alternates.hpp"
#include "clashes.hpp"
#include "config.hpp"
#include "derived.hpp"
#include "dim.hpp"
#include "flaws.hpp"
#include "forms.hpp"
#include "inheritance.hpp"
#include "names.hpp"
#include "regmap/emit_cpp.hpp"
#include "regmap/load.hpp"

namespace {

cfgreg::Access accessIn(regmap::Access access) {
  switch (access) {
    case regmap::Access::ReadOnly: return cfgreg::Access::ReadOnly;
    case regmap::Access::WriteOnly:
    case regmap::Access::WriteOnce: return cfgreg::Access::WriteOnly;
    default: return cfgreg::Access::ReadWrite;
  }
}

// Checks every register that `forEach` visits against the loader's device
// for `file`: they are its registers, in the same order (two may share a
// path in a flawed file), each with its path.
template <typename ForEach>
void agreeWithTheLoader(const char* file, ForEach forEach) {
  SCOPED_TRACE(file);
  const regmap::Loaded loaded = regmap::loadSvdFile(std::string(SVD_DIR) + "/" + file);
  ASSERT_TRUE(loaded) << loaded.error().message;
  const regmap::Device& device = loaded.device();
  std::size_t visited = 0;
  forEach([&](std::string_view path, auto at) {
    using At = decltype(at);
    using Reg = typename At::Register;
    using Storage = typename Reg::Storage;
    SCOPED_TRACE(std::string(path));
    ASSERT_LT(visited, device.registers().size());
    const regmap::Register* reg = &device.registers()[visited++];
    EXPECT_EQ(path, reg->path);
    EXPECT_EQ(At::Place::address, reg->address);
    EXPECT_EQ(Reg::storageBits, reg->size);
    EXPECT_EQ(Reg::access, accessIn(reg->access));
    EXPECT_EQ(Reg::Layout::resetValue, reg->resetValue);
    // Each row is the field of the file at its bits, and reads as it does.
    for (const auto& row : Reg::rows) {
      const regmap::Field* field = nullptr;
      for (const regmap::Field& f : reg->fields) {
        if (f.lsb == row.lsb && f.width == row.width) field = &f;
      }
      if (reg->fields.empty()) {
        EXPECT_EQ(row.width, reg->size) << "a register without fields is one field";
        continue;
      }
      ASSERT_NE(field, nullptr) << row.name;
      EXPECT_TRUE(row.name.starts_with(regmap::identifierOf(field->name))) << row.name;
      std::uint64_t state = 0x9E3779B97F4A7C15;
      for (int i = 0; i < 200; ++i) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        const auto word = static_cast<Storage>(state >> 7);
        EXPECT_EQ(Reg{word}.get(row.field), field->extract(word)) << row.name;
      }
    }
  });
  EXPECT_EQ(visited, device.registers().size());
}

TEST(GeneratedHeaders, ReadAsTheLoaderReadsTheSameFile) {
  agreeWithTheLoader("alternates.svd", [](auto visit) { ALTERNATES::forEachRegister(visit); });
  agreeWithTheLoader("clashes.svd", [](auto visit) { cfgreg_::forEachRegister(visit); });
  agreeWithTheLoader("config.svd", [](auto visit) { CONFIG::forEachRegister(visit); });
  agreeWithTheLoader("derived.svd", [](auto visit) { DERIVED::forEachRegister(visit); });
  agreeWithTheLoader("dim.svd", [](auto visit) { DIMS::forEachRegister(visit); });
  agreeWithTheLoader("flaws.svd", [](auto visit) { FLAWS::forEachRegister(visit); });
  agreeWithTheLoader("forms.svd", [](auto visit) { FORMS::forEachRegister(visit); });
  agreeWithTheLoader("inheritance.svd", [](auto visit) { INHERIT::forEachRegister(visit); });
  agreeWithTheLoader("names.svd", [](auto visit) { NAMES_1::forEachRegister(visit); });
}

// The configuration register, from its SVD file, is a complete layout that
// decodes as the declared one.
TEST(GeneratedHeaders, TheConfigurationRegisterIsItsDeclaration) {
  using Generated = CONFIG::CFG::Config::Register;
  static_assert(Generated::Layout::coverage == cfgreg::Coverage::Complete);
  static_assert(Generated::rows.size() == 15);
  static_assert(Generated{0xFFFF1234}.get(CONFIG::CFG::Config::Field::ClockDivider) == 7);
  static_assert(Generated::bitRange(CONFIG::CFG::Config::Field::Reserved).mask() == 0xFFFF);
}

// Names and values as the header spells them.
TEST(GeneratedHeaders, NamesBecomeIdentifiersAndValuesConstants) {
  namespace reg = NAMES_1::class_::delete_;  // "class" and "delete" are keywords
  static_assert(reg::Register::name(reg::Field::_8BIT) == "_8BIT");  // a leading digit
  static_assert(reg::Register::name(reg::Field::A_B) == "A_B");      // "A-B"
  static_assert(reg::Register::name(reg::Field::A_B_2) == "A_B_2");  // "A_B", the same again
  // The values of field "at", whose namespace's name the header uses itself.
  static_assert(reg::at_2::NULL_ == 0 && reg::at_2::_2x == 2 && reg::at_2::high == 2);
  static_assert(reg::Register{}.with<reg::Field::at, reg::at_2::_2x>().word() == 0x2000);
  static_assert(decltype(NAMES_1::class_::INT32_MAX_::at)::Place::address == 0x1008);

  namespace timer = DERIVED::TIMER0::CTRL;
  static_assert(timer::MODE::Repeat == 2 && timer::ALTMODE::Once == 1);
  static_assert(timer::Register{}.with(timer::Field::NEXTMODE, timer::NEXTMODE::Repeat).word() ==
                0x80);
  // Registers that a derived peripheral shares are one type.
  static_assert(std::is_same_v<DERIVED::TIMER1::CTRL::Register, DERIVED::TIMER0::CTRL::Register>);
  static_assert(!std::is_same_v<DERIVED::TIMER1::LOAD::Register, DERIVED::TIMER0::LOAD::Register>,
                "TIMER1 has a LOAD of its own");
  // Fields that no layout may have are left out: OVER shares LOW's bits.
  static_assert(FLAWS::P::R::Register::rows.size() == 2);
  // Access comes from the file; a register of a group keeps its path's name.
  static_assert(ALTERNATES::TIM::CLEAR::Register::access == cfgreg::Access::WriteOnly);
  static_assert(ALTERNATES::TIM::CCMR_Input::Layout::name == "CCMR_Input");
}

// Names that meet the header's own, each reachable by the rule: the
// namespaces it names unqualified and the macros of its headers get a "_"
// after them, and forEachRegister's template parameter is a taken name.
TEST(GeneratedHeaders, NamesOfTheHeadersOwnAreTaken) {
  namespace reg = cfgreg_::Register::cfgreg_;  // device "cfgreg", register "cfgreg"
  static_assert(reg::Register::name(reg::Field::std_) == "std_");
  static_assert(reg::std_::LITTLE_ENDIAN_ == 0 && reg::std_::BIG_ENDIAN_ == 1 &&
                reg::std_::RAND_MAX_ == 2 && reg::std_::INT8_WIDTH_ == 3);
  static_assert(reg::MODE::EXIT_SUCCESS_ == 0 && reg::MODE::unix_ == 1);
  static_assert(decltype(cfgreg_::Register::std_::A::at)::Place::address == 0x1020);  // cluster
  // Repeats beside a namespace Register (a peripheral's and a register's)
  // are the type they repeat; the peripheral "Visit" is Visit_2.
  using First = cfgreg_::Register::CH_0::Register;
  static_assert(std::is_same_v<cfgreg_::Register::CH_1::Register, First>);
  static_assert(std::is_same_v<decltype(cfgreg_::Visit_2::CH_1::at)::Register, First>);
  static_assert(decltype(cfgreg_::Visit_2::Register::at)::Place::address == 0x2004);
  static_assert(std::is_same_v<decltype(cfgreg_::Visit_2::Register::at)::Register,
                               cfgreg_::Register::Register::Register>);
  // "visit" is not the template parameter; "delete-" clashes with "delete".
  static_assert(decltype(cfgreg_::visit::delete_2::at)::Place::address == 0x3004);
  static_assert(cfgreg_::visit::delete_2::Layout::name == "delete-");
}

TEST(GeneratedHeaders, IdentifiersFollowTheRule) {
  struct Case {
    std::string_view name;
    std::string_view identifier;
  };
  for (const auto& [name, identifier] : {
           Case{"MODER", "MODER"},
           Case{"8BIT", "_8BIT"},
           Case{"A-B.c", "A_B_c"},
           Case{"__x__y__", "x_y"},
           Case{"CH[%s]", "CH_s"},
           Case{"delete", "delete_"},
           Case{"NULL", "NULL_"},
           Case{"UINT_LEAST8_MAX", "UINT_LEAST8_MAX_"},
           Case{"INT8_WIDTH", "INT8_WIDTH_"},
           Case{"LITTLE_ENDIAN", "LITTLE_ENDIAN_"},
           Case{"unix", "unix_"},
           Case{"std", "std_"},
           Case{"cfgreg", "cfgreg_"},
           Case{"---", "unnamed"},
       }) {
    EXPECT_EQ(regmap::identifierOf(name), identifier) << name;
  }
}

}  // namespace
