// A converter whose registers are 16 bits: a conversion started, its result read.
#include "board.hpp"

namespace adc = BOARD::ADC_Type;

extern "C" void adc_start(unsigned channel, unsigned gain) {
  using F = adc::CFG::Field;
  // One store carries the settings and START together, with no read of CFG before it; bits no
  // field here names go out as 0.
  BOARD::ADC->CFG().write(adc::CFG::Register{}
                              .with<F::RES, adc::CFG::RES::Bits12>()
                              .with<F::GAIN>(gain)
                              .with<F::CHANNEL>(channel)
                              .with<F::START, 1>());
}

extern "C" int adc_result() {
  using F = adc::RESULT::Field;
  // Read once, so that the flag and the value come from the same conversion.
  const adc::RESULT::Register result = BOARD::ADC->RESULT().read();
  if (result.get<F::READY>() == 0) return -1;
  return result.get<F::VALUE>();
}
