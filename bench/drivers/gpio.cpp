// A GPIO pin chosen at run time: made an output with a pull, and toggled.
#include <cstdint>

#include "board.hpp"

namespace gpio = BOARD::GPIO_Type;

extern "C" void gpio_output(unsigned pin, unsigned pull) {
  using F = gpio::PIN_CNF::Field;
  BOARD::GPIO->PIN_CNF(pin).write(gpio::PIN_CNF::Register{}
                                      .with<F::DIR, gpio::PIN_CNF::DIR::Output>()
                                      .with<F::INPUT, gpio::PIN_CNF::INPUT::Disconnect>()
                                      .with<F::PULL>(pull));
}

extern "C" void gpio_toggle(unsigned pin) {
  const std::uint32_t bit = 1U << pin;
  if ((BOARD::GPIO->OUT().read().word() & bit) != 0) {
    BOARD::GPIO->OUTCLR().write(gpio::OUTCLR::Register{bit});
  } else {
    BOARD::GPIO->OUTSET().write(gpio::OUTSET::Register{bit});
  }
}
