/* A DMA channel chosen at run time, of an array of clusters: a transfer started. */
#include "board.h"

void dma_start(unsigned channel, uint32_t from, uint32_t to, uint32_t count) {
  DMA_CH_TypeDef* ch = &DMA->CH[channel];
  ch->SRC = from;
  ch->DST = to;
  ch->COUNT = count;
  ch->CTRL = DMA_CTRL_EN_Msk | (2u << DMA_CTRL_SIZE_Pos);
}
