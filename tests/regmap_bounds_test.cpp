// Files made to cost: each is refused with its line, or loads, without
// the memory or the time it asks for. Sizes are those where the faults
// would show (a copy per element, a search per lookup) yet that load at
// once when the loader works as it should.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "regmap/load.hpp"
#include "regmap/report.hpp"

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif
#endif

namespace {

// PREFIX then the number, appended: "R" + std::to_string(i) is a false
// -Wrestrict for GCC 12 at -O3.
std::string numbered(std::string_view prefix, std::size_t i) {
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

std::string deviceWith(std::string_view registers, std::string_view before = "") {
  return std::string(before) +
         "<device>\n<name>D</name>\n<peripherals>\n<peripheral>\n<name>P</name>\n"
         "<baseAddress>0</baseAddress>\n<registers>\n" +
         std::string(registers) + "</registers>\n</peripheral>\n</peripherals>\n</device>\n";
}

std::string reg(std::string_view name, unsigned offset, std::string_view inside = "",
                std::string_view attributes = "") {
  return "<register" + std::string(attributes) + "><name>" + std::string(name) +
         numbered("</name><addressOffset>", offset) + "</addressOffset>" + std::string(inside) +
         "</register>\n";
}

std::string times(std::size_t n, const auto& piece) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text += piece(i);
  return text;
}

void expectRefused(const regmap::Loaded& loaded, std::uint32_t line, std::string_view text) {
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().line, line) << loaded.error().message;
  EXPECT_NE(loaded.error().message.find(text), std::string::npos) << loaded.error().message;
  EXPECT_LT(loaded.error().message.size(), 400U) << "a message stays one short line";
}

// A DTD's attribute default or entity would copy its text into every
// element that names it.
TEST(RegmapBounds, ADoctypeWithDeclarationsIsRefused) {
  const std::string registers =
      times(100, [](std::size_t i) { return reg(numbered("R", i), static_cast<unsigned>(4 * i)); });
  expectRefused(regmap::loadSvd(deviceWith(
                    registers, "<!DOCTYPE device [\n<!ATTLIST register derivedFrom CDATA \"" +
                                   std::string(10000, 'x') + "\">]>\n")),
                1, "a DOCTYPE with internal declarations");
  expectRefused(regmap::loadSvd(deviceWith(
                    "<register><name>&a;</name></register>",
                    "<!DOCTYPE device [<!ENTITY a \"" + std::string(290, 'y') + "\">]>\n")),
                1, "a DOCTYPE with internal declarations");
  // A DOCTYPE that declares nothing is harmless.
  EXPECT_TRUE(regmap::loadSvd(deviceWith(reg("R", 0), "<!DOCTYPE device>\n")));
}

TEST(RegmapBounds, LongTextsAreRefusedAndQuotedShort) {
  expectRefused(regmap::loadSvd(deviceWith(
                    reg("R", 0, "<description>" + std::string(2 << 20, 'd') + "</description>"))),
                8, "the text of <description> is longer than 1048576 bytes");
  expectRefused(regmap::loadSvd(
                    deviceWith(reg("R", 0, "", " derivedFrom=\"" + std::string(5000, 'z') + "\""))),
                8, "is longer than 4096 bytes");
  // A value within the caps, quoted in a message, is cut short.
  expectRefused(regmap::loadSvd(
                    deviceWith(reg("R", 0, "", " derivedFrom=\"" + std::string(4000, 'z') + "\""))),
                8, "zzz...', which names no register");
}

// Paths are kept whole: long names over a large array would take
// gigabytes, and are refused at the element past the budget.
TEST(RegmapBounds, LongPathsOverALargeArrayAreRefused) {
  const std::string name(1000, 'N');
  const std::string xml =
      "<device><name>D</name><peripherals>\n<peripheral><name>" + name +
      "</name><baseAddress>0</baseAddress><registers>\n<cluster><name>" + name +
      "</name><addressOffset>0</addressOffset>\n"
      "<register><dim>900000</dim><dimIncrement>4</dimIncrement><name>R[%s]</name>"
      "<addressOffset>0</addressOffset></register></cluster>\n"
      "</registers></peripheral>\n</peripherals></device>\n";
  expectRefused(regmap::loadSvd(xml), 4, "the file's registers need more than");
}

// Within the budget, an array of short paths loads whole.
TEST(RegmapBounds, ALargeArrayOfShortPathsLoads) {
  const regmap::Loaded loaded = regmap::loadSvd(deviceWith(
      "<register><dim>200000</dim><dimIncrement>4</dimIncrement><name>R[%s]</name>"
      "<addressOffset>0</addressOffset><fields><field><name>F</name><bitRange>[3:0]</bitRange>"
      "</field></fields></register>\n"));
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(loaded.device().registers().size(), 200000U);
  EXPECT_EQ(loaded.device().find("P.R[199999]")->address, 4U * 199999);
}

// Each derived peripheral copies its base's list of registers: the copies
// are spent from the budget before they are made.
TEST(RegmapBounds, CopiesOfALargeBaseAreRefused) {
  std::string xml =
      "<device><name>D</name><peripherals>\n<peripheral><name>B</name><baseAddress>0"
      "</baseAddress><registers>" +
      times(20000,
            [](std::size_t i) {
              return numbered("<register><name>R", i) +
                     "</name><addressOffset>0</addressOffset></register>";
            }) +
      "</registers></peripheral>\n";
  xml += times(3000, [](std::size_t i) {
    return numbered("<peripheral derivedFrom=\"B\"><name>C", i) + "</name></peripheral>\n";
  });
  const regmap::Loaded loaded = regmap::loadSvd(xml + "</peripherals></device>\n");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().message.find("the file's registers need more than"), std::string::npos)
      << loaded.error().message;
  EXPECT_GT(loaded.error().line, 2U) << "the line of a derived peripheral";
}

// Every field's values derived from one set by name: one lookup each.
TEST(RegmapBounds, ValuesDerivedByNameAcrossManyFieldsLoad) {
  std::string fields =
      "<field><name>F0</name><bitRange>[0:0]</bitRange><enumeratedValues><name>E</name>"
      "<enumeratedValue><name>A</name><value>1</value></enumeratedValue></enumeratedValues></"
      "field>\n";
  fields += times(20000, [](std::size_t i) {
    return numbered("<field><name>F", i + 1) +
           "</name><bitRange>[0:0]</bitRange><enumeratedValues derivedFrom=\"E\"/></field>\n";
  });
  const regmap::Loaded loaded =
      regmap::loadSvd(deviceWith(reg("R", 0, "<fields>" + fields + "</fields>")));
  ASSERT_TRUE(loaded) << loaded.error().message;
  const regmap::Register& r = *loaded.device().find("P.R");
  ASSERT_EQ(r.fields.size(), 20001U);
  EXPECT_EQ(r.fields.back().readValues()->values[0].name, "A");
}

// Lists with long dimIndex, and bases named by their elements' names.
TEST(RegmapBounds, ElementsOfLongListsAreFoundByName) {
  constexpr std::size_t kEntries = 2000;
  std::string index;
  for (std::size_t i = 0; i < kEntries; ++i) index += numbered(i == 0 ? "I" : ",I", i);
  std::string registers = times(20, [&](std::size_t t) {
    return numbered("<register><dim>", kEntries) +
           "</dim><dimIncrement>4</dimIncrement><dimIndex>" + index + "</dimIndex><name>T" +
           std::to_string(t) + numbered("_%s</name><addressOffset>", t << 16) +
           "</addressOffset></register>\n";
  });
  registers += times(2000, [](std::size_t i) {
    return numbered("<register derivedFrom=\"T19_I", i) + numbered("\"><name>D", i) +
           "</name></register>\n";
  });
  const regmap::Loaded loaded = regmap::loadSvd(deviceWith(registers));
  ASSERT_TRUE(loaded) << loaded.error().message;
  EXPECT_EQ(loaded.device().find("P.D1234")->address, (19U << 16) + 4 * 1234);
}

// A field array whose values are many: the report makes their names once.
TEST(RegmapBounds, AFieldArrayOfManyValuesReports) {
  const std::string values = times(10000, [](std::size_t i) {
    return numbered("<enumeratedValue><name>V", i) + "</name><value>" + std::to_string(i % 256) +
           "</value></enumeratedValue>";
  });
  const regmap::Loaded loaded =
      regmap::loadSvd(deviceWith(reg("R", 0,
                                     "<fields><field><dim>2000</dim><dimIncrement>0</"
                                     "dimIncrement><name>F%s</name><bitRange>[7:0]</bitRange>"
                                     "<enumeratedValues>" +
                                         values + "</enumeratedValues></field></fields>")));
  ASSERT_TRUE(loaded) << loaded.error().message;
  const regmap::RegisterReport report(*loaded.device().find("P.R"));
  std::vector<char> text(report.capacity());
  const std::string_view all(text.data(), report.write(0x05, text));
  EXPECT_NE(all.find("F1999 [7:0]: 0x05 (V5|V261|"), std::string_view::npos);
  EXPECT_EQ(report.valueName(0, 0xFF).substr(0, 12), "V255|V511|V7");
}

TEST(RegmapBounds, OnlyARegularFileIsRead) {
  const std::string fifo =
      testing::TempDir() + numbered("/regmap_fifo_", static_cast<std::size_t>(::getpid()));
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const regmap::Loaded loaded = regmap::loadSvdFile(fifo);  // no writer: would wait forever
  ::unlink(fifo.c_str());
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message, "not a regular file");
}

// Memory that cannot be had, below what the budget allows: an error, not
// an abort. The child runs with its address space capped, which neither a
// sanitizer's runtime nor valgrind can run under.
TEST(RegmapBounds, RunningOutOfMemoryIsAnError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap";
#endif
#endif
#if defined(RUNNING_ON_VALGRIND)
  if (RUNNING_ON_VALGRIND) GTEST_SKIP() << "valgrind manages the child's memory itself";
#endif
  const std::string xml = deviceWith(
      "<register><dim>999999</dim><dimIncrement>4</dimIncrement><name>R[%s]</name>"
      "<addressOffset>0</addressOffset></register>\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit cap{std::size_t{160} << 20, std::size_t{160} << 20};
    ::setrlimit(RLIMIT_AS, &cap);
    const regmap::Loaded loaded = regmap::loadSvd(xml);
    ::_exit(!loaded && loaded.error().message == "out of memory" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the load did not fail with 'out of memory'";
}

}  // namespace
