// Text from a device's file, made safe to put in an XML or HTML document
// (an SVG drawing, a page): as the text of an element or the value of an
// attribute in double quotes, it reads as the same characters and can
// never be taken for markup.
//
//   &, <, >, " and '   become references (&amp; &lt; &gt; &quot; &#39;), so
//                      that no tag, attribute or "]]>" can appear;
//   what a terminal    (controls, characters that reorder the text around
//   is not shown as    them, bytes that are not UTF-8) is written visibly,
//   it is              \x7F or \u202E, as regmap/display.hpp writes it.
//
// What markup shows of a text is thus what displayed() shows of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace regmap::markup {

// Appends `text`, escaped, to `out`.
void append(std::string& out, std::string_view text);

// Appends ` NAME="VALUE"`, the value escaped, or a number in decimal.
void appendAttribute(std::string& out, std::string_view name, std::string_view value);
void appendAttribute(std::string& out, std::string_view name, std::uint64_t value);

// `text`, escaped.
[[nodiscard]] std::string escaped(std::string_view text);

}  // namespace regmap::markup
