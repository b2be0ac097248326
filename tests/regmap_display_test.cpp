// Text from a file as a terminal is shown it: what is escaped, and how.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "regmap/display.hpp"

namespace {

struct Shown {
  std::string_view text;
  std::string_view displayed;
};

class Display : public ::testing::TestWithParam<Shown> {};

TEST_P(Display, EscapesWhatATerminalWouldActOn) {
  const Shown& c = GetParam();
  EXPECT_EQ(regmap::displayed(c.text), c.displayed);
  EXPECT_EQ(regmap::displaysAsIs(c.text), c.text == c.displayed);
}

INSTANTIATE_TEST_SUITE_P(
    All, Display,
    ::testing::Values(Shown{"GPIOA.MODER", "GPIOA.MODER"},
                      Shown{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xA7",
                            "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\xA7"},
                      Shown{"a\x1B[2Jb\x7F", "a\\x1B[2Jb\\x7F"},  // C0 and DEL
                      Shown{"tab\tline\n", "tab\\x09line\\x0A"},
                      Shown{"\xC2\x9B"
                            "2J \xC2\x80 \xC2\x9F \xC2\xA0",
                            "\\u009B2J \\u0080 \\u009F \xC2\xA0"},  // C1
                      Shown{"x\xE2\x80\xAEy\xE2\x81\xA6z\xE2\x80\x8F",
                            "x\\u202Ey\\u2066z\\u200F"},  // bidi
                      Shown{"\xD8\x9C", "\\u061C"},
                      Shown{"\xE2\x80\xAA\xE2\x80\xAD\xE2\x81\xA9", "\\u202A\\u202D\\u2069"},
                      // Not UTF-8: a stray byte, a sequence cut short, an overlong form,
                      // a surrogate, past U+10FFFF.
                      Shown{"\x80"
                            "a\xC3",
                            "\\x80a\\xC3"},
                      Shown{"\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80",
                            "\\xC0\\xAF \\xED\\xA0\\x80 \\xF4\\x90\\x80\\x80"}));

}  // namespace
