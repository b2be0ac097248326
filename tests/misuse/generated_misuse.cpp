// Code a driver must not be able to write with a generated header: a value
// of one field written to another, a register used against its access, an
// array's index past its end. Each case is compiled on its own, selected by
// defining its name, and must fail with the expected message; with none
// defined the file is the control and must build.
#include <cstddef>

#include "board.hpp"

namespace ctrl = BOARD::UART0_Type::CTRL;
namespace pin = BOARD::GPIO_Type::PIN_CNF;

void misuse(std::size_t n) {
#if defined(VALUE_OF_ANOTHER_FIELD)  // STOP's value written to PARITY
  BOARD::UART0->CTRL().write(ctrl::Register{}.with<ctrl::Field::PARITY>(ctrl::STOP::Two));
#elif defined(CONSTANT_OF_ANOTHER_FIELD)  // the same as a constant
  BOARD::UART0->CTRL().write(ctrl::Register{}.with<ctrl::Field::PARITY, ctrl::STOP::Two>());
#elif defined(PULL_SET_TO_A_DIRECTION)    // DIR's value written to PULL
  BOARD::GPIO->PIN_CNF(n).write(pin::Register::reset().with<pin::Field::PULL, pin::DIR::Output>());
#elif defined(WRITE_OF_READ_ONLY)
  BOARD::UART0->STATUS().write({});
#elif defined(READ_OF_WRITE_ONLY)
  (void)BOARD::GPIO->OUTSET().read();
#elif defined(INDEX_PAST_THE_END)           // PIN_CNF has 32 elements
  BOARD::GPIO->PIN_CNF<32>().write({});
#elif defined(CONSTANT_INDEX_PAST_THE_END)  // the same, to the run-time form, with optimisation
  (void)n;
  BOARD::GPIO->PIN_CNF(32).write({});
#else
  BOARD::UART0->CTRL().write(ctrl::Register{}
                                 .with<ctrl::Field::PARITY>(ctrl::PARITY::Even)
                                 .with<ctrl::Field::STOP, ctrl::STOP::Two>()
                                 .with<ctrl::Field::EN>(1U));
  BOARD::GPIO->PIN_CNF(n).write(pin::Register::reset().with<pin::Field::DIR, pin::DIR::Output>());
  BOARD::GPIO->PIN_CNF<31>().write({});
  (void)BOARD::UART0->STATUS().read();
  BOARD::GPIO->OUTSET().write({});
#endif
}
