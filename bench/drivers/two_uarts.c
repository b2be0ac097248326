/* One driver written once, for both UARTs: each set up, and a byte sent on one. */
#include "board.h"

void uart_enable(UART_TypeDef* uart, uint32_t divider) {
  uart->BAUD = divider & UART_BAUD_DIV_Msk;
  uart->CTRL |= UART_CTRL_EN_Msk | UART_CTRL_TXEN_Msk;
}

void uart_send(UART_TypeDef* uart, char byte) {
  while (uart->STATUS & UART_STATUS_TXFULL_Msk) {
  }
  uart->DATA = (uint8_t)byte;
}

void uarts_start(void) {
  uart_enable(UART0, 217);
  uart_enable(UART1, 434);
  uart_send(UART1, '>');
}
