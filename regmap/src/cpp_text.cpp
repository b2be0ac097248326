#include "cpp_text.hpp"

#include <cstdint>

namespace regmap::cpp_text {

namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a value, then how many digits it takes
void appendHex(std::string& out, std::uint32_t value, unsigned digits) {
  for (unsigned i = digits; i > 0; --i) out += kHex[(value >> (4 * (i - 1))) & 0xF];
}

// The length of the UTF-8 sequence at the front of `text` and its code
// point, or 0 if it is not one (a lone or overlong byte, a surrogate).
unsigned sequence(std::string_view text, std::uint32_t& codePoint) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  const unsigned length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || text.size() < length) return 0;
  codePoint = lead & (0x7FU >> length);
  for (unsigned i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(i) & 0x3F);
  }
  constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};  // NOLINT(*-avoid-c-arrays)
  if (codePoint < least[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// Whether a code point is a control character or one that reorders text.
bool hidden(std::uint32_t c) {
  return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string comment(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::uint32_t codePoint = 0;
    const unsigned length = byte < 0x80 ? 1 : sequence(text, codePoint);
    if (byte < 0x20 || byte == 0x7F || length == 0) {
      out += "\\x";
      appendHex(out, byte, 2);
      text.remove_prefix(1);
      continue;
    }
    if (length > 1 && hidden(codePoint)) {
      out += "\\u";
      appendHex(out, codePoint, 4);
    } else if (byte == '/' && out.ends_with("??")) {
      out.insert(out.size() - 1, 1, '\\');
      out += '/';
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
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
