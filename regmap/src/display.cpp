#include "regmap/display.hpp"

#include <array>

namespace regmap {

namespace {

// Characters that change how the text around them is laid out: the bidi
// embeddings, overrides and isolates, and the marks among them.
constexpr bool reorders(char32_t c) noexcept {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

constexpr bool continuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// The code point of the UTF-8 sequence at `at` and its length, or length 0
// for one that is not valid UTF-8 (a stray byte, an overlong form, a
// surrogate, past U+10FFFF).
struct Decoded {
  std::size_t size = 0;
  char32_t code = 0;
};
Decoded decode(std::string_view text, std::size_t at) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t size = 0;
  char32_t code = 0;
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07U;
  } else {
    return {};
  }
  if (text.size() - at < size) return {};
  for (std::size_t i = 1; i < size; ++i) {
    if (!continuation(byte(i))) return {};
    code = (code << 6) | (byte(i) & 0x3FU);
  }
  constexpr std::array<char32_t, 5> least{0, 0, 0x80, 0x800, 0x10000};
  if (code < least[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {size, code};
}

}  // namespace

Character characterAt(std::string_view text, std::size_t at) noexcept {
  const Decoded d = decode(text, at);
  if (d.size == 0) return {1, static_cast<unsigned char>(text[at]), false, true};
  const char32_t c = d.code;
  return {d.size, c, true, c < 0x20 || (c >= 0x7F && c <= 0x9F) || reorders(c)};
}

bool displaysAsIs(std::string_view text) noexcept {
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {  // the common case: printable ASCII
      ++at;
      continue;
    }
    const Character c = characterAt(text, at);
    if (c.hidden) return false;
    at += c.size;
  }
  return true;
}

void appendDisplayed(std::string& out, std::string_view text) {
  static constexpr std::string_view digits = "0123456789ABCDEF";
  // Most text is printable ASCII, shown as it is.
  std::size_t plain = 0;
  while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F) ++plain;
  out.append(text.substr(0, plain));
  for (std::size_t at = plain; at < text.size();) {
    const Character c = characterAt(text, at);
    if (!c.hidden) {
      out.append(text.substr(at, c.size));
      at += c.size;
      continue;
    }
    const bool narrow = !c.utf8 || c.code < 0x80;
    out += narrow ? "\\x" : "\\u";
    for (int shift = narrow ? 4 : 12; shift >= 0; shift -= 4) {
      out += digits[(c.code >> static_cast<unsigned>(shift)) & 0xFU];
    }
    at += c.size;
  }
}

std::string displayed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendDisplayed(out, text);
  return out;
}

}  // namespace regmap
