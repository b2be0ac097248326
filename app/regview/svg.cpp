/*
 * Describes the configuration register, at compile time, as a regmap::Register filled from the
 * rows of Reg, so that the drawing code for map registers serves it too.
 */
#include "svg.hpp"

#include <array>

#include "regmap/diagram.hpp"

namespace regview {

namespace {

constexpr std::size_t kConfigFieldCount = Reg::rows.size();

// Must stand before kConfig, whose initializer reads it.
constexpr auto kConfigFields = [] {
  std::array<regmap::Field, kConfigFieldCount> fields{};
  for (std::size_t i = 0; i != kConfigFieldCount; ++i) {
    fields[i].name = Reg::rows[i].name;
    fields[i].lsb = Reg::rows[i].lsb;
    fields[i].width = Reg::rows[i].width;
  }
  return fields;
}();

constexpr regmap::Register kConfig = [] {
  regmap::Register reg;
  reg.path = Reg::registerName;
  reg.name = Reg::registerName;
  reg.size = Reg::storageBits;
  reg.fields = kConfigFields;
  return reg;
}();

}  // namespace

const regmap::Register& configAsMapRegister() noexcept { return kConfig; }

std::string configDiagram(Reg reg) {
  std::string out;
  // The address is turned off because kConfig is given none above.
  regmap::appendDiagram(out, regmap::RegisterReport(kConfig, regmap::RegisterReport::Use::Names),
                        reg.word(), {.address = false});
  return out;
}

}  // namespace regview
