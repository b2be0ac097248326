// The format's rules one at a time, each on a small file written here: a
// table of files, each with the facts it must load to (or the error it
// must be refused with), for the rules a wrong guess would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regmap/load.hpp"
#include "regmap/report.hpp"

namespace {

// PREFIX then the number, appended: "R" + std::to_string(i) is a false
// -Wrestrict for GCC 12 at -O3.
std::string numbered(std::string_view prefix, std::size_t i) {
  // The prefix is copied into a string of its own, since a string_view can't be added to, and
  // std::to_string gives the number in decimal: numbered("R", 12) is "R12".
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

using regmap::Access;
using regmap::Diagnostic;
using Severity = regmap::Diagnostic::Severity;

// A device of one peripheral P at 0 holding `registers`.
std::string deviceWith(std::string_view registers) {
  return "<device>\n<name>D</name>\n<peripherals>\n<peripheral>\n<name>P</name>\n"
         "<baseAddress>0</baseAddress>\n<registers>\n" +
         std::string(registers) + "</registers>\n</peripheral>\n</peripherals>\n</device>\n";
}

// <register> NAME at OFFSET with the elements `inside`, and attributes.
std::string reg(std::string_view name, unsigned offset, std::string_view inside = "",
                std::string_view attributes = "") {
  // `attributes` follows "<register" directly, so it must start with its own blank, as "
  // derivedFrom=\"R\"" does. The offset is written in decimal: 0x10 becomes 16. Every register
  // made here has an addressOffset, so the cases in which one must be inherited write their
  // <register> by hand.
  return "<register" + std::string(attributes) + "><name>" + std::string(name) +
         numbered("</name><addressOffset>", offset) + "</addressOffset>" + std::string(inside) +
         "</register>\n";
}

// `range` is text in the form [high:low] and isn't checked here, so a case can give bits that the
// register doesn't have, such as [32:32]. The result has to go through fields() before it is put
// in a register.
std::string field(std::string_view name, std::string_view range, std::string_view inside = "") {
  return "<field><name>" + std::string(name) + "</name><bitRange>" + std::string(range) +
         "</bitRange>" + std::string(inside) + "</field>";
}

std::string fields(std::string_view inside) {
  return "<fields>" + std::string(inside) + "</fields>";
}

// `inside` may start with a <name> or a <usage> before its values. It may also be empty, with a
// derivedFrom in `attributes` (leading blank included) to name the set that the contents come
// from.
std::string values(std::string_view inside, std::string_view attributes = "") {
  return "<enumeratedValues" + std::string(attributes) + ">" + std::string(inside) +
         "</enumeratedValues>";
}

// The number is passed as text so that a case picks its notation: "131", "0x8000" or a pattern
// such as "#1x". `more` comes after <value> and carries further elements, such as <isDefault>.
std::string value(std::string_view name, std::string_view number, std::string_view more = "") {
  return "<enumeratedValue><name>" + std::string(name) + "</name><value>" + std::string(number) +
         "</value>" + std::string(more) + "</enumeratedValue>";
}

// A path that names nothing throws, which GoogleTest reports as a failure of that one test, where
// going on with the null pointer would bring down the whole program. The reference is to what
// find() points at, so it is used while the device is alive.
const regmap::Register& at(const regmap::Device& d, std::string_view path) {
  const regmap::Register* r = d.find(path);
  if (r == nullptr) throw std::runtime_error("no register " + std::string(path));
  return *r;
}

// Whether a diagnostic of `severity` holds `text`.
bool noted(const regmap::Device& d, Severity severity, std::string_view text) {
  // Both conditions must hold for the same diagnostic, so the right text under another severity
  // doesn't count. The text is matched as a part of the message, and further diagnostics of the
  // device are ignored.
  return std::ranges::any_of(d.diagnostics(), [&](const Diagnostic& diagnostic) {
    return diagnostic.severity == severity && diagnostic.message.find(text) != std::string::npos;
  });
}

// One row of the tables below. `refusal` decides which half of the test runs: when it is set,
// `check` isn't called and is given as {}. A row with neither would call an empty std::function,
// which throws.
struct Rule {
  const char* name;
  std::string xml;
  std::function<void(const regmap::Device&)> check;  // empty: the file is refused
  const char* refusal = nullptr;                     // what the refusal says
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Rule.
// It makes a failing case show its name, where the default would be the bytes of the object.
void PrintTo(const Rule& r, std::ostream* os) { *os << r.name; }

// The fixture holds no state. Each table below instantiates it under its own prefix, so a case is
// called, for example, DerivedFrom/Rules.Hold/OwnPropertiesWin.
class Rules : public ::testing::TestWithParam<Rule> {};

TEST_P(Rules, Hold) {
  const Rule& rule = GetParam();
  // The loaded file stays in this local until the end of the test, which keeps the device alive
  // while `check` works with references into it.
  const regmap::Loaded loaded = regmap::loadSvd(rule.xml);
  if (rule.refusal != nullptr) {
    // This has to be an ASSERT: the error read next is there only when the load failed.
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.error().message.find(rule.refusal), std::string::npos)
        << loaded.error().message;
    // A refusal must also say where it happened. The test asks only for some line, not a
    // particular one, so the layout of a case's file can change freely.
    EXPECT_NE(loaded.error().line, 0U);
    return;
  }
  // Stops the test before device() is asked of a failed load, and prints the line and message of
  // the unexpected refusal.
  ASSERT_TRUE(loaded) << loaded.error().line << ": " << loaded.error().message;
  rule.check(loaded.device());
}

// A register that states no size is 32 bits wide in these files, so a 16 found later must have
// come from this element, either the register's own or that of its base.
constexpr std::string_view kSize16 = "<size>16</size>";

// The name of the value `v` of field `f` of `r` as a report shows it.
std::string shownName(const regmap::Register& r, std::size_t f, std::uint64_t word) {
  // `f` counts fields in the report's order, which can differ from the order in the file, and
  // `word` is the whole register, not the field's value: 0x8000 in bits 31 to 16 is asked for as
  // 0x80000000. The name is copied into a string because the report ends with this function.
  const regmap::RegisterReport report(r);
  return std::string(report.valueName(f, word));
}

// How the name in derivedFrom finds its base. The size of S often tells which one was taken: in
// the two rows where a plain register competes with an array, the array has 8 bits and the plain
// register 16, while 32 would mean that nothing was inherited. The refused rows show names that
// must not be stretched to a near match, such as R[4] of an array that ends at R[3].
INSTANTIATE_TEST_SUITE_P(
    DerivedFrom, Rules,
    ::testing::Values(
        Rule{"OwnPropertiesWin",
             deviceWith(reg("R", 0) + reg("S", 4, kSize16, " derivedFrom=\"R\"")),
             [](const regmap::Device& d) { EXPECT_EQ(at(d, "P.S").size, 16U); }},
        Rule{"PlainNameBeforeArrayOfItsStem",
             deviceWith(reg("CC[%s]", 0,
                            "<dim>2</dim><dimIncrement>4</dimIncrement><size>8</size>") +
                        reg("CC", 8, kSize16) + reg("S", 12, "", " derivedFrom=\"CC\"")),
             [](const regmap::Device& d) { EXPECT_EQ(at(d, "P.S").size, 16U); }},
        Rule{"ExactNameBeforeArrayElement",
             deviceWith(reg("CC[%s]", 0,
                            "<dim>4</dim><dimIncrement>4</dimIncrement><size>8</size>") +
                        reg("CC2", 16, kSize16) + reg("S", 20, "", " derivedFrom=\"CC2\"")),
             [](const regmap::Device& d) { EXPECT_EQ(at(d, "P.S").size, 16U); }},
        Rule{"ElementNamedWithoutBrackets",
             deviceWith(reg("CC[%s]", 0x10,
                            "<dim>4</dim><dimIncrement>4</dimIncrement><size>8</size>") +
                        "<register derivedFrom=\"CC2\"><name>S</name></register>\n"),
             [](const regmap::Device& d) {
               // "CC2" stands for element 2 of CC[%s] even without its brackets, as no register
               // has that exact name here. The 8 bits come from the array.
               EXPECT_EQ(at(d, "P.S").size, 8U);
               // S has no offset of its own and takes that of the element, not that of the array:
               // 0x10 + 2 * 4 = 0x18.
               EXPECT_EQ(at(d, "P.S").address, 0x18U);
             }},
        Rule{"ElementOfAnArrayTakesItsIncrement",
             deviceWith(reg("CC[%s]", 0x10, "<dim>4</dim><dimIncrement>4</dimIncrement>") +
                        "<register derivedFrom=\"CC[2]\"><name>S</name></register>\n"),
             [](const regmap::Device& d) { EXPECT_EQ(at(d, "P.S").address, 0x18U); }},
        // Lists of numbered ranges, one stem, the digits of a name around them.
        Rule{"ElementOfARangeByItsNumber",
             deviceWith(reg("R1_%s", 0x100,
                            "<dim>4</dim><dimIncrement>4</dimIncrement><dimIndex>0-3</dimIndex>") +
                        reg("R1_%s", 0x200,
                            "<dim>4</dim><dimIncrement>4</dimIncrement><dimIndex>4-7</"
                            "dimIndex><size>8</size>") +
                        "<register derivedFrom=\"R1_6\"><name>S</name></register>\n" +
                        "<register derivedFrom=\"R1_1\"><name>T</name></register>\n"),
             [](const regmap::Device& d) {
               // The 6 is looked up in the index lists, and the second array holds it at position
               // 2: 0x200 + (6 - 4) * 4 = 0x208. Used as a position itself, it would give 0x218.
               EXPECT_EQ(at(d, "P.S").address, 0x208U);
               EXPECT_EQ(at(d, "P.S").size, 8U);
               // The first array holds this one: 0x100 + 1 * 4 = 0x104. The 1 in "R1_" belongs to
               // the stem and must not be taken for the index.
               EXPECT_EQ(at(d, "P.T").address, 0x104U);
             }},
        Rule{"ElementPastTheEnd",
             deviceWith(reg("R[%s]", 0, "<dim>4</dim><dimIncrement>4</dimIncrement>") +
                        reg("S", 0x20, "", " derivedFrom=\"R[4]\"")),
             {},
             "'S' is derived from 'R[4]', which names no register"},
        Rule{"ElementWithLeadingZero",
             deviceWith(reg("R[%s]", 0, "<dim>4</dim><dimIncrement>4</dimIncrement>") +
                        reg("S", 0x20, "", " derivedFrom=\"R[01]\"")),
             {},
             "which names no register"},
        Rule{"BlanksAroundTheBase",
             deviceWith(reg("R", 0, kSize16) + reg("S", 4, "", " derivedFrom=\"  R \"")),
             [](const regmap::Device& d) { EXPECT_EQ(at(d, "P.S").size, 16U); }},
        // Not a cycle: the register of the cluster derives from the outer one.
        Rule{"ClusterRegisterFromAnOuterOfItsName",
             deviceWith(reg("R", 0, kSize16) +
                        "<cluster><name>C</name><addressOffset>0x10</addressOffset>" +
                        reg("R", 0, "", " derivedFrom=\"R\"") + "</cluster>\n"),
             [](const regmap::Device& d) { EXPECT_EQ(at(d, "P.C.R").size, 16U); }},
        Rule{"AmbiguousValuesRefused",
             deviceWith(
                 reg("A", 0,
                     fields(field("F", "[1:0]", values("<name>E</name>" + value("X", "1"))))) +
                 reg("B", 4,
                     fields(field("F", "[1:0]", values("<name>E</name>" + value("Y", "1"))))) +
                 reg("C", 8, fields(field("F", "[1:0]", values("", " derivedFrom=\"E\""))))),
             {},
             "which names no enumeratedValues"},
        Rule{"ValuesByNameInTheRegisterFirst",
             deviceWith(reg("A", 0,
                            fields(field("F", "[1:0]",
                                         values("<name>E</name>" + value("X", "1"))))) +
                        reg("B", 4,
                            fields(field("F", "[1:0]", values("<name>E</name>" + value("Y", "1"))) +
                                   field("G", "[3:2]", values("", " derivedFrom=\"E\""))))),
             [](const regmap::Device& d) {
               // Both registers have a set named E. G gets the one of its own register, whose
               // value is Y, not the X of A. In the row before, register C has no E of its own and
               // two others to choose from, so that file is refused.
               EXPECT_EQ(at(d, "P.B").fields[1].readValues()->values[0].name, "Y");
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// How single words and numbers of the format are read. A word spelled in another case, a near word
// such as 'write' or an odd size is taken as the closest proper one with a warning, so these files
// load; a name with two placeholders is refused.
INSTANTIATE_TEST_SUITE_P(
    Words, Rules,
    ::testing::Values(
        // #1x on 4 bits: 0b0010 and 0b0011; the bits above the pattern are 0.
        Rule{"BitsAboveAPatternMatter",
             deviceWith(reg("R", 0, fields(field("F", "[3:0]", values(value("Two", "#1x")))))),
             [](const regmap::Device& d) {
               const regmap::EnumSet* set = at(d, "P.R").fields[0].readValues();
               EXPECT_NE(set->find(2), nullptr);
               EXPECT_NE(set->find(3), nullptr);
               // 6 is 0b0110, and its low two bits do match "1x". It is turned away because bit 2,
               // above the pattern, has to be 0.
               EXPECT_EQ(set->find(6), nullptr);
             }},
        Rule{"CapitalX",
             deviceWith(reg("R", 0, fields(field("F", "[3:0]", values(value("Two", "#1X")))))),
             [](const regmap::Device& d) {
               EXPECT_NE(at(d, "P.R").fields[0].readValues()->find(3), nullptr);
             }},
        Rule{"IsDefaultFalse",
             deviceWith(
                 reg("R", 0,
                     fields(field("F", "[1:0]",
                                  values(value("One", "1", "<isDefault>false</isDefault>")))))),
             [](const regmap::Device& d) {
               const regmap::EnumSet* set = at(d, "P.R").fields[0].readValues();
               // A default entry would answer for values that have no name of their own, such as
               // 2. This one says false, so it names the value 1 and nothing else.
               EXPECT_EQ(set->find(2), nullptr);
               EXPECT_FALSE(set->values[0].isDefault);
             }},
        Rule{"WordsInAnyCase",
             deviceWith(
                 reg("R", 0,
                     "<access>READ-ONLY</access>" +
                         fields(field("F", "[0:0]",
                                      "<modifiedWriteValues>ZEROTOCLEAR</modifiedWriteValues>")))),
             [](const regmap::Device& d) {
               // The register's word is in capitals and must still take effect; the field's word,
               // in capitals too, is checked below together with the warning that gives its proper
               // spelling.
               EXPECT_EQ(at(d, "P.R").access, Access::ReadOnly);
               EXPECT_EQ(at(d, "P.R").fields[0].modifiedWriteValues,
                         cfgreg::WriteEffect::ZeroToClear);
               EXPECT_TRUE(noted(d, Severity::Warning, "read as 'zeroToClear'"));
             }},
        Rule{"WriteReadAsWriteOnly", deviceWith(reg("R", 0, "<access>write</access>")),
             [](const regmap::Device& d) {
               EXPECT_EQ(at(d, "P.R").access, Access::WriteOnly);
               // The message quotes both the word found and the word used, so a reader of the file
               // can see what was assumed.
               EXPECT_TRUE(
                   noted(d, Severity::Warning,
                         "<access> 'write' is not a word of the format; read as 'write-only'"));
             }},
        Rule{"RegisterWriteEffectForItsFields",
             deviceWith(
                 reg("R", 0,
                     "<modifiedWriteValues>oneToClear</modifiedWriteValues>" +
                         fields(field("F", "[0:0]") +
                                field("G", "[1:1]",
                                      "<modifiedWriteValues>oneToSet</modifiedWriteValues>")))),
             [](const regmap::Device& d) {
               // F says nothing about writes and takes the effect stated on the register. G has
               // its own, which wins over the register's.
               EXPECT_EQ(at(d, "P.R").fields[0].modifiedWriteValues,
                         cfgreg::WriteEffect::OneToClear);
               EXPECT_EQ(at(d, "P.R").fields[1].modifiedWriteValues, cfgreg::WriteEffect::OneToSet);
             }},
        Rule{"SizeOfOneBit",
             deviceWith(reg("R", 0, "<size>1</size>") + reg("S", 4, "<size>24</size>")),
             [](const regmap::Device& d) {
               // A size that isn't one of the four goes up to the next one that is: 1 becomes 8,
               // and 24 becomes 32.
               EXPECT_EQ(at(d, "P.R").size, 8U);
               EXPECT_EQ(at(d, "P.S").size, 32U);
               EXPECT_TRUE(noted(d, Severity::Warning,
                                 "<size> 1 is not 8, 16, 32 or 64 bits; read as 8 bits"));
             }},
        Rule{"TwoPlaceholders",
             deviceWith(reg("R%s_%s", 0, "<dim>2</dim><dimIncrement>4</dimIncrement>")),
             {},
             "'R%s_%s' has %s more than once"}),
    [](const auto& info) { return std::string(info.param.name); });

// How values and their names reach the report, and which doubtful ones are warned about. All of
// these files still load.
INSTANTIATE_TEST_SUITE_P(
    Values, Rules,
    ::testing::Values(
        // Names for written values only: a report shows them.
        Rule{"WriteOnlyValuesNameTheReport",
             deviceWith(reg("R", 0,
                            fields(field("F", "[1:0]",
                                         values("<usage>write</usage>" + value("Go", "1")))))),
             [](const regmap::Device& d) { EXPECT_EQ(shownName(at(d, "P.R"), 0, 1), "Go"); }},
        Rule{"OneValueTwoNames",
             deviceWith(reg("R", 0,
                            fields(field("F", "[7:0]",
                                         values(value("A", "131") + value("B", "131") +
                                                value("C", "1"))) +
                                   field("W", "[31:16]",
                                         values(value("X", "0x8000") + value("Y", "0x8000")))))),
             [](const regmap::Device& d) {
               const regmap::Register& r = at(d, "P.R");
               // 131 is 0x83, which lies in the low 8 bits, so it is F's value and W is 0. F is
               // field 1 here although it comes first in the file. Two names for one value are
               // both shown, joined by '|' in file order.
               EXPECT_EQ(shownName(r, 1, 131), "A|B");  // in report order: W, then F
               EXPECT_EQ(shownName(r, 1, 1), "C");
               // W is bits 31 to 16, so 0x80000000 shifted down by 16 is its 0x8000.
               EXPECT_EQ(shownName(r, 0, 0x80000000), "X|Y");
               EXPECT_TRUE(noted(d, Severity::Warning,
                                 "field 'P.R.F': 'A' and 'B' name the same value 131"));
             }},
        Rule{"ValueWiderThanItsField",
             deviceWith(reg("R", 0, fields(field("F", "[1:0]", values(value("Big", "5")))))),
             [](const regmap::Device& d) {
               // 5 is 0b101 and needs three bits, while the field holds 0 to 3. The value can't
               // occur, which earns a warning and not a refusal.
               EXPECT_TRUE(noted(d, Severity::Warning,
                                 "field 'P.R.F': value 'Big' (5) is wider than its 2 bits"));
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// Contradictions within a file that can still be loaded. Even a diagnostic of severity Error
// leaves the load successful: the test asserts that before it runs these checks.
INSTANTIATE_TEST_SUITE_P(
    Check, Rules,
    ::testing::Values(
        Rule{"FieldAtBit32", deviceWith(reg("R", 0, fields(field("F", "[32:32]")))),
             [](const regmap::Device& d) {
               // The bits of a 32-bit register are 0 to 31, so bit 32 is the first one outside.
               EXPECT_TRUE(noted(d, Severity::Error,
                                 "field 'F' (bits 32 to 32) lies past its 32-bit register 'P.R'"));
             }},
        // B lies within A, and C too, though B, narrower, comes between.
        Rule{"OverlapPastANarrowerField",
             deviceWith(reg(
                 "R", 0, fields(field("A", "[7:0]") + field("B", "[1:1]") + field("C", "[3:3]")))),
             [](const regmap::Device& d) {
               EXPECT_TRUE(
                   noted(d, Severity::Error, "fields 'A' and 'B' of register 'P.R' share bits"));
               // Comparing each field only with its neighbour would set C against B, bit 3 against
               // bit 1, and find nothing shared. A reaches to bit 7 and has to be kept in the
               // comparison after B.
               EXPECT_TRUE(
                   noted(d, Severity::Error, "fields 'A' and 'C' of register 'P.R' share bits"));
             }},
        Rule{"ReadOnlyOverWriteOnlyIsANote",
             deviceWith(reg("R", 0,
                            fields(field("S", "[3:0]", "<access>read-only</access>") +
                                   field("C", "[3:0]", "<access>write-only</access>") +
                                   field("X", "[7:4]") + field("Y", "[7:4]")))),
             [](const regmap::Device& d) {
               // S is what a read gives and C is what a write sets, so the two don't compete for
               // bits 3 to 0 and a note is enough.
               EXPECT_TRUE(noted(d, Severity::Note,
                                 "fields 'S' and 'C' of register 'P.R' share bits, one read-only "
                                 "and one write-only"));
               // X and Y state no access and share bits 7 to 4 in the same file. Nothing sets them
               // apart, so this pair is an error.
               EXPECT_TRUE(
                   noted(d, Severity::Error, "fields 'X' and 'Y' of register 'P.R' share bits"));
             }},
        Rule{"ElementGivenTwice",
             "<device><name>D</name><peripherals>\n<peripheral><name>P</name>\n<baseAddress>0x10</"
             "baseAddress>\n"
             "<baseAddress>0x20</baseAddress>\n<registers>" +
                 reg("R", 0) + "</registers>\n<registers>" + reg("S", 4) +
                 "</registers></peripheral>\n</peripherals></device>",
             [](const regmap::Device& d) {
               // The second base address replaces the first: R is at 0x20 + 0.
               EXPECT_EQ(at(d, "P.R").address, 0x20U);
               // S stands in the second <registers>, and R in the first is found as well. Repeated
               // lists are joined, where a repeated single value is replaced.
               EXPECT_EQ(at(d, "P.S").address, 0x24U);
               EXPECT_TRUE(
                   noted(d, Severity::Warning,
                         "<baseAddress> is given twice in one <peripheral>; the last is used"));
               EXPECT_TRUE(noted(d, Severity::Warning,
                                 "<registers> is given twice in one <peripheral>; both are read"));
               EXPECT_EQ(d.diagnostics()[0].line, 4U);
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// How a register's access follows from its fields when it states none, and what happens when it
// does state one that they contradict.
INSTANTIATE_TEST_SUITE_P(
    Access, Rules,
    ::testing::Values(
        Rule{"AllFieldsReadOnly",
             deviceWith(reg("R", 0,
                            fields(field("A", "[0:0]", "<access>read-only</access>") +
                                   field("B", "[1:1]", "<access>read-only</access>"))) +
                        reg("W", 4, fields(field("A", "[0:0]", "<access>write-only</access>"))) +
                        reg("M", 8,
                            fields(field("A", "[0:0]", "<access>write-only</access>") +
                                   field("B", "[1:1]")))),
             [](const regmap::Device& d) {
               EXPECT_EQ(at(d, "P.R").access, Access::ReadOnly);
               EXPECT_EQ(at(d, "P.W").access, Access::WriteOnly);
               // A is write-only, but B states no access and counts as read-write, so the register
               // as a whole can be read and written.
               EXPECT_EQ(at(d, "P.M").access, Access::ReadWrite);
               // Deriving the access from the fields is ordinary use of the format and must not
               // leave even a note.
               EXPECT_TRUE(d.diagnostics().empty());
             }},
        Rule{"OwnAccessContradicted",
             deviceWith(reg("R", 0,
                            "<access>read-write</access>" +
                                fields(field("A", "[0:0]", "<access>read-only</access>"))) +
                        reg("S", 4,
                            "<access>read-only</access>" +
                                fields(field("A", "[0:0]", "<access>write-only</access>") +
                                       field("B", "[1:1]")))),
             [](const regmap::Device& d) {
               // The access that the register states is kept, although its only field would make
               // it read-only. The disagreement is reported, not resolved.
               EXPECT_EQ(at(d, "P.R").access, Access::ReadWrite);
               EXPECT_TRUE(noted(d, Severity::Warning,
                                 "register 'P.R' is read-write but all its fields are read-only"));
               // One field is enough here: B, without an access of its own, causes no complaint,
               // while A can't be written through a register that is read-only.
               EXPECT_TRUE(noted(d, Severity::Warning,
                                 "register 'P.S' is read-only but its field 'A' is write-only"));
             }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Alternates, Rules,
                         ::testing::Values(Rule{
                             "GroupOnlyWhereNamesMeet",
                             deviceWith(reg("MFSR", 0, "<alternateGroup>Fault</alternateGroup>") +
                                        reg("CR", 4) +
                                        reg("CR", 4, "<alternateGroup>Alt</alternateGroup>")),
                             [](const regmap::Device& d) {
                               // No other register is called MFSR, so its group isn't added to its
                               // name.
                               EXPECT_EQ(at(d, "P.MFSR").name, "MFSR");
                               // Pointers are compared: both paths must lead to the same register,
                               // not to two equal copies.
                               EXPECT_EQ(d.find("P.MFSR_Fault"), d.find("P.MFSR"))
                                   << "the group's path names it too";
                               // Two registers are called CR. The one without a group keeps the
                               // plain name, and the other becomes CR_Alt, so each has a path of
                               // its own.
                               EXPECT_EQ(at(d, "P.CR").alternateGroup, "");
                               EXPECT_EQ(at(d, "P.CR_Alt").name, "CR_Alt");
                               // Both CR registers are at offset 4. With an alternate group on one
                               // of them, the shared address is intended and isn't reported.
                               EXPECT_TRUE(d.diagnostics().empty());
                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

// At exactly as many elements deep as is allowed, and one more.
TEST(RegmapLimits, NestingOfSixtyFourElementsLoadsAndOfSixtyFiveIsRefused) {
  // Puts `depth` elements inside one another, all within <device>, which adds one level. They are
  // unknown to the format, so the limit has to count elements that the loader otherwise passes
  // over.
  const auto nested = [](int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
      open += "<x>";
      close += "</x>";
    }
    return "<device><name>D</name><peripherals/>" + open + close + "</device>";
  };
  EXPECT_TRUE(regmap::loadSvd(nested(63)));  // with <device>, 64
  const regmap::Loaded deeper = regmap::loadSvd(nested(64));
  ASSERT_FALSE(deeper);
  EXPECT_EQ(deeper.error().message, "elements are nested more than 64 deep");
}

// Sixteen addresses fill the table's smallest size by half: every one is
// found, and an address of none ends its search.
TEST(RegmapLimits, SixteenAddressesAreFoundAndOthersAreNot) {
  // R0 to R15 take the addresses 0, 4 and so on up to 60.
  std::string registers;
  for (unsigned i = 0; i < 16; ++i) registers += reg(numbered("R", i), 4 * i);
  const regmap::Loaded loaded = regmap::loadSvd(deviceWith(registers));
  ASSERT_TRUE(loaded);
  for (unsigned i = 0; i < 16; ++i)
    ASSERT_EQ(loaded.device().at(std::uint64_t{4} * i).size(), 1U) << i;
  // 64 is the first address behind R15, whose four bytes are 60 to 63. The loop asks for 1008
  // addresses that no register has.
  for (std::uint64_t a = 64; a < 4096; a += 4) EXPECT_TRUE(loaded.device().at(a).empty()) << a;
}

TEST(RegmapLimits, AReportTitlesAnAddressWithEightDigitsOrSixteen) {
  const regmap::Loaded loaded = regmap::loadSvd(
      "<device><name>D</name><peripherals><peripheral><name>P</name><baseAddress>0xFFFFFFFC"
      "</baseAddress><registers>" +
      reg("LAST", 3) + reg("PAST", 4) + "</registers></peripheral></peripherals></device>");
  ASSERT_TRUE(loaded);
  // Writes the report of the word 0 and returns its first line. The result is a string of its own
  // because the buffer ends with the lambda.
  const auto title = [&](std::string_view path) {
    const regmap::RegisterReport report(at(loaded.device(), path));
    std::vector<char> text(report.capacity());
    // write() returns the length used, which may be less than the capacity, so the view covers
    // only what was written.
    const std::string_view all(text.data(), report.write(0, text));
    return std::string(all.substr(0, all.find('\n')));
  };
  // 0xFFFFFFFC + 3 is the last address that fits in eight digits. One byte further, the sum needs
  // 33 bits and is shown with sixteen. Added up in 32 bits, it would wrap to 0.
  EXPECT_EQ(title("P.LAST"), "P.LAST at 0xFFFFFFFF");
  EXPECT_EQ(title("P.PAST"), "P.PAST at 0x0000000100000000");
}

}  // namespace
