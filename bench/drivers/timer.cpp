// A timer started, and its overflow flag, which a written 1 clears, taken.
#include <cstdint>

#include "board.hpp"

namespace timer = BOARD::TIMER0_Type;

extern "C" void timer_start(std::uint32_t ticks, unsigned prescale) {
  using F = timer::CTRL::Field;
  BOARD::TIMER0->LOAD().write(timer::LOAD::Register{ticks});
  BOARD::TIMER0->CTRL().write(timer::CTRL::Register{}
                                  .with<F::EN, 1>()
                                  .with<F::MODE, timer::CTRL::MODE::Periodic>()
                                  .with<F::PRESCALE>(prescale)
                                  .with<F::OVFIE, 1>());
}

extern "C" int timer_expired() {
  using F = timer::INTFLAG::Field;
  if (BOARD::TIMER0->INTFLAG().read().get<F::OVF>() == 0) return 0;
  // A written 1 clears the flag; the other flag is written 0, left alone.
  BOARD::TIMER0->INTFLAG().write(timer::INTFLAG::Register{}.with<F::OVF, 1>());
  return 1;
}
