#include "regmap/markup.hpp"

#include <array>
#include <charconv>

#include "regmap/display.hpp"

namespace regmap::markup {

namespace {

// The bytes that pass as they are, without a look: printable ASCII that
// markup gives no meaning to.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (unsigned c = 0x20; c < 0x7F; ++c) plain[c] = true;
  for (const char c : std::string_view("&<>\"'")) plain[static_cast<unsigned char>(c)] = false;
  return plain;
}();

// The reference for a character that markup gives a meaning to, or none.
constexpr std::string_view referenceFor(char c) noexcept {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
  }
}

}  // namespace

void append(std::string& out, std::string_view text) {
  std::size_t start = 0;  // of the run not yet appended
  for (std::size_t at = 0; at < text.size();) {
    if (kPlain[static_cast<unsigned char>(text[at])]) {  // the common case
      ++at;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {  // one of markup's
      const std::string_view reference = referenceFor(text[at]);
      out.append(text, start, at - start);
      out += reference;
      start = ++at;
      continue;
    }
    const Character c = characterAt(text, at);
    if (c.hidden) {  // written visibly, as a terminal is shown it
      out.append(text, start, at - start);
      appendDisplayed(out, text.substr(at, c.size));
      start = at + c.size;
    }
    at += c.size;
  }
  out.append(text, start);
}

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
