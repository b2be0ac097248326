/* A GPIO pin chosen at run time: made an output with a pull, and toggled. */
#include "board.h"

void gpio_output(unsigned pin, unsigned pull) {
  GPIO->PIN_CNF[pin] = GPIO_PIN_CNF_DIR_Output | GPIO_PIN_CNF_INPUT_Disconnect |
                       ((pull << GPIO_PIN_CNF_PULL_Pos) & GPIO_PIN_CNF_PULL_Msk);
}

void gpio_toggle(unsigned pin) {
  const uint32_t bit = 1u << pin;
  if (GPIO->OUT & bit) {
    GPIO->OUTCLR = bit;
  } else {
    GPIO->OUTSET = bit;
  }
}
