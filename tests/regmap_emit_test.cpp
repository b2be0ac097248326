// The text of the headers that regmap::emitCpp() writes, where what a file
// says could change what the header means: the file's name, names and
// descriptions with characters that end a comment's line, continue it or
// reorder what a reader sees, values the header cannot hold, and names
// that clash by the thousand. (generated_header_test.cpp compiles the
// headers of the test files and checks what they declare.)
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "regmap/emit_cpp.hpp"
#include "regmap/load.hpp"

namespace {

// A device of one peripheral with one register, whose field and
// description are `field` and `description` (XML).
std::string svdWith(std::string_view description, std::string_view field = "<name>F</name>") {
  return std::string(R"(<?xml version="1.0"?>
<device schemaVersion="1.3"><name>DEV</name><peripherals><peripheral>
<name>P</name><baseAddress>0x1000</baseAddress><registers><register>
<name>R</name><description>)") +
         std::string(description) + R"(</description><addressOffset>0</addressOffset>
<fields><field>)" +
         std::string(field) +
         R"(<bitRange>[1:0]</bitRange></field></fields></register></registers>
</peripheral></peripherals></device>)";
}

regmap::Generated emit(const std::string& svd, std::string_view source = "dev.svd") {
  const regmap::Loaded loaded = regmap::loadSvd(svd);
  EXPECT_TRUE(loaded) << loaded.error().message;
  if (!loaded) return {};
  return regmap::emitCpp(loaded.device(), source);
}

// The lines of `text` that `start` begins, after any blanks.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the text, then what to look for
int linesStartingWith(std::string_view text, std::string_view start) {
  int count = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    while (line.starts_with(' ')) line.remove_prefix(1);
    if (line.starts_with(start)) ++count;
    at = end + 1;
  }
  return count;
}

// The file's name is the first comment's, by its base name, and nothing in
// it can end that comment's line.
TEST(EmittedText, TheFilesNameCannotBecomeCode) {
  const std::string header =
      emit(svdWith("d"), "/some/dir/x\nstatic_assert(false);\r\x1B[2J.svd").header;
  EXPECT_EQ(linesStartingWith(header, "static_assert(false)"), 0) << header.substr(0, 300);
  EXPECT_NE(header.find("from x\\x0Astatic_assert(false);\\x0D\\x1B[2J.svd. Do not edit"),
            std::string::npos)
      << header.substr(0, 300);
  EXPECT_EQ(header.find("/some/dir"), std::string::npos);
}

// Characters that C++ reads as the end of a comment's line or a backslash
// that continues it, and those that reorder text (-Wbidi-chars) or steer a
// terminal, are escaped in every comment.
TEST(EmittedText, CommentsShowEveryCharacterForWhatItIs) {
  struct Case {
    std::string_view description;  // XML
    std::string_view shown;        // in the register's comment line
  };
  for (const auto& [description, shown] : {
           Case{"Path C:\\", "// R: Path C:\\x5C\n"},
           Case{"ends in ?\?/", "// R: ends in ?\\?/\n"},
           Case{"a &#x202E;reversed&#x202C; word", "// R: a \\u202Ereversed\\u202C word\n"},
           Case{"isolate &#x2066;x&#x2069;", "// R: isolate \\u2066x\\u2069\n"},
           Case{"a CSI &#x9B;2J and OSC &#x9D;", "// R: a CSI \\u009B2J and OSC \\u009D\n"},
           Case{"DEL &#x7F; and caf&#xE9;", "// R: DEL \\x7F and caf\xC3\xA9\n"},
           Case{"back\\slash inside", "// R: back\\slash inside\n"},
       }) {
    const std::string header = emit(svdWith(description)).header;
    EXPECT_NE(header.find(shown), std::string::npos) << description << "\n" << header;
    EXPECT_EQ(header.find("\xE2\x80\xAE"), std::string::npos) << description;
    EXPECT_EQ(header.find("\xC2\x9B"), std::string::npos) << description;
  }
}

// A field's values the header cannot hold are said so, not dropped unsaid:
// a default value, which names every value that no other does, and a value
// wider than its field, which is a warning too.
TEST(EmittedText, ValuesLeftOutAreSaidSo) {
  const regmap::Generated generated = emit(svdWith("d", R"(<name>F</name>
    <enumeratedValues>
      <enumeratedValue><name>Low</name><value>1</value></enumeratedValue>
      <enumeratedValue><name>Big</name><value>5</value></enumeratedValue>
      <enumeratedValue><name>Other</name><isDefault>true</isDefault></enumeratedValue>
    </enumeratedValues>)"));
  EXPECT_NE(generated.header.find("  Low = 1,\n"), std::string::npos) << generated.header;
  EXPECT_NE(generated.header.find("  // Other: every value that no other name names\n"),
            std::string::npos)
      << generated.header;
  EXPECT_NE(
      generated.header.find("  // Left out: Big = 5, which is wider than the field's 2 bits\n"),
      std::string::npos)
      << generated.header;
  ASSERT_EQ(generated.warnings.size(), 1U);
  EXPECT_EQ(generated.warnings[0].message,
            "register P.R: field F: value Big = 5 is wider than the field's 2 bits; left out of "
            "its values");
}

// A register that leaves out a field or a value has a type of its own
// that says so, and is warned of, after a register of its name and fields
// that leaves out nothing: it does not share that one's type.
TEST(EmittedText, WhatARegisterLeavesOutIsSaidEvenAfterOneWithout) {
  struct Case {
    std::string_view flawed;  // the second register's fields (XML), its first as the other's
    std::string_view comment;
    std::string_view warning;
  };
  for (const auto& [flawed, comment, warning] : {
           Case{
               "<field><name>F</name><bitRange>[1:0]</bitRange></field>"
               "<field><name>OVER</name><bitRange>[1:1]</bitRange></field>",
               "// Left out of the layout: OVER (bits 1 to 1), which shares bits with F.\n",
               "register Q.R: field OVER (bits 1 to 1) shares bits with F; left out of its layout"},
           Case{"<field><name>F</name><bitRange>[1:0]</bitRange><enumeratedValues>"
                "<enumeratedValue><name>Big</name><value>7</value></enumeratedValue>"
                "</enumeratedValues></field>",
                "  // Left out: Big = 7, which is wider than the field's 2 bits\n",
                "register Q.R: field F: value Big = 7 is wider than the field's 2 bits; left out "
                "of its values"},
       }) {
    const std::string svd = std::string(R"(<?xml version="1.0"?>
<device schemaVersion="1.3"><name>DEV</name><peripherals>
<peripheral><name>P</name><baseAddress>0x1000</baseAddress><registers><register>
<name>R</name><addressOffset>0</addressOffset><fields>
<field><name>F</name><bitRange>[1:0]</bitRange></field></fields></register></registers></peripheral>
<peripheral><name>Q</name><baseAddress>0x2000</baseAddress><registers><register>
<name>R</name><addressOffset>0</addressOffset><fields>)") +
                            std::string(flawed) + R"(</fields></register></registers></peripheral>
</peripherals></device>)";
    const regmap::Generated generated = emit(svd);
    EXPECT_NE(generated.header.find(comment), std::string::npos) << flawed << generated.header;
    ASSERT_EQ(generated.warnings.size(), 1U) << flawed;
    EXPECT_EQ(generated.warnings[0].message, warning);
  }
}

// The warnings go to a terminal: the file's names in them are escaped as
// for one, as the loader's are.
TEST(EmittedText, WarningsShowNamesForWhatTheyAre) {
  for (const std::string_view field : {
           "<name>F&#x9B;2J</name><bitRange>[0:0]</bitRange></field><field><name>V&#x202E;</name>",
           "<name>F&#x9B;2J</name><enumeratedValues><enumeratedValue><name>V&#x202E;</name>"
           "<value>7</value></enumeratedValue></enumeratedValues>",
       }) {
    const regmap::Generated generated = emit(svdWith("d", field));
    ASSERT_EQ(generated.warnings.size(), 1U) << field;
    const std::string& message = generated.warnings[0].message;
    EXPECT_NE(message.find("F\\u009B2J"), std::string::npos) << message;
    EXPECT_NE(message.find("V\\u202E"), std::string::npos) << message;
    EXPECT_EQ(message.find("\xC2\x9B"), std::string::npos) << message;
    EXPECT_EQ(message.find("\xE2\x80\xAE"), std::string::npos) << message;
  }
}

// Thousands of registers of one name each get a name of their own, in
// time in proportion to their number (trying _2, _3... for each in turn
// would take minutes; ctest gives this test a minute).
TEST(EmittedText, NamesThatClashByTheThousandAreNumbered) {
  constexpr int kCount = 30000;
  std::string svd = R"(<?xml version="1.0"?>
<device schemaVersion="1.3"><name>DEV</name><peripherals><peripheral>
<name>P</name><baseAddress>0x10000000</baseAddress><registers>)";
  for (int i = 0; i < kCount; ++i) {
    svd += "<register><name>R</name><addressOffset>" + std::to_string(4 * i) +
           "</addressOffset></register>";
  }
  svd += "</registers></peripheral></peripherals></device>";
  const std::string header = emit(svd).header;
  EXPECT_NE(header.find(" R() const noexcept"), std::string::npos);
  EXPECT_NE(header.find(" R_2() const noexcept"), std::string::npos);
  EXPECT_NE(header.find(" R_" + std::to_string(kCount) + "() const noexcept"), std::string::npos);
}

// --split: one header per peripheral, by the name of its instance, and the
// device's, which includes them all and visits every register.
TEST(EmittedText, SplitHeadersAreOnePerPeripheral) {
  const regmap::Loaded loaded = regmap::loadSvdFile(std::string(SVD_DIR) + "/board.svd");
  ASSERT_TRUE(loaded);
  const regmap::GeneratedFiles split = regmap::emitCppFiles(loaded.device(), "board.svd");
  std::vector<std::string> names;
  for (const auto& file : split.files) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"UART0.hpp", "UART1.hpp", "GPIO.hpp", "TIMER0.hpp",
                                             "ADC.hpp", "RTC.hpp", "DMA.hpp", "BOARD.hpp"}));
  const std::string& device = split.files.back().text;
  EXPECT_NE(device.find("#include \"UART1.hpp\"\n"), std::string::npos);
  EXPECT_NE(device.find("void forEachRegister(Visit_&& visit_)"), std::string::npos);
  // Each peripheral's header is the one --emit-cpp writes for it alone.
  EXPECT_EQ(split.files[1].text, regmap::emitCpp(loaded.device(), "board.svd", {"UART1"}).header);
}

}  // namespace
