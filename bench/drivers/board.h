/* tests/svd/board.svd's registers written by hand, as a C driver has them:
 * a struct of registers per peripheral type, each instance a pointer to it,
 * and each field's position and mask. */
#ifndef BOARD_H
#define BOARD_H

#include <stdint.h>

/* Member order is the register map: each 32-bit member sits 4 bytes after the last, so STATUS is
   at offset 8 and DATA at 12. */
typedef struct {
  volatile uint32_t CTRL;
  volatile uint32_t BAUD;
  /* const turns a store into a compile error; volatile still makes every read reach the device. */
  volatile const uint32_t STATUS;
  volatile uint32_t DATA;
} UART_TypeDef;
#define UART0 ((UART_TypeDef*)0x40002000u)
#define UART1 ((UART_TypeDef*)0x40003000u)
#define UART_CTRL_EN_Msk (1u << 0)
#define UART_CTRL_TXEN_Msk (1u << 1)
#define UART_CTRL_RXEN_Msk (1u << 2)
#define UART_CTRL_PARITY_Pos 3u
#define UART_CTRL_PARITY_Msk (3u << UART_CTRL_PARITY_Pos)
#define UART_CTRL_STOP_Msk (1u << 5)
#define UART_BAUD_DIV_Msk 0x000FFFFFu
#define UART_STATUS_TXFULL_Msk (1u << 0)
#define UART_STATUS_RXEMPTY_Msk (1u << 1)
#define UART_DATA_DATA_Msk 0xFFu

typedef struct {
  /* 321 words of 4 bytes put OUT at offset 0x504. */
  uint32_t reserved0[321];
  volatile uint32_t OUT;
  volatile uint32_t OUTSET;
  volatile uint32_t OUTCLR;
  volatile const uint32_t IN;
  /* IN ends at 0x514, and 123 words more bring PIN_CNF to 0x700. */
  uint32_t reserved1[123];
  volatile uint32_t PIN_CNF[32];
} GPIO_TypeDef;
#define GPIO ((GPIO_TypeDef*)0x50000000u)
#define GPIO_PIN_CNF_DIR_Output 1u
#define GPIO_PIN_CNF_INPUT_Disconnect (1u << 1)
#define GPIO_PIN_CNF_PULL_Pos 2u
#define GPIO_PIN_CNF_PULL_Msk (3u << GPIO_PIN_CNF_PULL_Pos)

typedef struct {
  volatile uint32_t CTRL;
  volatile uint32_t LOAD;
  volatile uint32_t INTFLAG;
} TIMER_TypeDef;
#define TIMER0 ((TIMER_TypeDef*)0x40008000u)
#define TIMER_CTRL_EN_Msk (1u << 0)
#define TIMER_CTRL_MODE_Periodic (1u << 1)
#define TIMER_CTRL_PRESCALE_Pos 4u
#define TIMER_CTRL_PRESCALE_Msk (0xFu << TIMER_CTRL_PRESCALE_Pos)
#define TIMER_CTRL_OVFIE_Msk (1u << 8)
#define TIMER_INTFLAG_OVF_Msk (1u << 0)

/* 16-bit members, so accesses are 16 bits wide and RESULT is at offset 2. */
typedef struct {
  volatile uint16_t CFG;
  volatile const uint16_t RESULT;
} ADC_TypeDef;
#define ADC ((ADC_TypeDef*)0x40010000u)
#define ADC_CFG_RES_Bits12 2u
#define ADC_CFG_GAIN_Pos 2u
/* Masks are already in place, so a value is shifted first and masked after: gain 9 gives 36 & 28 =
   4, which is gain 1. */
#define ADC_CFG_GAIN_Msk (7u << ADC_CFG_GAIN_Pos)
#define ADC_CFG_CHANNEL_Pos 8u
#define ADC_CFG_CHANNEL_Msk (0xFu << ADC_CFG_CHANNEL_Pos)
#define ADC_CFG_START_Msk (1u << 15)
#define ADC_RESULT_VALUE_Msk 0x0FFFu
#define ADC_RESULT_READY_Msk (1u << 15)

typedef struct {
  volatile const uint64_t COUNT;
  volatile uint64_t CMP;
} RTC_TypeDef;
#define RTC ((RTC_TypeDef*)0x40020000u)
#define RTC_CMP_VALUE_Msk 0x0000FFFFFFFFFFFFull
/* The ull matters: a 32-bit 1u cannot be shifted by 63. */
#define RTC_CMP_EN_Msk (1ull << 63)

typedef struct {
  volatile uint32_t CTRL;
  volatile uint32_t SRC;
  volatile uint32_t DST;
  volatile uint32_t COUNT;
  /* Pads a channel from 16 bytes to 32, the stride of CH[]. */
  uint32_t reserved[4];
} DMA_CH_TypeDef;
typedef struct {
  /* 64 words put CH[0] at 0x100, and so CH[2] at 0x140. */
  uint32_t reserved[64];
  DMA_CH_TypeDef CH[4];
} DMA_TypeDef;
#define DMA ((DMA_TypeDef*)0x40030000u)
#define DMA_CTRL_EN_Msk (1u << 0)
#define DMA_CTRL_SIZE_Pos 1u
#define DMA_CTRL_SIZE_Msk (3u << DMA_CTRL_SIZE_Pos)

#endif
