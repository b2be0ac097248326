#include "json.hpp"

#include <array>

#include "regmap/display.hpp"

namespace regview::json {

void appendString(std::string& out, std::string_view text) {
  static constexpr std::string_view hex = "0123456789abcdef";
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        // Controls and bidi controls as \u escapes, which a terminal does
        // not act on; the rest of UTF-8 as it is. A byte that is not UTF-8
        // (expat gives none) is U+FFFD.
        const regmap::Character character = regmap::characterAt(text, at);
        if (!character.hidden) {
          out.append(text.substr(at, character.size));
          at += character.size;
          continue;
        }
        const char32_t code = character.utf8 ? character.code : 0xFFFD;
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
          out += hex[(code >> static_cast<unsigned>(shift)) & 0xFU];
        }
        at += character.size;
        continue;
      }
    }
    ++at;
  }
  out += '"';
}

}  // namespace regview::json
