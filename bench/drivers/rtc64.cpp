// A counter whose registers are 64 bits: an alarm set, the count read.
#include <cstdint>

#include "board.hpp"

namespace rtc = BOARD::RTC_Type;

extern "C" void rtc_alarm(std::uint64_t at) {
  using F = rtc::CMP::Field;
  BOARD::RTC->CMP().write(rtc::CMP::Register{}.with<F::VALUE>(at).with<F::EN, 1>());
}

extern "C" std::uint64_t rtc_now() { return BOARD::RTC->COUNT().read().word(); }
