// A field modify through the register library, for costs.sh to count: the
// configuration register's ClockDivider (bits 20 to 22) set to a run-time
// value, one load and one store, at a constant address and over a pointer.
#include <cstdint>

#include "register/config_register.hpp"
#include "register/register_at.hpp"

namespace {

using cfgreg::config;
using cfgreg::ConfigRegister;

constexpr auto withDivider(std::uint32_t divider) {
  return [divider](ConfigRegister reg) { return reg.with(config::ClockDivider, divider); };
}

}  // namespace

extern "C" void library_at(std::uint32_t divider) {
  cfgreg::RegisterAt<ConfigRegister, 0x40000000> reg;
  reg.modify(withDivider(divider));
}

extern "C" void library_pointer(volatile std::uint32_t* word, std::uint32_t divider) {
  cfgreg::RegisterRef<ConfigRegister> reg{word};
  reg.modify(withDivider(divider));
}
