/* A counter whose registers are 64 bits: an alarm set, the count read. */
#include "board.h"

void rtc_alarm(uint64_t at) { RTC->CMP = (at & RTC_CMP_VALUE_Msk) | RTC_CMP_EN_Msk; }

uint64_t rtc_now(void) { return RTC->COUNT; }
