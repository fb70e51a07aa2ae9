/*
 * Forwards each adapter operation to the machine active at the call. No state is kept here, so the
 * mode, memory and palette are whatever that machine holds.
 */
#include "platform/video.h"

void AdapterSetMode(uint8_t mode) {
  ActiveMachine().SetVideoMode(mode);
}

uint8_t* AdapterVideoMemory() {
  return ActiveMachine().VideoMemory();
}

void AdapterWriteDac(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  ActiveMachine().WriteDac(index, red, green, blue);
}

DacColour AdapterReadDac(uint8_t index) {
  return ActiveMachine().ReadDac(index);
}

void AdapterCopyCost(uint32_t bytes) {
  ActiveMachine().AdapterCopyCost(bytes);
}

const uint8_t* AdapterFontTable() {
  return ActiveMachine().FontTable();
}
