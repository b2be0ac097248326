// Text escaped for markup: what markup gives a meaning to becomes a
// reference, what a terminal would not show as it is is written visibly
// as regmap/display.hpp writes it, and every other character passes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "regmap/display.hpp"
#include "regmap/markup.hpp"

namespace {

struct Escape {
  std::string_view text;
  std::string_view escaped;
};

TEST(Markup, EscapesWhatMarkupAndTheReaderWouldMisread) {
  const std::vector<Escape> cases{
      {"PLAIN_name 42", "PLAIN_name 42"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"a\"b'c", "a&quot;b&#39;c"},
      {"]]>", "]]&gt;"},
      {"&amp;", "&amp;amp;"},
      // What a terminal would not show as it is, as display.hpp writes it.
      {"tab\tline\n", "tab\\x09line\\x0A"},
      {"x\x01y\x7Fz", "x\\x01y\\x7Fz"},
      {"c1\xC2\x85!", "c1\\u0085!"},                     // NEL
      {"r\xE2\x80\xAE<l>", "r\\u202E&lt;l&gt;"},         // right-to-left override
      {"\xE2\x81\xA6i\xE2\x81\xA9", "\\u2066i\\u2069"},  // an isolate
      {"\xE2\x80\x8F\xD8\x9C", "\\u200F\\u061C"},        // marks
      {"bad\xFF&\xC3", "bad\\xFF&amp;\\xC3"},            // not UTF-8
      // Characters that only look like those: no-break space, é, en dash, 時.
      {"\xC2\xA0\xC3\xA9\xE2\x80\x93\xE6\x99\x82", "\xC2\xA0\xC3\xA9\xE2\x80\x93\xE6\x99\x82"},
      {"", ""},
  };
  for (const Escape& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(regmap::markup::escaped(c.text), c.escaped);
    std::string out = "kept:";
    regmap::markup::append(out, c.text);
    EXPECT_EQ(out, "kept:" + std::string(c.escaped));
    // What markup shows of a text is what a terminal is shown of it.
    EXPECT_EQ(regmap::markup::escaped(regmap::displayed(c.text)), c.escaped);
  }
}

TEST(Markup, AnAttributeIsQuotedAndEscaped) {
  std::string out = "<a";
  regmap::markup::appendAttribute(out, "title", "say \"<hi>\"");
  regmap::markup::appendAttribute(out, "data-n", std::uint64_t{18446744073709551615U});
  EXPECT_EQ(out, "<a title=\"say &quot;&lt;hi&gt;&quot;\" data-n=\"18446744073709551615\"");
}

}  // namespace
