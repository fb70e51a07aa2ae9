/*
 * Forwards each file operation to the machine active at the time of the call and returns its code
 * unchanged. Nothing is checked or remembered here, handles included.
 */
#include "platform/files.h"

#include "platform/machine.h"

int OpenFile(std::string_view path, int* handle) {
  return ActiveMachine().OpenFile(path, handle);
}

int FileSize(int handle, uint32_t* size) {
  return ActiveMachine().FileSize(handle, size);
}

int SeekFile(int handle, uint32_t position) {
  return ActiveMachine().SeekFile(handle, position);
}

int ReadBytes(int handle, void* buffer, uint32_t count, uint32_t* read) {
  return ActiveMachine().ReadBytes(handle, buffer, count, read);
}

int CloseFile(int handle) {
  return ActiveMachine().CloseFile(handle);
}
