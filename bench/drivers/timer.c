/* A timer started, and its overflow flag, which a written 1 clears, taken. */
#include "board.h"

void timer_start(uint32_t ticks, unsigned prescale) {
  TIMER0->LOAD = ticks;
  TIMER0->CTRL = TIMER_CTRL_EN_Msk | TIMER_CTRL_MODE_Periodic |
                 ((prescale << TIMER_CTRL_PRESCALE_Pos) & TIMER_CTRL_PRESCALE_Msk) |
                 TIMER_CTRL_OVFIE_Msk;
}

int timer_expired(void) {
  if (!(TIMER0->INTFLAG & TIMER_INTFLAG_OVF_Msk)) return 0;
  TIMER0->INTFLAG = TIMER_INTFLAG_OVF_Msk;
  return 1;
}
