// A register in hardware, over ordinary memory: read, write and modify
// reach the storage as the value type says, modify leaves write-sensitive
// fields alone unless told to change them, and every write effect has its
// harmless value.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "register/register.hpp"
#include "register/register_at.hpp"

namespace {

using cfgreg::FieldRow;
using cfgreg::WriteEffect;

// A status and control register: a plain field, two flags that a written 1
// clears, and a field that a written 0 clears.
enum class st : std::uint8_t { Enable, TxOverrun, RxOverrun, Busy, Mode };
struct StatusLayout {
  using Storage = std::uint32_t;
  using Field = st;
  static constexpr std::string_view name = "Status";
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr auto rows = std::to_array<FieldRow<st>>({
      {.field = st::Enable, .name = "Enable", .lsb = 0, .width = 1},
      {.field = st::TxOverrun,
       .name = "TxOverrun",
       .lsb = 2,
       .width = 1,
       .onWrite = WriteEffect::OneToClear},
      {.field = st::RxOverrun,
       .name = "RxOverrun",
       .lsb = 3,
       .width = 1,
       .onWrite = WriteEffect::OneToClear},
      {.field = st::Busy,
       .name = "Busy",
       .lsb = 8,
       .width = 2,
       .onWrite = WriteEffect::ZeroToClear},
      {.field = st::Mode, .name = "Mode", .lsb = 16, .width = 4},
  });
};
using Status = cfgreg::Register<StatusLayout>;
static_assert(Status::registerName == "Status");
static_assert(Status::access == cfgreg::Access::ReadWrite, "a layout without access is read-write");

TEST(RegisterAt, ReadsAndWritesTheStorageAsItIs) {
  std::uint32_t storage = 0xDEADBEEF;
  const cfgreg::RegisterRef<Status> reg{&storage};
  EXPECT_EQ(reg.read().word(), 0xDEADBEEFU);
  reg.write(Status{0x0003000C});  // a write stores exactly what is given, flags too
  EXPECT_EQ(storage, 0x0003000CU);
  EXPECT_EQ(reg.read().get(st::Mode), 3U);
}

TEST(RegisterAt, ModifyChangesOnlyWhatItsFunctionChanges) {
  std::uint32_t storage = 0x0005'030C;  // Mode 5, Busy 3, both overrun flags set
  const cfgreg::RegisterRef<Status> reg{&storage};
  reg.modify([](Status r) { return r.with(st::Enable, 1); });
  // The flags go back as 0 and Busy as 1s: in the device neither changes.
  EXPECT_EQ(storage, 0x0005'0301U);

  storage = 0x0005'030D;
  Status seen{};
  reg.modify([&seen](Status r) {
    seen = r;
    return r.with(st::RxOverrun, 1);  // clear this flag, and only it
  });
  EXPECT_EQ(seen.word(), 0x0005'0301U) << "the function sees the value made harmless to write";
  EXPECT_EQ(storage, 0x0005'0309U);

  // A function that takes the value as a temporary, which it is.
  storage = 0x0005'0300;
  reg.modify([](Status&& r) { return r.with(st::Enable, 1); });
  EXPECT_EQ(storage, 0x0005'0301U);
}

// A 16-bit register whose bits 4 to 7 are one field with `Effect` and the
// rest a plain field.
enum class two : std::uint8_t { Plain, Sensitive };
template <WriteEffect Effect>
struct EffectLayout {
  using Storage = std::uint16_t;
  using Field = two;
  static constexpr cfgreg::Coverage coverage = cfgreg::Coverage::Partial;
  static constexpr auto rows = std::to_array<FieldRow<two>>({
      {.field = two::Plain, .name = "Plain", .lsb = 8, .width = 8},
      {.field = two::Sensitive, .name = "Sensitive", .lsb = 4, .width = 4, .onWrite = Effect},
  });
};

template <WriteEffect Effect>
unsigned harmlessFrom0110() {
  using Reg = cfgreg::Register<EffectLayout<Effect>>;
  const Reg neutral = Reg{0x5A6F}.neutralToWrite();
  EXPECT_EQ(neutral.get(two::Plain), 0x5AU) << "other fields keep their values";
  EXPECT_EQ(neutral.word() & 0x000F, 0xFU) << "bits of no field keep their values";
  EXPECT_EQ(Reg::bitsWith(Effect), Effect == WriteEffect::Store ? 0xFF00U | 0x00F0U : 0x00F0U);
  return neutral.get(two::Sensitive);
}

TEST(RegisterAt, EveryWriteEffectHasItsHarmlessValue) {
  // The field holds 0b0110; what it holds when made harmless to write.
  EXPECT_EQ(harmlessFrom0110<WriteEffect::Store>(), 0b0110U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::OneToClear>(), 0b0000U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::OneToSet>(), 0b0000U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::OneToToggle>(), 0b0000U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::ZeroToClear>(), 0b1111U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::ZeroToSet>(), 0b1111U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::ZeroToToggle>(), 0b1111U);
  // Any write changes these, so no value is harmless: they keep theirs.
  EXPECT_EQ(harmlessFrom0110<WriteEffect::Clear>(), 0b0110U);
  EXPECT_EQ(harmlessFrom0110<WriteEffect::Set>(), 0b0110U);
}

}  // namespace
