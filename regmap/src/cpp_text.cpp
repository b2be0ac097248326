#include "cpp_text.hpp"

#include "regmap/display.hpp"

namespace regmap::cpp_text {

std::string comment(std::string_view text) {
  // What a terminal would act on is escaped as for display; then what C++
  // would read otherwise than as it stands.
  const std::string shown = displayed(text);
  std::string out;
  out.reserve(shown.size());
  for (const char c : shown) {
    if (c == '/' && out.ends_with("??")) out.insert(out.size() - 1, 1, '\\');
    out += c;
  }
  while (out.ends_with(' ')) out.pop_back();
  if (out.ends_with('\\')) {
    out.pop_back();
    out += "\\x5C";
  }
  return out;
}

std::string literal(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || c == '?') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      out += '\\';
      out += static_cast<char>('0' + (byte >> 6));
      out += static_cast<char>('0' + ((byte >> 3) & 7));
      out += static_cast<char>('0' + (byte & 7));
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace regmap::cpp_text
