/* A UART's driver: set up, send a byte, take one if there is one. */
#include "board.h"

void uart_init(uint32_t divider, unsigned parity) {
  UART0->BAUD = divider & UART_BAUD_DIV_Msk;
  UART0->CTRL = (UART0->CTRL & ~(UART_CTRL_PARITY_Msk | UART_CTRL_STOP_Msk)) | UART_CTRL_EN_Msk |
                UART_CTRL_TXEN_Msk | UART_CTRL_RXEN_Msk |
                ((parity << UART_CTRL_PARITY_Pos) & UART_CTRL_PARITY_Msk);
}

void uart_putc(char byte) {
  while (UART0->STATUS & UART_STATUS_TXFULL_Msk) {
  }
  UART0->DATA = (uint8_t)byte;
}

int uart_getc(void) {
  if (UART0->STATUS & UART_STATUS_RXEMPTY_Msk) return -1;
  return (int)(UART0->DATA & UART_DATA_DATA_Msk);
}
