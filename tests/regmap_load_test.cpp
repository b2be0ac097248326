// Loading register maps from SVD files: small files of the project's own,
// one per rule of the format, checked against paths, addresses, properties
// and fields worked out by hand; the flaws that load and are noted; and
// bad files, each refused with its line and what is wrong.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/load.hpp"
#include "svd_text.hpp"

namespace {

using regmap::Access;
using regmap::Diagnostic;
using testing_support::deviceWith;

// Loads each fixture once and hands the same Device to every test that asks for it, found again by
// its file name. The reference points into a vector, and adding another file can move the vector's
// elements, so finish with one Device before asking for a file not loaded yet.
const regmap::Device& device(const std::string& file) {
  static std::vector<std::pair<std::string, regmap::Device>> loaded;
  for (const auto& [name, d] : loaded) {
    if (name == file) return d;
  }
  regmap::Loaded result = regmap::loadSvdFile(std::string(SVD_DIR) + "/" + file);
  // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
  // reference cannot do. The failure with its line and message is printed first, then the abort
  // ends the run, as there is no Device to refer to.
  EXPECT_TRUE(result) << file << ":" << result.error().line << ": " << result.error().message;
  if (!result) std::abort();
  loaded.emplace_back(file, std::move(result).device());
  return loaded.back().second;
}

// What a register must look like once arrays, inheritance and derivation are worked out: its full
// path, absolute address, size in bits, and the access, reset value and reset mask in force,
// wherever in the file they were given.
struct RegisterCase {
  const char* file;
  const char* path;
  std::uint64_t address;
  unsigned size;
  Access access;
  std::uint64_t reset;
  std::uint64_t mask;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RegisterCase& c, std::ostream* os) { *os << c.file << " " << c.path; }

// One parameterized suite serves all the register tables below. A new rule of the format needs
// only a row, or another instantiation with its own prefix.
class Registers : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(Registers, HaveTheirAddressAndProperties) {
  const RegisterCase& c = GetParam();
  const regmap::Register* r = device(c.file).find(c.path);
  // Fatal, because the lines below read through the pointer. A path that is not found ends this
  // case alone and the other rows still run.
  ASSERT_NE(r, nullptr) << c.path;
  EXPECT_EQ(r->address, c.address);
  EXPECT_EQ(r->size, c.size);
  EXPECT_EQ(r->access, c.access);
  EXPECT_EQ(r->resetValue, c.reset);
  EXPECT_EQ(r->resetMask, c.mask);
}

constexpr auto RW = Access::ReadWrite;
constexpr auto RO = Access::ReadOnly;
constexpr auto WO = Access::WriteOnly;
// The reset mask expected where a 32-bit register has all its bits covered. The mask follows the
// size: the 8-bit UART registers below expect 0xFF, and the 64-bit P.MEGA expects sixteen F
// digits.
constexpr std::uint64_t all32 = 0xFFFFFFFF;

// Each property is settled separately, from the nearest level that gives it. PARTLY_OWN differs
// from its neighbour FROM_CLUSTER in address and mask alone: it has mask 0xFF but the same 64
// bits, access and reset value. A mask that is passed down is not widened to the register, so
// 0xFFFF stays 0xFFFF in a 64-bit one.
INSTANTIATE_TEST_SUITE_P(
    Inheritance, Registers,
    ::testing::Values(
        RegisterCase{"inheritance.svd", "PA.FROM_DEVICE", 0x1000, 16, RO, 0x1111, 0xFFFF},
        RegisterCase{"inheritance.svd", "PA.OWN", 0x1004, 8, WO, 0x5A, 0x0F},
        RegisterCase{"inheritance.svd", "PB.FROM_PERIPHERAL", 0x2000, 32, RO, 0x22222222, 0xFFFF},
        RegisterCase{"inheritance.svd", "PB.CL.FROM_CLUSTER", 0x2108, 64, RW, 0x22222222, 0xFFFF},
        RegisterCase{"inheritance.svd", "PB.CL.PARTLY_OWN", 0x2110, 64, RW, 0x22222222, 0xFF}));

// Addresses add up over the levels of nested arrays. GPIOC lies 0x800 past GPIOA, two steps of
// 0x400, so GPIOB starts at 0x48000400 and its AFR[1] is 0x24 into it. Indexes written in brackets
// are part of the path, while names such as GPIOB or TX_CTRL have the index text put in their
// place.
INSTANTIATE_TEST_SUITE_P(
    Dim, Registers,
    ::testing::Values(RegisterCase{"dim.svd", "GPIOA.MODER", 0x48000000, 32, RW, 0, all32},
                      RegisterCase{"dim.svd", "GPIOC.MODER", 0x48000800, 32, RW, 0, all32},
                      RegisterCase{"dim.svd", "GPIOB.AFR[1]", 0x48000424, 32, RW, 0, all32},
                      RegisterCase{"dim.svd", "DMA.TX_CTRL", 0x40020000, 32, RW, 0, all32},
                      RegisterCase{"dim.svd", "DMA.AUX_CTRL", 0x40020020, 32, RW, 0, all32},
                      RegisterCase{"dim.svd", "DMA.CH[3].CTRL", 0x40021300, 32, RW, 0, all32},
                      RegisterCase{"dim.svd", "DMA.CH[2].SUB[1].WORD[1]", 0x4002126C, 32, RW, 0,
                                   all32}));

// Derived elements keep the offsets inside them and move with their new base. SUBCTRL is 4 past
// the start of its cluster: 0x40001084 in TIMER1, whose SUB is at 0x80, and 0x50000104 in USER,
// whose SUBCOPY is at 0x100. The UART rows show the 8-bit size carried along too, with a mask of
// 0xFF.
INSTANTIATE_TEST_SUITE_P(
    Derived, Registers,
    ::testing::Values(
        // A peripheral derived from one later in the file, with its own LOAD.
        RegisterCase{"derived.svd", "TIMER1.CTRL", 0x40001000, 32, RW, 0, all32},
        RegisterCase{"derived.svd", "TIMER1.LOAD", 0x40001004, 32, RW, 0xFFFF, all32},
        RegisterCase{"derived.svd", "TIMER1.EXTRA", 0x40001040, 32, RW, 0, all32},
        RegisterCase{"derived.svd", "TIMER1.SUB.SUBCTRL", 0x40001084, 32, RW, 0, all32},
        RegisterCase{"derived.svd", "TIMER0.CC_COPY", 0x40000020, 32, RW, 0, all32},
        RegisterCase{"derived.svd", "TIMER0.SUB.SUBLOAD", 0x40000080, 32, RW, 0, all32},
        RegisterCase{"derived.svd", "USER.SUBCOPY.SUBCTRL", 0x50000104, 32, RW, 0, all32},
        RegisterCase{"derived.svd", "UART1.DATA", 0x60001000, 8, RW, 0, 0xFF},
        RegisterCase{"derived.svd", "UART9.DATA", 0x60009000, 8, RW, 0, 0xFF}));

// The same quantities written in different notations must load as plain numbers. The reset value
// of P.MEGA, 0x200000, is 2 times 2^20, and the 64-bit size shows in a mask of all 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Forms, Registers,
    ::testing::Values(RegisterCase{"forms.svd", "P.BITS", 0x1008, 32, RW, 0, all32},
                      RegisterCase{"forms.svd", "P.DECIMAL", 0x1010, 32, RW, 1024, all32},
                      RegisterCase{"forms.svd", "P.MEGA", 0x1020, 64, RW, 0x200000,
                                   0xFFFFFFFFFFFFFFFF}));

// Registers may share an address on purpose: both CCMR forms are at 0x40000018, and each is still
// found by its own path.
INSTANTIATE_TEST_SUITE_P(Alternates, Registers,
                         ::testing::Values(RegisterCase{"alternates.svd", "TIM.CCMR_Output",
                                                        0x40000018, 32, RW, 0, all32},
                                           RegisterCase{"alternates.svd", "TIM.CCMR_Input",
                                                        0x40000018, 32, RW, 0, all32},
                                           RegisterCase{"alternates.svd", "TIM.CLEAR", 0x40000020,
                                                        32, WO, 0, all32}));

// Every register of a file, in order: nothing missing, nothing extra.
TEST(RegmapLoad, ExpandsEveryElementOnce) {
  // TIMER1 comes first although its base TIMER0 is later in the file: resolving a base early must
  // not change the order of the result. Within TIMER1, the LOAD it gives itself stands where the
  // inherited one stood, while EXTRA, which the base lacks, follows the inherited elements.
  std::vector<std::string> paths;
  for (const auto& r : device("derived.svd").registers()) paths.emplace_back(r.path);
  const std::vector<std::string> expected{"TIMER1.CTRL",
                                          "TIMER1.LOAD",
                                          "TIMER1.CTRL2",
                                          "TIMER1.CC[0]",
                                          "TIMER1.CC[1]",
                                          "TIMER1.CC_COPY",
                                          "TIMER1.CC_TEMPLATE",
                                          "TIMER1.SUB.SUBLOAD",
                                          "TIMER1.SUB.SUBCTRL",
                                          "TIMER1.EXTRA",
                                          "TIMER0.CTRL",
                                          "TIMER0.LOAD",
                                          "TIMER0.CTRL2",
                                          "TIMER0.CC[0]",
                                          "TIMER0.CC[1]",
                                          "TIMER0.CC_COPY",
                                          "TIMER0.CC_TEMPLATE",
                                          "TIMER0.SUB.SUBLOAD",
                                          "TIMER0.SUB.SUBCTRL",
                                          "USER.CTRL",
                                          "USER.DEEP",
                                          "USER.SUBCOPY.SUBLOAD",
                                          "USER.SUBCOPY.SUBCTRL",
                                          "USER.OWN",
                                          "UART0.DATA",
                                          "UART1.DATA",
                                          "UART9.DATA"};
  EXPECT_EQ(paths, expected);
  // 9 + 3 + 28 = 40: three GPIO peripherals of three registers, three DMA control registers, and
  // four channels that each hold one CTRL and three SUB clusters of two WORD registers.
  EXPECT_EQ(device("dim.svd").registers().size(), 3 * 3 + 3 + 4 * (1 + 3 * 2));
  // Index 0 is TIMER1, the first peripheral in the file. The name of its base is still recorded
  // after the derivation has been resolved.
  EXPECT_EQ(device("derived.svd").peripherals()[0].derivedFrom, "TIMER0");
  EXPECT_EQ(device("derived.svd").peripherals()[0].description, "Timer");
}

// The large fixture is of a real device's scale and has the shapes that
// the tests and benchmarks reading it rely on, without a flaw.
TEST(RegmapLoad, TheLargeFixtureIsOfARealDevicesScale) {
  // Loaded here and not through device(), which looks only under SVD_DIR; this fixture has a path
  // of its own. The Loaded object has to stay alive for the whole test, as the Device below is a
  // reference into it.
  const regmap::Loaded loaded = regmap::loadSvdFile(LARGE_SVD);
  ASSERT_TRUE(loaded) << loaded.error().line << ": " << loaded.error().message;
  const regmap::Device& large = loaded.device();
  EXPECT_TRUE(large.diagnostics().empty());
  std::size_t fields = 0;
  std::size_t named = 0;
  // Indexed by size in bits, 0 to 64, hence 65 counters. The at() below throws for a larger size,
  // which fails the test instead of counting outside the array.
  std::array<std::size_t, 65> sizes{};
  for (const auto& r : large.registers()) {
    fields += r.fields.size();
    for (const auto& f : r.fields) named += f.enums.empty() ? 0 : 1;
    ++sizes.at(r.size);
  }
  // A band rather than an exact count, so the fixture can change a little without an edit here,
  // while a change of scale is still caught.
  EXPECT_GE(large.registers().size(), 1900U);
  EXPECT_LE(large.registers().size(), 2200U);
  EXPECT_GE(fields, 20000U);
  // Doubling the count avoids the rounding of a division: of 20001 fields at least 10001 must have
  // names, where comparing with fields / 2 would let 10000 pass.
  EXPECT_GE(named * 2, fields);  // most fields have named values
  for (const unsigned size : {8U, 16U, 32U, 64U}) EXPECT_GT(sizes.at(size), 0U) << size;
  EXPECT_EQ(large.peripherals()[1].derivedFrom, "UART0");
  EXPECT_NE(large.find("GPIO3.CH[3].DATA"), nullptr);
  EXPECT_NE(large.find("TIMER2.CFG[7]"), nullptr);
}

// The place of one field in its register, as lowest bit and number of bits, whichever notation the
// file used for it. For instance, lsb 12 and width 20 are bits 31 to 12.
struct FieldCase {
  const char* file;
  const char* path;
  const char* field;
  unsigned lsb;
  unsigned width;
  const char* enumSet;  // the name of its reading set, or nullptr for none
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.path << "." << c.field; }

class Fields : public ::testing::TestWithParam<FieldCase> {};

// Looks the field up by name in its register, then compares its bits and the set of names used for
// reading. In both steps a missing object ends the case before it would be dereferenced.
TEST_P(Fields, HaveTheirBitsAndValues) {
  const FieldCase& c = GetParam();
  const regmap::Register* r = device(c.file).find(c.path);
  ASSERT_NE(r, nullptr) << c.path;
  const regmap::Field* found = nullptr;
  for (const auto& f : r->fields) {
    // There is no break, so if two fields had the same name the later one would be checked. The
    // registers in the table should have distinct field names.
    if (f.name == c.field) found = &f;
  }
  ASSERT_NE(found, nullptr) << c.field;
  EXPECT_EQ(found->lsb, c.lsb);
  EXPECT_EQ(found->width, c.width);
  const regmap::EnumSet* values = found->readValues();
  // A null enumSet is itself an expectation: the field must have no reading set at all, not merely
  // one without a name.
  if (c.enumSet == nullptr) {
    EXPECT_EQ(values, nullptr);
  } else {
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->name, c.enumSet);
    // Three is the size of the one set named in the table, Modes, also where it is reached by
    // derivation. A row naming a set of another size would need the count in FieldCase.
    EXPECT_EQ(values->values.size(), 3U);
  }
}

// The four fields of P.BITS use different notations and together fill the register: 3 + 1 + 8 + 20
// = 32 bits. OFFSET_ONLY is one bit wide. The MODE fields of GPIOB.MODER are an array with a step
// of 2 bits from bit 8, so MODE3 starts at 8 + 3 * 2 = 14. The derived rows check that Modes
// arrives through each way of naming a base.
INSTANTIATE_TEST_SUITE_P(
    All, Fields,
    ::testing::Values(FieldCase{"forms.svd", "P.BITS", "OFFSET_WIDTH", 0, 3, nullptr},
                      FieldCase{"forms.svd", "P.BITS", "OFFSET_ONLY", 3, 1, nullptr},
                      FieldCase{"forms.svd", "P.BITS", "LSB_MSB", 4, 8, nullptr},
                      FieldCase{"forms.svd", "P.BITS", "RANGE", 12, 20, nullptr},
                      FieldCase{"dim.svd", "GPIOB.MODER", "MODE0", 8, 2, nullptr},
                      FieldCase{"dim.svd", "GPIOB.MODER", "MODE3", 14, 2, nullptr},
                      // derivedFrom a field by name, by path, and enumeratedValues by name.
                      FieldCase{"derived.svd", "TIMER0.CTRL", "MODE", 1, 2, "Modes"},
                      FieldCase{"derived.svd", "TIMER0.CTRL", "ALTMODE", 4, 2, "Modes"},
                      FieldCase{"derived.svd", "TIMER0.CTRL", "NEXTMODE", 6, 2, "Modes"},
                      FieldCase{"derived.svd", "TIMER0.SUB.SUBCTRL", "MODE", 0, 2, "Modes"},
                      FieldCase{"derived.svd", "USER.DEEP", "MODE", 0, 2, "Modes"},
                      FieldCase{"derived.svd", "USER.OWN", "MODE", 0, 2, "Modes"},
                      FieldCase{"derived.svd", "TIMER1.CTRL2", "NEXTMODE", 6, 2, "Modes"},
                      FieldCase{"derived.svd", "TIMER0.CC_TEMPLATE", "VALUE", 0, 16, nullptr}));

TEST(RegmapLoad, EnumeratedValuesMatchByPatternThenDefault) {
  const regmap::Register* r = device("forms.svd").find("P.ENUMS");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->fields.size(), 2U);
  const regmap::EnumSet* pattern = r->fields[0].readValues();
  ASSERT_NE(pattern, nullptr);
  // The name expected for each value, by index. EvenLow fits values with the top and bottom bits
  // clear, such as 6 (0110); HighPair fits those with the top two bits set, such as 13 (1101);
  // Exact is 5 alone. Other is the default for the rest: 10 (1010) is even, but its top bit is
  // set.
  const std::array<const char*, 16> names{
      "EvenLow", "Other", "EvenLow", "Other", "EvenLow",  "Exact",    "EvenLow",  "Other",
      "Other",   "Other", "Other",   "Other", "HighPair", "HighPair", "HighPair", "HighPair"};
  // Goes through all 16 values of the 4-bit field. With a default in the set, none of them may
  // come back without a name.
  for (unsigned v = 0; v < 16; ++v) {
    const regmap::EnumValue* e = pattern->find(v);
    ASSERT_NE(e, nullptr) << v;
    EXPECT_EQ(e->name, names[v]) << v;
  }
  // One set for reading and one for writing: each is found for its use.
  const regmap::Field& split = r->fields[1];
  // Both sets are checked for null first, as the lines below call find on them. The same number
  // then means different things by direction: 1 is Running when read and Start when written.
  ASSERT_NE(split.readValues(), nullptr);
  ASSERT_NE(split.writeValues(), nullptr);
  EXPECT_EQ(split.readValues()->find(1)->name, "Running");
  EXPECT_EQ(split.writeValues()->find(1)->name, "Start");
  // The reading set has no default, so a value it does not list gives null rather than some
  // nearest name.
  EXPECT_EQ(split.readValues()->find(3), nullptr);
}

TEST(RegmapLoad, AReadActionIsTheRegistersOwnAndItsFieldsInheritIt) {
  using regmap::ReadAction;
  const regmap::Device& d = device("live.svd");
  // The action passes from a register down to its fields: FIFO is modified by a read, and its
  // first field reports the same.
  const regmap::Register& fifo = *d.find("TIMER.FIFO");
  EXPECT_EQ(fifo.readAction, ReadAction::Modify);
  EXPECT_EQ(fifo.fields[0].readAction, ReadAction::Modify);
  // It does not pass upwards. HIT is cleared by a read, yet the register EVENTS stays at None, and
  // so does its neighbour LEVEL. Code that asks whether reading a register changes anything
  // therefore has to look at its fields as well.
  const regmap::Register& events = *d.find("TIMER.EVENTS");
  EXPECT_EQ(events.readAction, ReadAction::None);
  EXPECT_EQ(events.fields[0].readAction, ReadAction::None);   // LEVEL
  EXPECT_EQ(events.fields[1].readAction, ReadAction::Clear);  // HIT
  EXPECT_EQ(d.find("TIMER.CTRL")->readAction, ReadAction::None);
}

TEST(RegmapLoad, AnAddressGivesEveryRegisterThere) {
  const auto& d = device("alternates.svd");
  std::vector<std::string_view> at;
  // Looking up an address is not limited to one peripheral: TIM_ALT.RAW is listed with the two
  // registers of TIM. The order is part of what is checked.
  for (const regmap::Register* r : d.at(0x40000018)) at.push_back(r->path);
  EXPECT_EQ(at,
            (std::vector<std::string_view>{"TIM.CCMR_Output", "TIM.CCMR_Input", "TIM_ALT.RAW"}));
  EXPECT_EQ(d.at(0x40000020).size(), 2U);
  // An address with no register gives an empty result, not an error.
  EXPECT_TRUE(d.at(0x40000024).empty());
  EXPECT_EQ(d.find("TIM.CLEAR")->alternateRegister, "STATUS");
  EXPECT_EQ(d.find("TIM.CCMR_Input")->name, "CCMR_Input");
  EXPECT_EQ(d.find("TIM.CCMR"), nullptr) << "alternates of a group carry the group's name";
}

TEST(RegmapLoad, FlawsOfRealFilesLoadAndAreNoted) {
  const auto& d = device("flaws.svd");
  using S = Diagnostic::Severity;
  // One expected diagnostic. The text need only occur somewhere within the message, while severity
  // and line must match exactly.
  struct Expected {
    S severity;
    std::uint32_t line;
    std::string_view text;
  };
  const std::vector<Expected> expected{
      {S::Warning, 10, "reset value 0x12345 is wider than its 16 bits; read as 0x2345"},
      {S::Error, 17, "fields 'LOW' and 'OVER' of register 'P.R' share bits"},
      {S::Error, 18, "field 'PAST' (bits 12 to 19) lies past its 16-bit register 'P.R'"},
      {S::Warning, 19,
       "<access> 'read-writeonce' is not a word of the format; read as 'read-writeOnce'"},
      {S::Error, 19, "register 'P.R' has two fields named 'LOW'"},
      {S::Error, 22, "register path 'P.R' is given twice (also on line 10)"},
      {S::Error, 23, "<access> 'sometimes' is not a word of the format; ignored"},
  };
  // Fatal, so that the loop never indexes past the diagnostics that were given.
  ASSERT_EQ(d.diagnostics().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Diagnostic& got = d.diagnostics()[i];
    EXPECT_EQ(got.severity, expected[i].severity) << i;
    EXPECT_EQ(got.line, expected[i].line) << i;
    EXPECT_NE(got.message.find(expected[i].text), std::string::npos) << got.message;
  }
  // The path P.R is given twice, and looking it up still answers, with the reset value as cut to
  // 16 bits.
  EXPECT_EQ(d.find("P.R")->resetValue, 0x2345U);
  // Picked by index because two fields of this register are named LOW, so a name would not tell
  // them apart. The misspelt access word has taken effect as the one it was read as.
  EXPECT_EQ(d.find("P.R")->fields[3].access, Access::ReadWriteOnce);
  // The counterpart: a file that breaks no rule must yield no notes. This call comes last because
  // it may load a file, after which d should no longer be used.
  EXPECT_TRUE(device("derived.svd").diagnostics().empty());
}

// A document that must be refused, with the line to be reported, counted from 1, and a part of the
// message.
struct BadCase {
  // Also becomes the name of the test, through the function at the end of the table, so it must be
  // unique and made of letters and digits only.
  const char* name;
  std::string xml;
  std::uint32_t line;
  const char* message;
};

// Prints the name alone, which keeps documents with dozens of nested elements out of the test
// output.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadFiles : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadFiles, AreRefusedWithTheLineAtFault) {
  const BadCase& c = GetParam();
  const regmap::Loaded loaded = regmap::loadSvd(c.xml);
  // Fatal, since there is an error to read only when loading has failed.
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().line, c.line);
  EXPECT_NE(loaded.error().message.find(c.message), std::string::npos) << loaded.error().message;
}

// Wraps the inside in the given number of opening and closing texts: nested("(", ")", 2, "a")
// gives "((a))". When the opening text ends in a line feed, each level starts on a line of its
// own, which is what lets a case expect a line for a given depth.
std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inside) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inside;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// Ends in a line feed, so whatever follows it starts on the next line. Being a string_view, it has
// to be made a std::string before it can be joined with +.
constexpr std::string_view kRegister =
    "<register><name>R</name><addressOffset>0</addressOffset></register>\n";

INSTANTIATE_TEST_SUITE_P(
    All, BadFiles,
    ::testing::Values(
        BadCase{"MalformedXml", "<device>\n<name>D</name>\n<peripherals>\n</device>\n", 4,
                "malformed XML: mismatched tag"},
        BadCase{"NotSvd", "<html/>", 1, "the root element must be <device>"},
        BadCase{"NoDeviceName", "<device>\n<peripherals/>\n</device>", 1,
                "<device> without <name>"},
        BadCase{"NoBaseAddress",
                "<device><name>D</name><peripherals>\n<peripheral><name>P</name></peripheral>\n"
                "</peripherals></device>",
                2, "<peripheral> without <baseAddress>"},
        BadCase{"NoAddressOffset", deviceWith("<register><name>R</name></register>\n"), 8,
                "<register> without <addressOffset>"},
        BadCase{"NoBitRange",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset><fields>\n"
                           "<field><name>F</name></field>\n</fields></register>\n"),
                9, "<field> without <bitOffset, lsb and msb, or bitRange>"},
        BadCase{"DerivedFromNothing",
                deviceWith(std::string(kRegister) +
                           "<register derivedFrom=\"NOPE\"><name>S</name></register>\n"),
                9, "register 'S' is derived from 'NOPE', which names no register"},
        BadCase{"DerivedCycle",
                deviceWith("<register derivedFrom=\"B\"><name>A</name></register>\n"
                           "<register derivedFrom=\"A\"><name>B</name></register>\n"),
                8, "derivedFrom forms a cycle through register 'A'"},
        // Each register derived from the next: 70 bases to resolve first.
        BadCase{"DerivedTooDeep", deviceWith([] {
                  // A lambda called on the spot, so that the chain can be built by a loop inside
                  // the table.
                  std::string chain;
                  for (int i = 0; i < 70; ++i) {
                    chain += "<register derivedFrom=\"R" + std::to_string(i + 1) + "\"><name>R" +
                             std::to_string(i) + "</name></register>\n";
                  }
                  // R70 exists and derives from nothing, so the chain has a proper end: its depth
                  // is the only thing to refuse, not a missing base or a cycle.
                  return chain +
                         "<register><name>R70</name><addressOffset>0</addressOffset>"
                         "</register>\n";
                }()),
                72, "derivedFrom is followed more than 64 deep at register 'R64'"},
        BadCase{"NumberOverflows",
                deviceWith(
                    "<register><name>R</name>\n<addressOffset>0x10000000000000000</addressOffset>"
                    "</register>\n"),
                9, "<addressOffset> '0x10000000000000000' is too large for 64 bits"},
        BadCase{
            "ScaledNumberOverflows",
            deviceWith("<register><name>R</name>\n<addressOffset>0x4000000000000T</addressOffset>"
                       "</register>\n"),
            9, "is too large for 64 bits"},
        BadCase{"NotANumber",
                deviceWith(
                    "<register><name>R</name>\n<addressOffset>0xZZ</addressOffset></register>\n"),
                9, "<addressOffset> '0xZZ' is not a number"},
        BadCase{"SizeOf65",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset>\n<size>65</"
                           "size></register>\n"),
                9, "<size> 65 is larger than 64"},
        BadCase{"SizeOf0",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset>\n<size>0</"
                           "size></register>\n"),
                9, "<size> 0: a register has at least one bit"},
        BadCase{"ElementsTooDeep", "<device>\n" + nested("<x>", "</x>", 70, "") + "</device>", 2,
                "elements are nested more than 64 deep"},
        BadCase{"ClustersTooDeep",
                deviceWith(nested("<cluster><name>C</name><addressOffset>0</addressOffset>\n",
                                  "</cluster>\n", 40, std::string(kRegister))),
                40, "clusters are nested more than 32 deep"},
        BadCase{"DimTooLarge",
                deviceWith("<register>\n<dim>2000000</dim><dimIncrement>4</dimIncrement>"
                           "<name>R[%s]</name><addressOffset>0</addressOffset></register>\n"),
                8, "the file expands to more than 1000000 peripherals, clusters and registers"},
        // A field array too large, found while a field derived from it is resolved.
        BadCase{
            "FieldDimTooLarge",
            deviceWith("<register><name>R</name><addressOffset>0</addressOffset><fields>\n"
                       "<field><dim>2000000</dim><dimIncrement>0</dimIncrement><name>F%s</name>"
                       "<bitRange>[0:0]</bitRange></field>\n"
                       "<field derivedFrom=\"F3\"><name>G</name><bitRange>[1:1]</bitRange></field>"
                       "</fields></register>\n"),
            9, "the file expands to more than 1000000 fields"},
        // A kilobyte that would ask for 10^12 registers: refused before any is made.
        BadCase{"NestedDimsTooLarge",
                deviceWith(nested(
                    "<cluster><dim>10000</dim><dimIncrement>0</dimIncrement><name>C[%s]</name>"
                    "<addressOffset>0</addressOffset>\n",
                    "</cluster>\n", 3, std::string(kRegister))),
                9, "the file expands to more than 1000000"},
        BadCase{"DimWithoutIncrement",
                deviceWith("<register>\n<dim>2</dim><name>R[%s]</name><addressOffset>0</"
                           "addressOffset></register>\n"),
                9, "<dim> without <dimIncrement>"},
        BadCase{"DimIndexCountDiffers",
                deviceWith(
                    "<register>\n<dim>3</dim><dimIncrement>4</dimIncrement><dimIndex>A,B</dimIndex>"
                    "<name>R%s</name><addressOffset>0</addressOffset></register>\n"),
                9, "<dimIndex> A,B does not have <dim> entries"},
        BadCase{"PlaceholderWithoutDim",
                deviceWith("<register>\n<name>R%s</name><addressOffset>0</addressOffset>"
                           "</register>\n"),
                8, "'R%s' has %s but no <dim>"},
        // The fault is the XML's; the empty name before it needs no room.
        BadCase{"EmptyNameFirst", "<device><name/>", 1, "malformed XML: no element found"},
        BadCase{"DimWithoutPlaceholder",
                deviceWith("<register>\n<dim>3</dim><dimIncrement>4</dimIncrement>"
                           "<name>R</name><addressOffset>0</addressOffset></register>\n"),
                9, "'R' has <dim> but no %s in its name"},
        BadCase{"BadPattern",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset><fields>\n"
                           "<field><name>F</name><bitRange>[1:0]</bitRange><enumeratedValues>\n"
                           "<enumeratedValue><name>V</name>\n<value>#1y</value></enumeratedValue>\n"
                           "</enumeratedValues></field></fields></register>\n"),
                11, "<value> '#1y' is not a number or a # pattern of 0, 1 and x"},
        BadCase{"FieldPast64Bits",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset><fields>\n"
                           "<field><name>F%s</name><lsb>60</lsb><msb>63</msb>\n<dim>2</"
                           "dim><dimIncrement>4</dimIncrement>"
                           "</field>\n</fields></register>\n"),
                9, "field 'F1' does not lie within 64 bits"},
        // An increment that wraps 64 bits would put F1 below F0.
        BadCase{"FieldArrayWraps",
                deviceWith("<register><name>R</name><addressOffset>0</addressOffset><fields>\n"
                           "<field><name>F%s</name><bitOffset>4</bitOffset><bitWidth>4</bitWidth>"
                           "\n<dim>2</dim><dimIncrement>0xFFFFFFFFFFFFFFFC</dimIncrement>"
                           "</field>\n</fields></register>\n"),
                9, "field 'F1' does not lie within 64 bits"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegmapLoad, AFileThatCannotBeOpenedSaysSo) {
  const regmap::Loaded loaded = regmap::loadSvdFile("/nonexistent/file.svd");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().line, 0U);
  EXPECT_EQ(loaded.error().message, "cannot open: No such file or directory");
}

}  // namespace
