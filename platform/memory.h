// Heap memory.
#pragma once

#include <cstddef>

inline constexpr int kHeapExhausted = 203;

// A block of `bytes` bytes, or nullptr when the heap cannot give it; the
// caller ends the program with error 203 then.
void* ObtainMemory(size_t bytes);
// Gives back a block with the size it was obtained with.
void ReleaseMemory(void* block, size_t bytes);
