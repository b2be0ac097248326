/*
 * Streams the XML of an SVD file through expat, from a descriptor or from memory, and fills a
 * RawMap's tables as elements start and end, with no tree in between. A start tag pushes an entry
 * on a stack and, for a container, makes its description. Text is gathered only inside value
 * elements, and the end tag hands it to the description of the element around it. What a container
 * must have is checked when it closes, since its children may come in any order. A fatal fault is
 * kept once and stops expat, while lesser flaws go to the diagnostics and reading goes on.
 */
#include "svd_reader.hpp"

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "text.hpp"

namespace regmap::svd {

namespace {

using text::cat;
using text::quoted;

// The SVD elements that the reader reads.
enum class Tag : std::uint8_t {
  // Elements that hold other elements.
  device,
  peripherals,
  peripheral,
  registers,
  cluster,
  // The underscore is there because register is a C++ keyword; kNames holds the name as the file
  // writes it.
  register_,
  fields,
  field,
  enumeratedValues,
  enumeratedValue,
  // Elements that hold a value.
  access,
  addressOffset,
  alternateGroup,
  alternateRegister,
  baseAddress,
  bitOffset,
  bitRange,
  bitWidth,
  description,
  dim,
  dimIncrement,
  dimIndex,
  groupName,
  isDefault,
  lsb,
  modifiedWriteValues,
  msb,
  name,
  readAction,
  resetMask,
  resetValue,
  size,
  usage,
  // Stays last: the size of kNames and the check in Reader::once() are computed from it, so a new
  // value tag goes before it and its name at the same place in kNames.
  value,
};

// Rests on the order of Tag: containers come before access, value elements from access on. A
// container added after access would have its text gathered and no description made.
constexpr bool holdsValue(Tag tag) noexcept { return tag >= Tag::access; }

// Every tag's name, in the order of Tag.
constexpr std::array<std::string_view, static_cast<std::size_t>(Tag::value) + 1> kNames{
    "device",
    "peripherals",
    "peripheral",
    "registers",
    "cluster",
    "register",
    "fields",
    "field",
    "enumeratedValues",
    "enumeratedValue",
    "access",
    "addressOffset",
    "alternateGroup",
    "alternateRegister",
    "baseAddress",
    "bitOffset",
    "bitRange",
    "bitWidth",
    "description",
    "dim",
    "dimIncrement",
    "dimIndex",
    "groupName",
    "isDefault",
    "lsb",
    "modifiedWriteValues",
    "msb",
    "name",
    "readAction",
    "resetMask",
    "resetValue",
    "size",
    "usage",
    "value"};

// Every tag by a hash of its name, in a table with room to spare: a lookup
// is a hash, a probe or two, and one comparison.
constexpr std::size_t kSlots = 128;

// Mixes the length with the first, middle and last characters. For "dim" that is 3 * 97 + 100 * 31
// + 105 * 7 + 109 = 4235, and 4235 % 128 gives slot 11.
constexpr std::size_t hashOf(std::string_view name) noexcept {
  // An empty name has no first or last character to read.
  if (name.empty()) return 0;
  const auto c = [&name](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(name[i]));
  };
  return (name.size() * 97 + c(0) * 31 + c(name.size() / 2) * 7 + c(name.size() - 1)) % kSlots;
}

// Open addressing: a name whose slot is taken goes into the next free one, wrapping at the end.
// With 34 tags in 128 slots a free slot is always found, both here and in the lookup.
constexpr std::array<std::uint8_t, kSlots> makeTable() noexcept {
  std::array<std::uint8_t, kSlots> slots{};  // 1 + the tag, or 0 for none
  for (std::size_t i = 0; i != kNames.size(); ++i) {
    std::size_t slot = hashOf(kNames[i]);
    while (slots[slot] != 0) slot = (slot + 1) % kSlots;
    // One is added so that device, which is tag 0, differs from an empty slot.
    slots[slot] = static_cast<std::uint8_t>(i + 1);
  }
  return slots;
}
constexpr auto kTable = makeTable();

// Probes in the order makeTable() filled the slots, so the first empty slot proves that the name
// is not there. The full comparison is needed because unknown names can hash to a used slot. Case
// matters: <Device> is not device.
std::optional<Tag> tagNamed(std::string_view name) noexcept {
  for (std::size_t slot = hashOf(name); kTable[slot] != 0; slot = (slot + 1) % kSlots) {
    if (kNames[kTable[slot] - 1] == name) return static_cast<Tag>(kTable[slot] - 1);
  }
  return std::nullopt;
}

// An element's name as written: <name>.
std::string element(Tag tag) { return cat('<', kNames[static_cast<std::size_t>(tag)], '>'); }

// SVD's words for access, modifiedWriteValues, readAction and usage.
template <typename T>
struct Word {
  // Also the spelling that warnings give as the word the text was read as.
  std::string_view text;
  T value;
};

constexpr auto kAccessWords = std::to_array<Word<Access>>({
    {"read-write", Access::ReadWrite},
    {"read-only", Access::ReadOnly},
    {"write-only", Access::WriteOnly},
    {"writeOnce", Access::WriteOnce},
    {"read-writeOnce", Access::ReadWriteOnce},
});
// Words that real files use for an access word of the format: read as it,
// with a warning, as a word in another case is.
constexpr auto kAccessAliases = std::to_array<Word<Access>>({
    {"read", Access::ReadOnly},
    {"write", Access::WriteOnly},
});

constexpr auto kWriteWords = std::to_array<Word<cfgreg::WriteEffect>>({
    {"modify", cfgreg::WriteEffect::Store},
    {"oneToClear", cfgreg::WriteEffect::OneToClear},
    {"oneToSet", cfgreg::WriteEffect::OneToSet},
    {"oneToToggle", cfgreg::WriteEffect::OneToToggle},
    {"zeroToClear", cfgreg::WriteEffect::ZeroToClear},
    {"zeroToSet", cfgreg::WriteEffect::ZeroToSet},
    {"zeroToToggle", cfgreg::WriteEffect::ZeroToToggle},
    {"clear", cfgreg::WriteEffect::Clear},
    {"set", cfgreg::WriteEffect::Set},
});

// "clear", "set" and "modify" are in kWriteWords too, with other meanings, so the caller of word()
// picks the table by the tag.
constexpr auto kReadWords = std::to_array<Word<ReadAction>>({
    {"clear", ReadAction::Clear},
    {"set", ReadAction::Set},
    {"modify", ReadAction::Modify},
    {"modifyExternal", ReadAction::ModifyExternal},
});

// Here "read" and "write" are proper words, whereas for access they are aliases that draw a
// warning.
constexpr auto kUsageWords = std::to_array<Word<Usage>>({
    {"read-write", Usage::ReadWrite},
    {"read", Usage::Read},
    {"write", Usage::Write},
});

// Folds only the ASCII letters, whatever the locale: 'A' is 65 and 'a' is 97, hence the 32.
bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The four characters that XML counts as white space.
bool isBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `text` without blanks at its ends, and every run of blanks inside it one
// space, as descriptions are wrapped and indented in files.
std::string_view collapsed(std::string& text) {
  // Works in place: `out` is where the next character goes and never passes the one being read,
  // because a space is written only after at least one blank was skipped. " a \n b " becomes "a
  // b". The result is a view of `text`, good until that string changes.
  std::size_t out = 0;
  bool blank = false;
  for (const char c : text) {
    if (isBlank(c)) {
      // Blanks before the first character are dropped because nothing has been written yet. Those
      // at the end are dropped because the space is written only when another character follows.
      blank = out != 0;
      continue;
    }
    if (blank) text[out++] = ' ';
    blank = false;
    text[out++] = c;
  }
  text.resize(out);
  return text;
}

// An element open now: what it is, where it starts, and, for the elements
// that make a description, which one.
struct Open {
  std::optional<Tag> tag;  // nothing: an element that is skipped
  std::uint32_t line = 0;
  // An enumeratedValue holds the index of its set. Containers without a description of their own,
  // such as <registers>, keep noIndex.
  std::uint32_t index = noIndex;  // of the peripheral, cluster, register, field or enumeratedValues
  // A field's bit range, in whichever form the file gives it.
  std::optional<unsigned> bitOffset;
  // Left out beside a bitOffset, it counts as 1 in closeField().
  std::optional<unsigned> bitWidth;
  // Filled, like msb, by <lsb> and <msb> or by a <bitRange>.
  std::optional<unsigned> lsb;
  std::optional<unsigned> msb;
  // The bit's number is the tag's value: <name> is tag 27, so it sets bit 27.
  std::uint64_t given = 0;   // the tags given in it so far, a bit each
  // Needed because a value of 0 in the description can't be told from one that was never given.
  bool valueGiven = false;   // an enumeratedValue's <value>
  bool peripherals = false;  // the device's <peripherals>
};

// Expat keeps a pointer to this object, so it must stay where it was made for as long as the
// parser is fed.
class Reader {
 public:
  Reader(XML_Parser parser, const LoadOptions& options, RawMap& map, Diagnostics& diagnostics,
         StringStore& strings)
      : parser_{parser},
        options_{options},
        map_{map},
        diagnostics_{diagnostics},
        strings_{strings} {
    // Expat passes this pointer back as the first argument of the handlers, which cast it to
    // Reader to reach the members.
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &Reader::start, &Reader::end);
    XML_SetStartDoctypeDeclHandler(parser, &Reader::doctype);
  }

  [[nodiscard]] const Failure& failure() const noexcept { return failure_; }
  [[nodiscard]] bool sawDevice() const noexcept { return sawDevice_; }

 private:
  static void start(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Reader*>(self)->start(name, attributes);
  }
  static void end(void* self, const XML_Char* /*name*/) { static_cast<Reader*>(self)->end(); }
  // Set only inside an element that holds a value: expat then makes no
  // call for the blanks between elements, most of a file's text.
  static void characters(void* self, const XML_Char* text, int size) {
    // Expat's text has no terminating null, so its length must go with it.
    static_cast<Reader*>(self)->characters({text, static_cast<std::size_t>(size)});
  }
  // A DOCTYPE's internal declarations would let a small file give each
  // element attributes, or expand entities, of megabytes; SVD files have
  // no use for them.
  static void doctype(void* self, const XML_Char* /*name*/, const XML_Char* /*system*/,
                      const XML_Char* /*public*/, int internal) {
    // A DOCTYPE that only names an external file passes.
    if (internal != 0) {
      auto& reader = *static_cast<Reader*>(self);
      reader.fail(reader.line(),
                  "a DOCTYPE with internal declarations (entities, attribute "
                  "defaults) is refused: SVD files have none");
    }
  }

  void characters(std::string_view text) {
    // Expat may still make some calls after it has been told to stop.
    if (failure_) return;
    // Expat may hand over one element's text in several pieces, so the limit is held against their
    // sum, and before the piece is added: value_ never grows past maxText.
    if (value_.size() + text.size() > maxText) {
      fail(open_.back().line,
           cat("the text of ", element(*open_.back().tag), " is longer than ", maxText, " bytes"));
      return;
    }
    value_.append(text);
  }

  // Inside a handler this is the line where the current event starts, so in start() it is that of
  // the start tag. Later messages about an element use the line saved there.
  [[nodiscard]] std::uint32_t line() const {
    return static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser_));
  }

  // Keeps only the first failure; later ones may merely follow from it. It returns to its caller
  // like any function, so code after a call still runs and must cope with a missing value. The
  // message must not be empty, for an empty one means no failure.
  void fail(std::uint32_t at, std::string message) {
    if (!failure_) failure_ = {at, std::move(message)};
    // XML_FALSE makes the stop final: the parse call returns an error, and failure() then finds
    // the message kept here.
    XML_StopParser(parser_, XML_FALSE);
  }
  void flaw(Diagnostic::Severity severity, std::uint32_t at, std::string message) {
    diagnostics_.push_back({severity, at, std::move(message)});
  }

  // The element's place: which elements it may be in.
  static bool belongs(Tag tag, std::optional<Tag> parent) {
    // No parent means the root. start() turns away children of skipped elements, which have no tag
    // either, before it calls this.
    if (!parent) return tag == Tag::device;
    switch (tag) {
      case Tag::device: return false;
      case Tag::peripherals: return parent == Tag::device;
      case Tag::peripheral: return parent == Tag::peripherals;
      case Tag::registers: return parent == Tag::peripheral;
      case Tag::cluster:
      case Tag::register_: return parent == Tag::registers || parent == Tag::cluster;
      case Tag::fields: return parent == Tag::register_;
      case Tag::field: return parent == Tag::fields;
      case Tag::enumeratedValues: return parent == Tag::field;
      case Tag::enumeratedValue: return parent == Tag::enumeratedValues;
      // A value element is accepted in any container, even one with no use for it: <lsb> in a
      // <peripheral> is read and then ignored by peripheralValue(). Inside another value element
      // it is refused, and so skipped.
      default: return !holdsValue(*parent);
    }
  }

  void start(std::string_view name, const XML_Char** attributes) {
    // Skipped elements are on the stack too, so they count toward the depth.
    if (open_.size() >= maxDepth) {
      fail(line(), cat("elements are nested more than ", maxDepth, " deep"));
      return;
    }
    // Empty both for the root and inside a skipped element; the tests of open_.empty() below tell
    // the two apart.
    const std::optional<Tag> parent = open_.empty() ? std::nullopt : open_.back().tag;
    const std::optional<Tag> tag = tagNamed(name);
    if (open_.empty() && tag != Tag::device) {
      fail(1, "not an SVD file: the root element must be <device>");
      return;
    }
    // The order matters: `tag` must be known before it is read, and a parent that is itself
    // skipped must be caught before belongs(), which would take the missing parent for the root.
    if (!tag || (!open_.empty() && !parent) || !belongs(*tag, parent) ||
        (tag == Tag::description && !options_.descriptions)) {
      // An entry without a tag keeps the stack in step with the end tags, and everything inside it
      // is skipped in turn because its parent has no tag.
      open_.push_back({});  // unknown, misplaced, inside a skipped element, or not wanted
      return;
    }
    Open now;
    now.tag = tag;
    now.line = line();
    // Must come before the push below, while open_.back() is still the parent. Unwanted
    // descriptions have already been skipped, so giving one twice draws no warning.
    if (!open_.empty()) once(*tag, open_.back(), now.line);
    std::string_view derivedFrom;
    // expat's attributes: name, value, name, value..., then a null.
    // NOLINTBEGIN(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
      if (std::strcmp(a[0], "derivedFrom") != 0) continue;
      const std::string_view given = a[1];
      if (given.size() > maxAttribute) {
        fail(now.line,
             cat("derivedFrom ", quoted(given), " is longer than ", maxAttribute, " bytes"));
        return;
      }
      // The collapsed text lies in scratch_, which the next derivedFrom overwrites, so the
      // description holds what the store returns instead.
      derivedFrom = strings_.keep(collapsedCopy(given));
    }
    // NOLINTEND(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    if (holdsValue(*tag)) {
      // Drops the text of the previous value element, which is left in place after use.
      value_.clear();
      XML_SetCharacterDataHandler(parser_, &Reader::characters);
    } else {
      // open() looks for the parent at the end of open_, so this element is pushed only
      // afterwards.
      now.index = open(*tag, now.line, derivedFrom);
    }
    open_.push_back(now);
  }

  // An element that the format allows once in the one it is in, given
  // again: a flaw, for real files have them. Of a value the last is used;
  // a list's elements are all read.
  void once(Tag tag, Open& parent, std::uint32_t at) {
    // Each tag needs a bit of its own in the 64 bits of Open::given.
    static_assert(static_cast<std::size_t>(Tag::value) < 64);
    if (tag == Tag::enumeratedValues || tag == Tag::enumeratedValue || tag == Tag::peripheral ||
        tag == Tag::register_ || tag == Tag::cluster || tag == Tag::field) {
      return;  // the format allows many
    }
    const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(tag);
    if ((parent.given & bit) != 0) {
      flaw(Diagnostic::Severity::Warning, at,
           cat(element(tag), " is given twice in one ", element(*parent.tag),
               holdsValue(tag) ? "; the last is used" : "; both are read"));
    }
    parent.given |= bit;
  }

  // Expat's attribute text can't be changed and collapsed() works in place, hence the copy. The
  // view lasts until the next call.
  std::string_view collapsedCopy(std::string_view text) {
    scratch_.assign(text);
    return collapsed(scratch_);
  }

  // Makes the description of a container that starts, in the one it is in.
  std::uint32_t open(Tag tag, std::uint32_t at, std::string_view derivedFrom) {
    // Null only for the device. For the other tags belongs() has already made sure of the parent,
    // so the cases below use it without a check.
    const Open* parent = open_.empty() ? nullptr : &open_.back();
    // Taken before the push, a list's size is the index of the element about to be added: with
    // three registers there, the new one is 3.
    const auto index = [](const auto& list) { return static_cast<std::uint32_t>(list.size()); };
    switch (tag) {
      case Tag::device:
        sawDevice_ = true;
        map_.device.line = at;
        // The device is not in a table, so this index is never used to look it up.
        return 0;
      case Tag::peripheral: {
        const std::uint32_t i = index(map_.peripherals);
        map_.peripherals.push_back({});
        map_.peripherals.back().line = at;
        map_.peripherals.back().derivedFrom = derivedFrom;
        map_.device.peripherals.push_back(i);
        return i;
      }
      case Tag::cluster:
      case Tag::register_: {
        // In a peripheral's <registers>, or in a cluster.
        const bool inCluster = parent->tag == Tag::cluster;
        // Directly in a cluster, the parent is the scope itself. Otherwise the parent is
        // <registers>, which has no index, and the peripheral is the entry before it.
        const Scope scope{inCluster ? Scope::Kind::Cluster : Scope::Kind::Peripheral,
                          inCluster ? parent->index : open_[open_.size() - 2].index};
        Child child;
        if (tag == Tag::cluster) {
          child = {Child::Kind::Cluster, index(map_.clusters)};
          map_.clusters.push_back({});
          map_.clusters.back().line = at;
          map_.clusters.back().scope = scope;
          map_.clusters.back().derivedFrom = derivedFrom;
        } else {
          child = {Child::Kind::Register, index(map_.registers)};
          map_.registers.push_back({});
          map_.registers.back().line = at;
          map_.registers.back().scope = scope;
          map_.registers.back().derivedFrom = derivedFrom;
        }
        // Only now: a new cluster may have moved the list of clusters.
        (inCluster ? map_.clusters[scope.index].children : map_.peripherals[scope.index].children)
            .push_back(child);
        return child.index;
      }
      case Tag::field: {
        const std::uint32_t reg = open_[open_.size() - 2].index;  // fields > register
        const std::uint32_t i = index(map_.fields);
        map_.fields.push_back({});
        map_.fields.back().line = at;
        map_.fields.back().reg = reg;
        map_.fields.back().derivedFrom = derivedFrom;
        map_.registers[reg].fields.push_back(i);
        return i;
      }
      case Tag::enumeratedValues: {
        const std::uint32_t i = index(map_.enumSets);
        map_.enumSets.push_back({});
        map_.enumSets.back().line = at;
        map_.enumSets.back().field = parent->index;
        map_.enumSets.back().derivedFrom = derivedFrom;
        // The range holds only a first index and a count, so a field's sets must have consecutive
        // indices. They do, because fields don't nest and a set is made only inside the field open
        // now: sets 4 and 5 give first 4 and count 2.
        map_.fields[parent->index].enumSets.push_back(i);
        return i;
      }
      case Tag::enumeratedValue:
        // Until the next one starts, values_.back() is the value being read; enumValue() and
        // close() rely on that.
        values_.push_back({});  // kept when the set closes
        return parent->index;
      case Tag::peripherals:
        // Noted on the device's entry, which is still the last one here, and checked when the
        // device closes.
        open_.back().peripherals = true;  // the device has them
        return noIndex;
      default: return noIndex;
    }
  }

  void end() {
    // A root that is refused was never pushed, yet expat may still report its end.
    if (open_.empty()) return;
    // A copy, because the entry is gone after the pop while its index and bit range are still
    // needed.
    const Open closing = open_.back();
    open_.pop_back();
    // After a failure the stack may lack the element that ends here, so nothing more is read from
    // it.
    if (!closing.tag || failure_) return;
    if (holdsValue(*closing.tag)) {
      XML_SetCharacterDataHandler(parser_, nullptr);
      // With the value element popped, open_.back() is the container it was in. That one has a
      // tag, because start() skips whatever is inside an element without one.
      value(*closing.tag, collapsed(value_), closing.line, open_.back());
    } else {
      close(closing);
    }
  }

  // What a value element says, for the element it is in.
  void value(Tag tag, std::string_view text, std::uint32_t at, Open& in) {
    const Value v{tag, text, at};
    // Takes `in` by reference because a field's bit range and an enumeratedValue's valueGiven are
    // gathered in the stack entry and judged at the end tag.
    switch (*in.tag) {
      case Tag::device: deviceValue(v); return;
      case Tag::peripheral: peripheralValue(v, map_.peripherals[in.index]); return;
      case Tag::cluster: clusterValue(v, map_.clusters[in.index]); return;
      case Tag::register_: registerValue(v, map_.registers[in.index]); return;
      case Tag::field: fieldValue(v, in); return;
      case Tag::enumeratedValues: enumSetValue(v, map_.enumSets[in.index]); return;
      case Tag::enumeratedValue: enumValue(v, in); return;
      default: return;
    }
  }

  // A value element that has closed: its tag, its text and its line.
  struct Value {
    Tag tag;
    std::string_view text;
    std::uint32_t at;
  };

  // v.text is a view of value_, which the next value element clears, so a description must hold
  // the stored text.
  std::string_view kept(const Value& v) { return strings_.keep(v.text); }

  void deviceValue(const Value& v) {
    RawDevice& d = map_.device;
    if (property(v.tag, v.text, v.at, d.properties)) return;
    if (v.tag == Tag::name) d.name = kept(v);
    if (v.tag == Tag::description) d.description = kept(v);
  }

  void peripheralValue(const Value& v, RawPeripheral& p) {
    // Both return true when the tag was theirs, even if its text was bad, so that it is not tried
    // again as something else.
    if (property(v.tag, v.text, v.at, p.properties) || dimension(v.tag, v.text, v.at, p.dim))
      return;
    if (v.tag == Tag::name) p.name = kept(v);
    if (v.tag == Tag::description) p.description = kept(v);
    if (v.tag == Tag::groupName) p.groupName = kept(v);
    if (v.tag == Tag::baseAddress) p.baseAddress = number(v.tag, v.text, v.at);
  }

  void clusterValue(const Value& v, RawCluster& c) {
    if (property(v.tag, v.text, v.at, c.properties) || dimension(v.tag, v.text, v.at, c.dim))
      return;
    if (v.tag == Tag::name) c.name = kept(v);
    if (v.tag == Tag::description) c.description = kept(v);
    if (v.tag == Tag::addressOffset) c.addressOffset = number(v.tag, v.text, v.at);
  }

  void registerValue(const Value& v, RawRegister& r) {
    if (property(v.tag, v.text, v.at, r.properties) || dimension(v.tag, v.text, v.at, r.dim))
      return;
    switch (v.tag) {
      case Tag::name: r.name = kept(v); break;
      case Tag::description: r.description = kept(v); break;
      case Tag::alternateGroup: r.alternateGroup = kept(v); break;
      case Tag::alternateRegister: r.alternateRegister = kept(v); break;
      case Tag::addressOffset: r.addressOffset = number(v.tag, v.text, v.at); break;
      case Tag::modifiedWriteValues: r.modifiedWriteValues = word(v, kWriteWords); break;
      case Tag::readAction: r.readAction = word(v, kReadWords); break;
      default: break;
    }
  }

  void fieldValue(const Value& v, Open& in) {
    RawField& f = map_.fields[in.index];
    if (dimension(v.tag, v.text, v.at, f.dim)) return;
    switch (v.tag) {
      case Tag::name: f.name = kept(v); break;
      case Tag::description: f.description = kept(v); break;
      // The bit positions go to the stack entry, not to the field: they make sense only together
      // and may come in any order, so closeField() combines them. An offset can be at most 63, a
      // width 64.
      case Tag::bitOffset: in.bitOffset = smallNumber(v.tag, v.text, v.at, 63); break;
      case Tag::bitWidth: in.bitWidth = smallNumber(v.tag, v.text, v.at, 64); break;
      case Tag::lsb: in.lsb = smallNumber(v.tag, v.text, v.at, 63); break;
      case Tag::msb: in.msb = smallNumber(v.tag, v.text, v.at, 63); break;
      case Tag::bitRange: bitRange(v.text, v.at, in); break;
      case Tag::access: f.access = word(v, kAccessWords); break;
      case Tag::modifiedWriteValues: f.modifiedWriteValues = word(v, kWriteWords); break;
      case Tag::readAction: f.readAction = word(v, kReadWords); break;
      default: break;
    }
  }

  void enumSetValue(const Value& v, RawEnumSet& set) {
    if (v.tag == Tag::name) set.name = kept(v);
    if (v.tag == Tag::usage) set.usage = word(v, kUsageWords);
  }

  void enumValue(const Value& v, Open& in) {
    EnumValue& value = values_.back();
    if (v.tag == Tag::name) value.name = kept(v);
    if (v.tag == Tag::description) value.description = kept(v);
    if (v.tag == Tag::value) {
      // Set even if the text turns out bad, since that fails the load by itself.
      in.valueGiven = true;
      const Pattern pattern = parsePattern(v.text);
      value.value = pattern.value;
      value.care = pattern.care;
      if (pattern.error != NumberError::None) {
        fail(v.at, cat("<value> ", quoted(v.text),
                       pattern.error == NumberError::TooLarge
                           ? " is too large for 64 bits"
                           : " is not a number or a # pattern of 0, 1 and x"));
      }
    }
    if (v.tag == Tag::isDefault) {
      const auto b = parseBoolean(v.text);
      if (!b) fail(v.at, cat("<isDefault> ", quoted(v.text), " is not true or false"));
      // Without a usable boolean the load has already failed; false merely lets the function
      // finish.
      value.isDefault = b.value_or(false);
    }
  }

  // An empty result means that fail() was called, so callers may store it without a check.
  std::optional<std::uint64_t> number(Tag tag, std::string_view text, std::uint32_t at) {
    const Number n = parseNumber(text);
    if (n.error == NumberError::None) return n.value;
    fail(at,
         cat(element(tag), ' ', quoted(text),
             n.error == NumberError::TooLarge ? " is too large for 64 bits" : " is not a number"));
    return std::nullopt;
  }

  std::optional<unsigned> smallNumber(Tag tag, std::string_view text, std::uint32_t at,
                                      std::uint64_t most) {
    const auto n = number(tag, text, at);
    if (!n) return std::nullopt;
    if (*n > most) {
      fail(at, cat(element(tag), ' ', *n, " is larger than ", most));
      return std::nullopt;
    }
    // The cast loses nothing, as callers pass 63 or 64 for `most`.
    return static_cast<unsigned>(*n);
  }

  // One of `words`: exactly, or else (a flaw) in another case.
  template <typename T, std::size_t N>
  std::optional<T> word(const Value& v, const std::array<Word<T>, N>& words) {
    const auto [tag, text, at] = v;
    // A full pass for the exact word comes first, so a correctly written one never draws a
    // warning.
    for (const auto& w : words) {
      if (w.text == text) return w.value;
    }
    const std::string what = cat(element(tag), ' ', quoted(text));
    for (const auto& w : words) {
      if (equalIgnoringCase(w.text, text)) {
        flaw(Diagnostic::Severity::Warning, at,
             cat(what, " is not a word of the format; read as ", quoted(w.text)));
        return w.value;
      }
    }
    // The aliases have values of type Access, so this part compiles only for that table.
    if constexpr (std::is_same_v<T, Access>) {
      for (const auto& w : kAccessAliases) {
        if (!equalIgnoringCase(w.text, text)) continue;
        const std::string_view as = accessName(w.value);
        flaw(Diagnostic::Severity::Warning, at,
             cat(what, " is not a word of the format; read as ", quoted(as)));
        return w.value;
      }
    }
    // Reported as an error yet not fatal: the property stays empty, as if the file had not given
    // it.
    flaw(Diagnostic::Severity::Error, at, cat(what, " is not a word of the format; ignored"));
    return std::nullopt;
  }

  // A register property, if `tag` is one; true if it was.
  bool property(Tag tag, std::string_view text, std::uint32_t at, Properties& properties) {
    switch (tag) {
      case Tag::size: {
        // The format allows any size; a register is kept in the smallest
        // storage that holds it.
        std::optional<unsigned> size = smallNumber(tag, text, at, 64);
        if (size == 0U) fail(at, "<size> 0: a register has at least one bit");
        // 0 is left out because it has just failed and needs no second message.
        if (size && *size != 8 && *size != 16 && *size != 32 && *size != 64 && *size != 0) {
          // Rounds up: 12 bits are read as 16, and 33 as 64. smallNumber() has already refused
          // more than 64.
          const unsigned storage = *size <= 8 ? 8 : *size <= 16 ? 16 : *size <= 32 ? 32 : 64;
          flaw(Diagnostic::Severity::Warning, at,
               cat("<size> ", *size, " is not 8, 16, 32 or 64 bits; read as ", storage, " bits"));
          size = storage;
        }
        properties.size = size;
        return true;
      }
      case Tag::access: properties.access = word({tag, text, at}, kAccessWords); return true;
      case Tag::resetValue: properties.resetValue = number(tag, text, at); return true;
      case Tag::resetMask: properties.resetMask = number(tag, text, at); return true;
      default: return false;
    }
  }

  bool dimension(Tag tag, std::string_view text, std::uint32_t at, Dim& dim) {
    switch (tag) {
      case Tag::dim:
        dim.count = number(tag, text, at);
        // Lets checkDim() name the line of <dim> itself rather than that of the element it is in.
        dim.line = at;
        return true;
      case Tag::dimIncrement: dim.increment = number(tag, text, at); return true;
      case Tag::dimIndex: dim.index = strings_.keep(text); return true;
      default: return false;
    }
  }

  // "[msb:lsb]"
  void bitRange(std::string_view text, std::uint32_t at, Open& in) {
    // For "[15:8]" the colon is at 3: the high part is 2 characters from 1, "15", and the low part
    // 6 - 3 - 2 = 1 character from 4, "8".
    const std::size_t colon = text.find(':');
    // The shortest range, "[0:0]", has 5 characters. With the brackets and the colon known to be
    // there, the lengths computed below can't go under zero.
    if (text.size() < 5 || text.front() != '[' || text.back() != ']' ||
        colon == std::string_view::npos) {
      fail(at, cat("<bitRange> ", quoted(text), " is not [msb:lsb]"));
      return;
    }
    const Number high = parseNumber(text.substr(1, colon - 1));
    const Number low = parseNumber(text.substr(colon + 1, text.size() - colon - 2));
    if (high.error != NumberError::None || low.error != NumberError::None || high.value > 63 ||
        low.value > 63) {
      fail(at, cat("<bitRange> ", quoted(text), " is not [msb:lsb] with bits 0 to 63"));
      return;
    }
    // Stored as if <msb> and <lsb> had been given. Whether msb is below lsb is left to
    // closeField(), which checks both forms.
    in.msb = static_cast<unsigned>(high.value);
    in.lsb = static_cast<unsigned>(low.value);
  }

  void require(bool given, const Open& at, std::string_view name) {
    if (!given) fail(at.line, cat(element(*at.tag), " without <", name, '>'));
  }

  // `at` is the element's line, which a later fault of a dim that is not
  // there (a name with %s) names.
  void checkDim(Dim& dim, std::uint32_t at) {
    if (dim.count && !dim.increment) fail(dim.line, "<dim> without <dimIncrement>");
    // An empty <dimIndex> counts as none.
    if (!dim.count && (dim.increment || !dim.index.empty())) {
      fail(at, "<dimIncrement> or <dimIndex> without <dim>");
    }
    if (!dim.count) dim.line = at;
  }

  // What a container must have, checked when it closes.
  void close(const Open& closing) {
    switch (*closing.tag) {
      case Tag::device:
        // A name that is there but blank is empty once collapsed, and so counts as missing.
        require(!map_.device.name.empty(), closing, "name");
        require(closing.peripherals, closing, "peripherals");
        return;
      case Tag::peripheral: {
        RawPeripheral& p = map_.peripherals[closing.index];
        require(!p.name.empty(), closing, "name");
        // A derived peripheral may leave its address out. Whether the one it names exists is not
        // checked here.
        require(p.baseAddress.has_value() || !p.derivedFrom.empty(), closing, "baseAddress");
        checkDim(p.dim, closing.line);
        return;
      }
      case Tag::cluster: {
        RawCluster& c = map_.clusters[closing.index];
        require(!c.name.empty(), closing, "name");
        require(c.addressOffset.has_value() || !c.derivedFrom.empty(), closing, "addressOffset");
        checkDim(c.dim, closing.line);
        return;
      }
      case Tag::register_: {
        RawRegister& r = map_.registers[closing.index];
        require(!r.name.empty(), closing, "name");
        require(r.addressOffset.has_value() || !r.derivedFrom.empty(), closing, "addressOffset");
        checkDim(r.dim, closing.line);
        return;
      }
      case Tag::field: closeField(closing); return;
      case Tag::enumeratedValues: keepValues(map_.enumSets[closing.index]); return;
      case Tag::enumeratedValue: {
        const EnumValue& v = values_.back();
        require(!v.name.empty(), closing, "name");
        // The default entry stands for the values not listed, so it needs no <value>.
        require(closing.valueGiven || v.isDefault, closing, "value");
        return;
      }
      default: return;
    }
  }

  // A set's values, into the last list of them if it has room, else into a
  // new one: a list never grows past the room it was made with.
  void keepValues(RawEnumSet& set) {
    // With 4090 of 4096 places taken, a set of 10 values doesn't fit into the 6 left: it starts a
    // new list and those 6 stay unused. A set of 5000 gets a list with room for all of it.
    constexpr std::size_t kList = 4096;
    auto& lists = map_.enumValues;
    if (lists.empty() || lists.back().capacity() - lists.back().size() < values_.size()) {
      // Adding a list may move the vector objects in the outer list, but each keeps its own
      // storage, so the values stay where they are.
      lists.emplace_back().reserve(std::max(kList, values_.size()));
    }
    set.valueList = static_cast<std::uint32_t>(lists.size() - 1);
    // Read before the insert, when the size is still the position of this set's first value.
    set.firstValue = static_cast<std::uint32_t>(lists.back().size());
    set.valueCount = static_cast<std::uint32_t>(values_.size());
    lists.back().insert(lists.back().end(), values_.begin(), values_.end());
    // The next set starts from an empty list; close() and enumValue() look only at its last
    // element.
    values_.clear();
  }

  void closeField(const Open& closing) {
    RawField& f = map_.fields[closing.index];
    // A bitOffset takes precedence: lsb and msb given beside it are ignored.
    if (closing.bitOffset) {
      f.lsb = closing.bitOffset;
      f.width = closing.bitWidth.value_or(1);
    } else if (closing.lsb && closing.msb) {
      if (*closing.msb < *closing.lsb) fail(closing.line, "a field's msb is below its lsb");
      f.lsb = closing.lsb;
      // Both ends count: [15:8] is 15 - 8 + 1 = 8 bits wide.
      f.width = *closing.msb - *closing.lsb + 1;
    } else if (closing.lsb || closing.msb || closing.bitWidth) {
      // A lone lsb, msb or bitWidth is refused even in a derived field, which either gives a whole
      // range or leaves it out.
      fail(closing.line, "<field> with only part of a bit range");
    }
    require(!f.name.empty(), closing, "name");
    require(f.lsb.has_value() || !f.derivedFrom.empty(), closing,
            "bitOffset, lsb and msb, or bitRange");
    // A width is set only together with an lsb, so reading *f.lsb is sound here. An lsb of 60 with
    // 4 bits ends at 64 and passes; with 5 bits it reaches 65 and is refused.
    if (f.width && (*f.width == 0 || *f.lsb + *f.width > 64)) {
      fail(closing.line, cat("field ", quoted(f.name), " does not lie within 64 bits"));
    }
    checkDim(f.dim, closing.line);
  }

  XML_Parser parser_;
  const LoadOptions& options_;
  RawMap& map_;
  Diagnostics& diagnostics_;
  StringStore& strings_;
  // From the root to the innermost element, skipped ones included.
  std::vector<Open> open_;
  std::string value_;              // the text of the value element open now
  std::vector<EnumValue> values_;  // those of the enumeratedValues open now
  std::string scratch_;
  bool sawDevice_ = false;
  Failure failure_;
};

// An expat parser that frees itself.
class Parser {
 public:
  // May end up null when memory runs out, so callers check get() first.
  Parser() : parser_{XML_ParserCreate(nullptr)} {}
  // Not copied or moved: two owners would free the same parser twice.
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  Parser(Parser&&) = delete;
  Parser& operator=(Parser&&) = delete;
  ~Parser() { XML_ParserFree(parser_); }
  [[nodiscard]] XML_Parser get() const noexcept { return parser_; }

 private:
  XML_Parser parser_;
};

Failure failure(XML_Parser parser, const Reader& reader) {
  // The reader's own failure comes first: when it stopped the parser, expat's error only says that
  // parsing was aborted.
  if (reader.failure()) return reader.failure();
  return {static_cast<std::uint32_t>(XML_GetCurrentLineNumber(parser)),
          cat("malformed XML: ", XML_ErrorString(XML_GetErrorCode(parser)))};
}

Failure finished(const Reader& reader) {
  if (reader.failure()) return reader.failure();
  if (!reader.sawDevice()) return {1, "not an SVD file: the root element must be <device>"};
  // An empty message is success.
  return {};
}

}  // namespace

// Reads from the descriptor's current position to its end and leaves it open for the caller. After
// a failure the map may be partly filled.
Failure readFile(int fd, const LoadOptions& options, RawMap& map, Diagnostics& diagnostics,
                 StringStore& strings) {
  const Parser parser;
  if (parser.get() == nullptr) return {0, "out of memory"};
  const Reader reader(parser.get(), options, map, diagnostics, strings);
  // A token longer than a piece (a long text or attribute) is scanned
  // again with each piece that comes before it ends: the piece doubles
  // while one is open, so that the scans add up to a few times its size.
  constexpr int kPiece = 1 << 16;
  // 64 MiB; even twice that fits an int, so the doubling below can't overflow.
  constexpr int kLargestPiece = 1 << 26;
  int piece = kPiece;
  std::int64_t fed = 0;
  for (;;) {
    // Room in expat's own buffer, so the bytes read need no further copy.
    void* buffer = XML_GetBuffer(parser.get(), piece);
    if (buffer == nullptr) return failure(parser.get(), reader);
    ssize_t got = 0;
    do {
      // A signal may interrupt the read before any byte arrives; that is not an error, so it is
      // tried again.
      got = ::read(fd, buffer, static_cast<std::size_t>(piece));
    } while (got < 0 && errno == EINTR);
    if (got < 0) return {0, cat("read error: ", std::strerror(errno))};
    // The end of the file is passed on as an empty last piece, which is what makes expat report
    // elements left open.
    if (XML_ParseBuffer(parser.get(), static_cast<int>(got), got == 0 ? XML_TRUE : XML_FALSE) !=
        XML_STATUS_OK) {
      return failure(parser.get(), reader);
    }
    if (got == 0) return finished(reader);
    fed += got;
    // The byte index is where expat's latest event starts, so the difference is what has been fed
    // since then. With 131072 bytes fed, the event at 20000 and a piece of 65536, 111072 bytes are
    // pending and the next piece is 131072. Once the long token ends, the piece goes back to its
    // first size.
    const bool open = fed - XML_GetCurrentByteIndex(parser.get()) > piece;
    piece = open ? std::min(2 * piece, kLargestPiece) : kPiece;
  }
}

Failure readText(std::string_view xml, const LoadOptions& options, RawMap& map,
                 Diagnostics& diagnostics, StringStore& strings) {
  const Parser parser;
  if (parser.get() == nullptr) return {0, "out of memory"};
  const Reader reader(parser.get(), options, map, diagnostics, strings);
  constexpr std::size_t kPiece = std::size_t{1} << 30;  // XML_Parse takes an int length
  // The body runs once even for an empty text, so that expat gets its final call and reports that
  // there is no element.
  do {
    const std::string_view piece = xml.substr(0, kPiece);
    xml.remove_prefix(piece.size());
    // Marked final only when nothing is left after this piece; the prefix is removed before the
    // call for that reason.
    if (XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()),
                  xml.empty() ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
      return failure(parser.get(), reader);
    }
  } while (!xml.empty());
  return finished(reader);
}

}  // namespace regmap::svd
