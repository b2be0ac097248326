/* The same field modify as field_modify.cpp in plain C, for costs.sh to
 * count: by hand with a mask and a shift, and with the C bit-field idiom,
 * the moonshot. The bit-field's place in the word is the compiler's choice
 * (GCC on Arm puts the first member at bit 0), which is why the library
 * never relies on one; here it is only the form being measured. */
#include <stdint.h>

#define REGISTER_ADDRESS 0x40000000U
#define DIVIDER_MASK 0x00700000U
#define DIVIDER_SHIFT 20U

void hand_at(uint32_t divider) {
  volatile uint32_t* word = (volatile uint32_t*)REGISTER_ADDRESS;
  *word = (*word & ~DIVIDER_MASK) | ((divider << DIVIDER_SHIFT) & DIVIDER_MASK);
}

void hand_pointer(volatile uint32_t* word, uint32_t divider) {
  *word = (*word & ~DIVIDER_MASK) | ((divider << DIVIDER_SHIFT) & DIVIDER_MASK);
}

struct config_bits {
  unsigned reserved : 16;
  unsigned flags : 4;
  unsigned clock_divider : 3;
  unsigned rest : 9;
};

void bitfield_at(uint32_t divider) {
  ((volatile struct config_bits*)REGISTER_ADDRESS)->clock_divider = divider & 7U;
}

void bitfield_pointer(volatile struct config_bits* word, uint32_t divider) {
  word->clock_divider = divider & 7U;
}
