/*
 * Turns the views of a register into plain text or JSON Lines, through templates that work on
 * ConfigViews and MapViews alike. The views are numbered with the word first, then the bytes, then
 * the fields, so the field listings begin at 1 + byteCount(). Both forms of the differences go
 * through forEachDifference(), which gives them the same views in the same order. The template
 * bodies are only here, so other source files depend on the explicit instantiations near the end.
 */
#include "views.hpp"

#include "json.hpp"
#include "map_views.hpp"
#include "regmap/display.hpp"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace regview {

namespace {

// printf into a std::string. A C variadic function, so that the compiler
// checks the arguments against the format as it does for printf.
// Any length: a map's names are as long as its file makes them.
__attribute__((format(printf, 1, 2))) std::string format(  // NOLINT(cert-dcl50-cpp)
    const char* pattern, ...) {
  std::array<char, 128> text{};
  std::va_list args;
  va_start(args, pattern);
  std::va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy, which every return path
  // has to end.
  va_copy(again, args);
  const int size = std::vsnprintf(text.data(), text.size(), pattern, args);
  va_end(args);
  // A formatting failure gives an empty string, which the caller cannot tell from an empty result.
  if (size < 0) {
    va_end(again);
    return {};
  }
  // The size leaves out the terminator, so 127 characters fit in the 128 bytes but 128 do not.
  if (static_cast<std::size_t>(size) < text.size()) {
    va_end(again);
    return {text.data(), static_cast<std::size_t>(size)};
  }
  // The extra character is room for the terminator that vsnprintf writes; pop_back() takes it off
  // again.
  std::string long_(static_cast<std::size_t>(size) + 1, '\0');
  std::vsnprintf(long_.data(), long_.size(), pattern, again);
  va_end(again);
  long_.pop_back();
  return long_;
}

std::string bitSpan(unsigned lo, unsigned hi) {
  return lo == hi ? format("bit %u", lo) : format("bits %u-%u", lo, hi);
}

// Where bits lsb to msb lie in the bytes view: "byte3 bits 4-6", "byte1, byte2".
std::string inBytes(unsigned lsb, unsigned msb) {
  std::string text;
  for (unsigned byte = lsb / 8; byte <= msb / 8; ++byte) {
    // Clips the range to this byte and counts from the byte's own bit 0: for bits 20 to 22, byte
    // is 2, lo is 4 and hi is 6. A byte covered whole, with lo 0 and hi 7, is named without its
    // bits.
    const unsigned lo = std::max(lsb, 8 * byte) - 8 * byte;
    const unsigned hi = std::min(msb, 8 * byte + 7) - 8 * byte;
    if (!text.empty()) text += ", ";
    text += targetName({Target::Kind::Byte, byte});
    if (lo != 0 || hi != 7) {
      text += ' ';
      text += bitSpan(lo, hi);
    }
  }
  return text;
}

// A value of view `t` as the report shows it.
template <typename Views>
std::string shown(const Views& views, Target t, std::uint64_t value) {
  if (!views.hex(t)) return format("%" PRIu64, value);
  // Rounds up to whole digits: a 3-bit value takes (3 + 3) / 4 = 1 digit, a 9-bit value takes 3.
  return format("0x%0*" PRIX64, static_cast<int>((views.bits(t) + 3) / 4), value);
}

}  // namespace

template <typename Views>
std::string fieldsListing(const Views& views) {
  const std::size_t first = 1 + views.byteCount();  // the fields come after word and bytes
  std::size_t nameWidth = 0;
  for (std::size_t i = first; i < views.count(); ++i) {
    nameWidth = std::max(nameWidth, views.name(views.at(i)).size());
  }
  // Masks are padded to the width of the whole word, 8 digits for 32 bits, so that they line up.
  const auto digits = static_cast<int>(views.bits({}) / 4);
  // Where each field lies in the bytes, in a column as wide as the widest
  // when notes follow it.
  std::vector<std::string> places;
  std::size_t placeWidth = 0;
  for (std::size_t i = first; i < views.count(); ++i) {
    const Target t = views.at(i);
    const unsigned lsb = views.lsb(t);
    // The last bit is held to the top of the register, so a field that reaches past it names no
    // byte beyond the word.
    places.push_back(inBytes(lsb, std::min(lsb + views.bits(t) - 1, views.bits({}) - 1)));
    placeWidth = std::max(placeWidth, places.back().size());
  }
  std::string text;
  for (std::size_t i = first; i < views.count(); ++i) {
    const Target t = views.at(i);
    const std::string_view name = views.name(t);
    const unsigned lsb = views.lsb(t);
    const unsigned msb = lsb + views.bits(t) - 1;
    const std::uint64_t mask = cfgreg::BitRange<std::uint64_t>{lsb, views.bits(t)}.mask();
    // The name goes in with its length as the precision, since a string_view need not end in a
    // null character.
    text += format("%-*.*s  %-10s  width %-2u  mask 0x%0*" PRIX64 "  ", static_cast<int>(nameWidth),
                   static_cast<int>(name.size()), name.data(), bitSpan(lsb, msb).c_str(),
                   views.bits(t), digits, mask);
    // places was filled from the same starting index, so entry 0 belongs to view number first.
    const std::string& place = places[i - first];
    text += place;
    const std::string note = views.note(t);
    // Pads only when a note follows, so that a line without one does not end in filler spaces.
    if (!note.empty()) text.append(placeWidth - place.size(), ' ');
    text += note;
    text += '\n';
    if (const std::string_view about = views.description(t); !about.empty()) {
      text += "    ";
      regmap::appendDisplayed(text, about);
      text += '\n';
    }
  }
  return text;
}

template <typename Views>
std::string fieldsJson(const Views& views) {
  std::string text;
  for (std::size_t i = 1 + views.byteCount(); i < views.count(); ++i) {
    const Target t = views.at(i);
    text += R"({"field": )";
    json::appendString(text, views.jsonName(t));
    // The mask is written in decimal, as JSON has no hexadecimal numbers.
    text += format(R"(, "lsb": %u, "width": %u, "mask": %)" PRIu64, views.lsb(t), views.bits(t),
                   cfgreg::BitRange<std::uint64_t>{views.lsb(t), views.bits(t)}.mask());
    // The object is still open here, so a note that is not empty has to bring its own leading
    // comma.
    text += views.jsonNote(t);
    text += "}\n";
  }
  return text;
}

// Calls each(t, a, b) for each view t whose values a and b differ
// between `from` and `to`, in the report's order.
template <typename Views, typename Each>
void forEachDifference(const Views& views,
                       // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
                       typename Views::Value from, typename Views::Value to, Each each) {
  // Views overlap, so one changed bit is reported for the word, for its byte and for any field
  // that covers it.
  for (std::size_t i = 0; i < views.count(); ++i) {
    const Target t = views.at(i);
    const std::uint64_t a = views.read(from, t);
    const std::uint64_t b = views.read(to, t);
    if (a != b) each(t, a, b);
  }
}

template <typename Views>
std::string differencesJson(const Views& views,
                            // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
                            typename Views::Value from, typename Views::Value to) {
  std::string text;
  // An empty name stands for no name and becomes a bare null, not an empty JSON string.
  const auto name = [&text](std::string_view n) {
    if (n.empty()) {
      text += "null";
    } else {
      json::appendString(text, n);
    }
  };
  forEachDifference(views, from, to, [&](Target t, std::uint64_t a, std::uint64_t b) {
    text += "{\"view\": ";
    json::appendString(text, views.jsonName(t));
    // Both values are decimal here, even for a view that the text form shows in hex.
    text += format(", \"from\": %" PRIu64 ", \"to\": %" PRIu64 ", \"fromName\": ", a, b);
    // Names are looked up from the whole register value, not from a or b.
    name(views.jsonValueName(t, from));
    text += ", \"toName\": ";
    name(views.jsonValueName(t, to));
    text += "}\n";
  });
  return text;
}

template <typename Views>
std::string differences(const Views& views,
                        // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
                        typename Views::Value from, typename Views::Value to) {
  std::string text;
  forEachDifference(views, from, to, [&](Target t, std::uint64_t a, std::uint64_t b) {
    // A value with a name shows it, on either side, as the report does.
    const auto named = [&](std::uint64_t value, typename Views::Value word) {
      std::string out = shown(views, t, value);
      const std::string_view n = views.shownValueName(t, word);
      if (!n.empty()) out += " (" + std::string(n) + ")";
      return out;
    };
    text += std::string(views.name(t)) + ": " + named(a, from) + " -> " + named(b, to) + "\n";
  });
  return text;
}

// Gives other source files a way to shown(), which is local to this one.
template <typename Views>
std::string shownValue(const Views& views, Target t, std::uint64_t value) {
  return shown(views, t, value);
}

// A template used from another source file with a view class not listed here compiles but does not
// link; shownValue, for one, is listed for MapViews alone.
template std::string fieldsListing(const ConfigViews&);
template std::string fieldsListing(const MapViews&);
template std::string differences(const ConfigViews&, Reg, Reg);
template std::string differences(const MapViews&, std::uint64_t, std::uint64_t);
template std::string shownValue(const MapViews&, Target, std::uint64_t);
template std::string fieldsJson(const ConfigViews&);
template std::string fieldsJson(const MapViews&);
template std::string differencesJson(const ConfigViews&, Reg, Reg);
template std::string differencesJson(const MapViews&, std::uint64_t, std::uint64_t);

// The listing depends on the layout alone, so no register value is needed.
std::string fieldsListing() { return fieldsListing(ConfigViews{}); }

std::string differences(Reg from, Reg to) {  // NOLINT(bugprone-easily-swappable-parameters)
  return differences(ConfigViews{}, from, to);
}

}  // namespace regview
