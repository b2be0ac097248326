// --svg: one register drawn as an SVG document (see regmap/diagram.hpp),
// of the configuration register or of a register of a map.
#pragma once

#include <cstdint>
#include <string>

#include "operands.hpp"
#include "regmap/device.hpp"

namespace regview {

// The configuration register as a register of a map: its path, size and
// fields, no address.
const regmap::Register& configAsMapRegister() noexcept;

// The drawing of the configuration register holding `reg`.
std::string configDiagram(Reg reg);

}  // namespace regview
