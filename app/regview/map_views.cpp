/*
 * Presents one register as a numbered row of views, the whole word first, then its bytes, then its
 * fields, so that code for operands, listings and differences can treat them alike. An index
 * becomes a Target through at(), a typed name becomes one through byName(), and the other methods
 * take that Target and branch on its kind. Reading and writing rest on lsb() and bits(), which
 * turn a Target into a bit range of the register's word. The text for people and for JSON is built
 * from the field's entry in the report, as are the value names that can be written.
 */
#include "map_views.hpp"

#include <array>
#include <cinttypes>
#include <cstdio>

#include "json.hpp"
#include "regmap/display.hpp"

namespace regview {

// A value whose care bits cover the full width is one number; otherwise it stands for several, and
// is shown in binary with x for each bit that doesn't matter. With width 3, care 0b110 and value
// 0b100 the result is "#10x".
std::string valuePattern(const regmap::EnumValue& v, unsigned width) {
  const std::uint64_t bits = cfgreg::BitRange<std::uint64_t>{0, width}.maxValue();
  if ((v.care & bits) == bits) {
    if (!regmap::RegisterReport::showsHex(width)) return std::to_string(v.value);
    // The digit count rounds up, so 5 bits take 2 digits. The longest text, for 64 bits, is "0x",
    // 16 digits and the terminator: 19 of the 24 characters.
    std::array<char, 24> text{};
    std::snprintf(text.data(), text.size(), "0x%0*" PRIX64, static_cast<int>((width + 3) / 4),
                  v.value);
    return text.data();
  }
  std::string text = "#";
  // Goes from the highest bit down, testing before the decrement so that the unsigned counter
  // still reaches bit 0.
  for (unsigned bit = width; bit-- > 0;) {
    text += ((v.care >> bit) & 1U) == 0 ? 'x' : ((v.value >> bit) & 1U) != 0 ? '1' : '0';
  }
  return text;
}

// With 4 bytes, index 0 is the word, 1 to 4 are the bytes and 6 is field 1. The index isn't
// checked against the number of fields, so callers must keep it in range.
Target MapViews::at(std::size_t i) const noexcept {
  if (i == 0) return {Target::Kind::Word, 0};
  if (i <= byteCount()) return {Target::Kind::Byte, static_cast<unsigned>(i - 1)};
  return {Target::Kind::Field, static_cast<unsigned>(i - 1 - byteCount())};
}

std::string_view MapViews::name(Target t) const noexcept {
  switch (t.kind) {
    case Target::Kind::Word: return "word";
    case Target::Kind::Byte: return operand_detail::byteNames[t.index];
    case Target::Kind::Field: return report_->fieldName(t.index);
  }
  return {};
}

unsigned MapViews::bits(Target t) const noexcept {
  switch (t.kind) {
    case Target::Kind::Word: return reg().size;
    case Target::Kind::Byte: return 8;
    case Target::Kind::Field: return field(t).width;
  }
  return 0;
}

unsigned MapViews::lsb(Target t) const noexcept {
  switch (t.kind) {
    case Target::Kind::Word: return 0;
    case Target::Kind::Byte: return 8 * t.index;
    case Target::Kind::Field: return field(t).lsb;
  }
  return 0;
}

// The word and the bytes are tried first, so a field that shares one of their names is not found
// by it.
std::optional<Target> MapViews::byName(std::string_view name) const noexcept {
  for (std::size_t i = 0; i <= byteCount(); ++i) {  // the word and the bytes
    if (this->name(at(i)) == name) return at(i);
  }
  const std::optional<std::size_t> field = report_->fieldNamed(name);
  if (!field) return std::nullopt;
  return Target{Target::Kind::Field, static_cast<unsigned>(*field)};
}

MapViews::Value MapViews::written(Value v, Target t, std::uint64_t x) const noexcept {
  // A whole word replaces v as it stands, without the cut to the register's size made below, so x
  // must already fit.
  if (t.kind == Target::Kind::Word) return x;
  const cfgreg::BitRange<std::uint64_t> range{lsb(t), bits(t)};
  // A flawed field may lie partly past the register: what lies past is no
  // part of the word.
  return ((v & ~range.mask()) | range.place(x)) &
         cfgreg::BitRange<std::uint64_t>{0, reg().size}.mask();
}

// Bits that written() cut off don't come back: in an 8-bit register, a field of 4 bits at bit 6
// written with 0xF leaves 0xC0, which reads as 3.
std::uint64_t MapViews::read(Value v, Target t) const noexcept {
  return cfgreg::BitRange<std::uint64_t>{lsb(t), bits(t)}.extract(v);
}

// As the report shows them: a field of up to 3 bits in decimal.
bool MapViews::hex(Target t) const noexcept {
  return t.kind != Target::Kind::Field || field(t).width > 3;
}

// Its access, what a write does to it if more than store the value, and
// the values it has names for: "read-write, oneToClear; 0=Off 1=On". A set
// of values for reading only or for writing only says which it is, as the
// same value may have a name of each: "write 1=Go; read 1=Busy".
std::string MapViews::note(Target t) const {
  if (t.kind != Target::Kind::Field) return {};
  const regmap::Field& f = field(t);
  std::string text = "  ";
  text += regmap::accessName(f.access);
  if (f.modifiedWriteValues != cfgreg::WriteEffect::Store) {
    text += ", ";
    text += regmap::writeEffectName(f.modifiedWriteValues);
  }
  for (const regmap::EnumSet& set : f.enums) {
    // Without this, an empty set would leave a bare "; " or "; read " in the note.
    if (set.values.empty()) continue;
    text += set.usage == regmap::Usage::Read    ? "; read "
            : set.usage == regmap::Usage::Write ? "; write "
                                                : "; ";
    const char* separator = "";
    for (const regmap::EnumValue& v : set.values) {
      text += separator;
      separator = " ";
      // A default entry covers whatever values the rest leave unnamed, so it has no number to
      // print.
      text += v.isDefault ? std::string("other") : valuePattern(v, f.width);
      text += "=";
      regmap::appendDisplayed(text, v.name);
    }
  }
  return text;
}

// Starts with a comma because it continues a JSON object that already has a member; the caller
// closes that object.
std::string MapViews::jsonNote(Target t) const {
  if (t.kind != Target::Kind::Field) return {};
  const regmap::Field& f = field(t);
  std::string text = ", \"access\": ";
  json::appendString(text, regmap::accessName(f.access));
  text += ", \"writeEffect\": ";
  json::appendString(text, regmap::writeEffectName(f.modifiedWriteValues));
  text += ", \"description\": ";
  json::appendString(text, f.description);
  text += ", \"values\": [";
  // Declared outside both loops, unlike in note(), as the values of all sets go into one array and
  // each carries its own usage.
  const char* separator = "";
  for (const regmap::EnumSet& set : f.enums) {
    for (const regmap::EnumValue& v : set.values) {
      text += separator;
      separator = ", ";
      text += "{\"name\": ";
      json::appendString(text, v.name);
      text += ", \"value\": ";
      text += v.isDefault ? "null" : std::to_string(v.value);
      text += ", \"usage\": ";
      json::appendString(text, set.usage == regmap::Usage::Read    ? "read"
                               : set.usage == regmap::Usage::Write ? "write"
                                                                   : "read-write");
      text += '}';
    }
  }
  text += ']';
  return text;
}

std::string_view MapViews::description(Target t) const noexcept {
  return t.kind == Target::Kind::Field ? field(t).description : std::string_view{};
}

std::string_view MapViews::shownValueName(Target t, Value v) const noexcept {
  return t.kind == Target::Kind::Field ? report_->valueName(t.index, v) : std::string_view{};
}

const regmap::EnumSet* MapViews::writeValues(Target t) const noexcept {
  return t.kind == Target::Kind::Field ? field(t).writeValues() : nullptr;
}

// Counts default entries too, which keeps the indexes of valueName() and valueOfName() in step
// with the set. Zero covers a Target without a set to write from.
std::size_t MapViews::valueNameCount(Target t) const noexcept {
  const regmap::EnumSet* set = writeValues(t);
  return set == nullptr ? 0 : set->values.size();
}

// Needs i below valueNameCount(t): the set is dereferenced unchecked, and is null for the word and
// the bytes.
std::string_view MapViews::valueName(Target t, std::size_t i) const noexcept {
  const regmap::EnumValue& v = writeValues(t)->values[i];
  return v.isDefault ? std::string_view{} : v.name;  // a default names no one value
}

// Has the same precondition as valueName(), and i picks the same entry in both. For a default
// entry the number returned belongs to no name.
std::uint64_t MapViews::valueOfName(Target t, std::size_t i) const noexcept {
  return writeValues(t)->values[i].value;
}

}  // namespace regview
