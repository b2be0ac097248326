// Text from a device's file, made safe to put in an XML or HTML document
// (an SVG drawing, a page): as the text of an element or the value of an
// attribute in double quotes, it reads as the same characters and can
// never be taken for markup.
//
//   &, <, >, " and '   become references (&amp; &lt; &gt; &quot; &#39;), so
//                      that no tag, attribute or "]]>" can appear;
//   controls           that would not show, or would reorder the text
//                      around them (C0 and C1 controls, DEL, the Unicode
//                      direction marks, embeddings, overrides and isolates),
//                      are written visibly, as \xHH or \uHHHH.
//
// Tab, line feed and carriage return pass as they are. The text is taken
// to be UTF-8, as the loader's is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace regmap::markup {

// Appends `text`, escaped, to `out`.
void append(std::string& out, std::string_view text);

// Appends `text` with only its controls written visibly: what a reader
// sees of it, to measure or shorten before append() escapes the rest
// (which leaves what this wrote as it is).
void appendVisible(std::string& out, std::string_view text);

// Appends ` NAME="VALUE"`, the value escaped, or a number in decimal.
void appendAttribute(std::string& out, std::string_view name, std::string_view value);
void appendAttribute(std::string& out, std::string_view name, std::uint64_t value);

// `text`, escaped.
[[nodiscard]] std::string escaped(std::string_view text);

}  // namespace regmap::markup
