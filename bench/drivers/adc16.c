/* A converter whose registers are 16 bits: a conversion started, its result read. */
#include "board.h"

void adc_start(unsigned channel, unsigned gain) {
  ADC->CFG =
      (uint16_t)(ADC_CFG_RES_Bits12 | ((gain << ADC_CFG_GAIN_Pos) & ADC_CFG_GAIN_Msk) |
                 ((channel << ADC_CFG_CHANNEL_Pos) & ADC_CFG_CHANNEL_Msk) | ADC_CFG_START_Msk);
}

int adc_result(void) {
  const uint16_t result = ADC->RESULT;
  if (!(result & ADC_RESULT_READY_Msk)) return -1;
  return result & ADC_RESULT_VALUE_Msk;
}
