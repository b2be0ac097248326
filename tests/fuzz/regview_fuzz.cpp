// libFuzzer target for regview's input handling on arbitrary bytes: the
// line reader, the number parser and the name suggestions against plain
// references, the fast path for hex words against the general path, the
// operand parser for results that rebuild from their word, and every error
// message for one line of printable text. The first byte
// sets the size of the pieces the rest is read in.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader.hpp"
#include "number.hpp"
#include "operands.hpp"
#include "register/register_breakdown.hpp"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

// The input split at line feeds: one CR before each LF dropped, a last line
// without LF kept, lines over the limit marked, and a byte order mark at
// the very start dropped from the first line.
struct RefLine {
  bool tooLong;
  std::string_view text;
};
std::vector<RefLine> referenceLines(std::string_view input) {
  std::vector<RefLine> lines;
  while (!input.empty()) {
    const std::size_t lf = input.find('\n');
    std::string_view line = input.substr(0, lf);
    input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool tooLong = line.size() > regview::maxLine;
    if (lines.empty() && line.starts_with(regview::byteOrderMark)) line.remove_prefix(3);
    lines.push_back({tooLong, line});
  }
  return lines;
}

// parseNumber against std::from_chars on the digits after the prefix.
void checkNumber(std::string_view text) {
  const regview::Number n = regview::parseNumber(text);
  int base = 10;
  std::string_view digits = text;
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  } else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'b' || digits[1] == 'B')) {
    base = 2;
    digits.remove_prefix(2);
  }
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  const bool whole = !digits.empty() && end == digits.data() + digits.size() && digits[0] != '-' &&
                     digits[0] != '+';
  if (whole && ec == std::errc{}) {
    require(n.error == regview::NumberError::None && n.value == value);
  } else if (whole && ec == std::errc::result_out_of_range) {
    require(n.error == regview::NumberError::TooLarge);
  } else {
    require(n.error != regview::NumberError::None);
  }
}

void checkMessage(const std::string& message) {
  require(!message.empty());
  for (const char c : message) require(c >= 0x20 && c < 0x7F);
}

// Edit distance ignoring case, worked out in full: the reference for the
// bounded search behind "did you mean".
std::size_t plainDistance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : int{c}; };
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min(
          {above + 1, row[j - 1] + 1, diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// nearestName against every name at its full distance: the nearest, the
// first of equally near ones, if it is within a third of its length (and
// at least 2). A name longer than any by more than that is near none.
void checkSuggestion(std::string_view name) {
  std::size_t longest = 0;
  for (std::size_t i = 0; i < regview::targetCount; ++i) {
    longest = std::max(longest, regview::targetName(regview::targetAt(i)).size());
  }
  if (name.size() > longest + std::max<std::size_t>(2, longest / 3)) {
    require(regview::nearestName(name).empty());
    return;
  }
  std::string_view best;
  std::size_t bestDistance = SIZE_MAX;
  for (std::size_t i = 0; i < regview::targetCount; ++i) {
    const std::string_view candidate = regview::targetName(regview::targetAt(i));
    const std::size_t d = plainDistance(name, candidate);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  const bool near = bestDistance <= std::max<std::size_t>(2, best.size() / 3);
  require(regview::nearestName(name) == (near ? best : std::string_view{}));
}

// `suggest`: whether to check the suggestion for an unknown name against
// the full search, which costs more than the rest of a line; once an input
// is enough, as the fuzzer makes many.
void checkLine(std::string_view line, bool& suggest) {
  regview::OperandSet set;
  bool good = true;
  for (std::string_view operand; good && !(operand = regview::nextOperand(line)).empty();) {
    const std::size_t eq = operand.find('=');
    checkNumber(eq == std::string_view::npos ? operand : operand.substr(eq + 1));
    good = set.add(operand);
  }
  if (!good) {
    if (suggest && set.error().kind == regview::OperandError::Kind::UnknownName) {
      checkSuggestion(set.error().part);
      suggest = false;
    }
    checkMessage(regview::describe(set.error()));
    return;
  }
  // A good set rebuilds from its word alone, and its report has its size.
  regview::OperandSet again;
  require(again.add("word=" + std::to_string(set.value().word())));
  require(again.value() == set.value());
  cfgreg::ReportBuffer<regview::Reg> text{};
  require(cfgreg::writeRegisterBreakdown(set.value(), text) == text.size());
}

// The fast path at every line start, as the program meets it: taken just
// for "0x" or "0X", one to eight hex digits and a line feed, with eleven
// bytes to look at, and then the same register as the general path.
void checkQuickLines(std::string_view input) {
  for (std::size_t start = 0; start <= input.size();) {
    const std::string_view bytes = input.substr(start);
    const std::size_t lf = bytes.find('\n');
    const std::string_view line = bytes.substr(0, lf);
    const std::string_view digits = line.substr(std::min<std::size_t>(2, line.size()));
    const bool shape = bytes.size() >= 11 && lf != std::string_view::npos &&
                       (line.starts_with("0x") || line.starts_with("0X")) && !digits.empty() &&
                       digits.size() <= 8 &&
                       digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
    const std::optional<regview::QuickLine> quick = regview::quickLine(bytes);
    require(quick.has_value() == shape);
    if (quick) {
      regview::OperandSet set;
      require(quick->size == line.size() && set.add(line) && set.value() == quick->reg);
    }
    if (lf == std::string_view::npos) break;
    start += lf + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + std::size_t{data[0]} * 41;  // 1 to 10456 bytes
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  std::size_t at = 0;
  const auto source = [&](char* to, std::size_t most) -> long {
    const std::size_t n = std::min({piece, most, input.size() - at});
    std::memcpy(to, input.data() + at, n);
    at += n;
    return static_cast<long>(n);
  };
  // A buffer of twice a line, so that inputs of a few KiB reach the code
  // that moves a partial line to the front.
  regview::LineReader<decltype(source), 2 * regview::maxLine + 2> reader{source};
  const std::vector<RefLine> want = referenceLines(input);
  bool suggest = true;
  checkQuickLines(input);
  for (std::size_t i = 0;; ++i) {
    const regview::Line line = reader.next();
    if (line.status == regview::Line::Status::End) {
      require(i == want.size());
      break;
    }
    require(i < want.size() && line.number == i + 1);
    require((line.status == regview::Line::Status::TooLong) == want[i].tooLong);
    if (line.status == regview::Line::Status::Text) {
      require(line.text == want[i].text);
      checkLine(line.text, suggest);
    }
  }
  return 0;
}
