// Text escaped for markup: what markup gives a meaning to becomes a
// reference, controls that would not show or would turn the text around
// them are written visibly, and every other character passes as it is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "regmap/markup.hpp"

namespace {

struct Escape {
  std::string_view text;
  std::string_view escaped;  // by append()
  std::string_view visible;  // by appendVisible()
};

TEST(Markup, EscapesWhatMarkupAndTheReaderWouldMisread) {
  const std::vector<Escape> cases{
      {"PLAIN_name 42", "PLAIN_name 42", "PLAIN_name 42"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
       "<script>alert(1)</script>"},
      {"a\"b'c", "a&quot;b&#39;c", "a\"b'c"},
      {"]]>", "]]&gt;", "]]>"},
      {"&amp;", "&amp;amp;", "&amp;"},
      {"tab\tline\ncr\r", "tab\tline\ncr\r", "tab\tline\ncr\r"},
      {"x\x01y\x7Fz", "x\\x01y\\x7Fz", "x\\x01y\\x7Fz"},
      {"c1\xC2\x85!", "c1\\x85!", "c1\\x85!"},       // NEL
      {"r\xE2\x80\xAEl", "r\\u202El", "r\\u202El"},  // right-to-left override
      {"\xE2\x81\xA6i\xE2\x81\xA9", "\\u2066i\\u2069", "\\u2066i\\u2069"},  // an isolate
      {"\xE2\x80\x8F\xD8\x9C", "\\u200F\\u061C", "\\u200F\\u061C"},         // marks
      // Characters that only look like those: no-break space, é, en dash, 時.
      {"\xC2\xA0\xC3\xA9\xE2\x80\x93\xE6\x99\x82", "\xC2\xA0\xC3\xA9\xE2\x80\x93\xE6\x99\x82",
       "\xC2\xA0\xC3\xA9\xE2\x80\x93\xE6\x99\x82"},
      {"", "", ""},
  };
  for (const Escape& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(regmap::markup::escaped(c.text), c.escaped);
    std::string visible = "kept:";
    regmap::markup::appendVisible(visible, c.text);
    EXPECT_EQ(visible, "kept:" + std::string(c.visible));
    // What appendVisible() wrote, escaped, is the text escaped.
    EXPECT_EQ(regmap::markup::escaped(c.visible), c.escaped);
  }
}

TEST(Markup, AnAttributeIsQuotedAndEscaped) {
  std::string out = "<a";
  regmap::markup::appendAttribute(out, "title", "say \"<hi>\"");
  regmap::markup::appendAttribute(out, "data-n", std::uint64_t{18446744073709551615U});
  EXPECT_EQ(out, "<a title=\"say &quot;&lt;hi&gt;&quot;\" data-n=\"18446744073709551615\"");
}

}  // namespace
