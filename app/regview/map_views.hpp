// The views of a register of a map, for regview's operands, --fields and
// --diff: the word, its bytes, and its fields in the report's order (the
// most significant first). A field's value may be given by the name of one
// of its enumerated values for writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "operands.hpp"
#include "regmap/report.hpp"

namespace regview {

// A named value of a field of `width` bits in the radix the report shows
// the field in, or, where some of its bits may be anything, as SVD writes
// it: #, then each bit 0, 1 or x.
std::string valuePattern(const regmap::EnumValue& v, unsigned width);

class MapViews {
 public:
  using Value = std::uint64_t;  // the word

  // `fieldsCommand` is the command that lists the register's fields; both
  // must outlast the views.
  MapViews(const regmap::RegisterReport& report, std::string_view fieldsCommand) noexcept
      : report_{&report}, fieldsCommand_{fieldsCommand} {}

  [[nodiscard]] Value initial() const noexcept { return reg().resetValue; }
  [[nodiscard]] std::size_t count() const noexcept {
    return 1 + byteCount() + report_->fields().size();
  }
  [[nodiscard]] Target at(std::size_t i) const noexcept;
  [[nodiscard]] std::string_view name(Target t) const noexcept;
  [[nodiscard]] unsigned bits(Target t) const noexcept;
  [[nodiscard]] unsigned lsb(Target t) const noexcept;
  [[nodiscard]] unsigned byteCount() const noexcept { return reg().size / 8; }
  [[nodiscard]] std::optional<Target> byName(std::string_view name) const noexcept;
  [[nodiscard]] static Value fromWord(std::uint64_t word) noexcept { return word; }
  [[nodiscard]] Value written(Value v, Target t, std::uint64_t x) const noexcept;
  [[nodiscard]] std::uint64_t read(Value v, Target t) const noexcept;
  [[nodiscard]] bool hex(Target t) const noexcept;
  [[nodiscard]] std::string note(Target t) const;
  // The same facts as JSON members, each after ", ".
  [[nodiscard]] std::string jsonNote(Target t) const;
  // A field's description as the file gives it, or empty.
  [[nodiscard]] std::string_view description(Target t) const noexcept;
  // The name of the value that view `t` holds in `v`, as the report shows it.
  [[nodiscard]] std::string_view shownValueName(Target t, Value v) const noexcept;
  [[nodiscard]] static constexpr std::uint64_t wordOf(Value v) noexcept { return v; }
  [[nodiscard]] std::string_view fieldsCommand() const noexcept { return fieldsCommand_; }

  // The names of a field's values for writing, in the file's order.
  [[nodiscard]] std::size_t valueNameCount(Target t) const noexcept;
  [[nodiscard]] std::string_view valueName(Target t, std::size_t i) const noexcept;
  [[nodiscard]] std::uint64_t valueOfName(Target t, std::size_t i) const noexcept;

 private:
  [[nodiscard]] const regmap::Register& reg() const noexcept { return report_->reg(); }
  [[nodiscard]] const regmap::Field& field(Target t) const noexcept {
    return *report_->fields()[t.index];
  }
  // The values a field's writes may name; nullptr if none.
  [[nodiscard]] const regmap::EnumSet* writeValues(Target t) const noexcept;

  const regmap::RegisterReport* report_;
  std::string_view fieldsCommand_;
};

}  // namespace regview
