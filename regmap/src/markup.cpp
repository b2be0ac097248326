#include "regmap/markup.hpp"

#include <array>
#include <charconv>

namespace regmap::markup {

namespace {

constexpr std::string_view kHex = "0123456789ABCDEF";

// What a byte may start: 0 a character that passes, 1 one that markup
// gives a meaning to or a control, 2 the first byte of a sequence that may
// encode a control (U+0080-U+009F, U+061C, U+200E-U+206F).
constexpr auto kKinds = [] {
  std::array<std::uint8_t, 256> kinds{};
  for (unsigned c = 0; c < 0x20; ++c) kinds[c] = 1;
  kinds['\t'] = kinds['\n'] = kinds['\r'] = 0;
  for (const char c : std::string_view("&<>\"'\x7F")) kinds[static_cast<unsigned char>(c)] = 1;
  kinds[0xC2] = kinds[0xD8] = kinds[0xE2] = 2;
  return kinds;
}();

// The code point of the control that `text` starts with, and its length,
// or a length of 0 if it starts with no such control.
struct Control {
  std::uint32_t code = 0;
  std::size_t size = 0;
};

Control controlAt(std::string_view text) {
  const auto byte = [&text](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0U;
  };
  const unsigned b0 = byte(0);
  if (kKinds[b0] == 1) return {b0, 1};
  if (b0 == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return {byte(1), 2};  // C1
  if (b0 == 0xD8 && byte(1) == 0x9C) return {0x061C, 2};  // the Arabic letter mark
  if (b0 == 0xE2 && (byte(1) == 0x80 || byte(1) == 0x81)) {
    const std::uint32_t code = 0x2000 + ((byte(1) & 0x3FU) << 6) + (byte(2) & 0x3FU);
    const bool marks = code == 0x200E || code == 0x200F;
    const bool embeddings = code >= 0x202A && code <= 0x202E;
    const bool isolates = code >= 0x2066 && code <= 0x2069;
    if (marks || embeddings || isolates) return {code, 3};
  }
  return {};
}

// `code` as a reference, or for a control, visibly.
void appendEscaped(std::string& out, std::uint32_t code) {
  switch (code) {
    case '&': out += "&amp;"; return;
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&#39;"; return;
    default: break;
  }
  const unsigned digits = code < 0x100 ? 2 : 4;
  out += digits == 2 ? "\\x" : "\\u";
  for (unsigned i = digits; i-- > 0;) out += kHex[(code >> (4 * i)) & 0xF];
}

constexpr bool isMarkup(std::uint32_t code) {
  return code == '&' || code == '<' || code == '>' || code == '"' || code == '\'';
}

// Appends `text` with its controls written visibly, and, if `references`,
// markup's characters as references.
void appendText(std::string& out, std::string_view text, bool references) {
  std::size_t start = 0;  // of the run not yet appended
  for (std::size_t i = 0; i < text.size();) {
    if (kKinds[static_cast<unsigned char>(text[i])] == 0) {
      ++i;
      continue;
    }
    const Control control = controlAt(text.substr(i));
    if (control.size == 0 || (!references && isMarkup(control.code))) {
      ++i;
      continue;
    }
    out.append(text, start, i - start);
    appendEscaped(out, control.code);
    i += control.size;
    start = i;
  }
  out.append(text, start);
}

}  // namespace

void append(std::string& out, std::string_view text) { appendText(out, text, true); }

void appendVisible(std::string& out, std::string_view text) { appendText(out, text, false); }

// NOLINTNEXTLINE(*-swappable-parameters): a name, then its value
void appendAttribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  append(out, value);
  out += '"';
}

void appendAttribute(std::string& out, std::string_view name, std::uint64_t value) {
  std::array<char, 24> digits{};
  char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  appendAttribute(out, name, std::string_view(digits.data(), end));
}

std::string escaped(std::string_view text) {
  std::string out;
  append(out, text);
  return out;
}

}  // namespace regmap::markup
