#include "platform/pc/heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int kFreshMemoryPattern = 0xCD;
}

Heap::~Heap() {
  for (auto& [block, bytes] : blocks_)
    std::free(block);
}

void* Heap::Obtain(size_t bytes) {
  if (in_use_ > limit_ || bytes > limit_ - in_use_) return nullptr;
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) return nullptr;
  // Fresh heap memory holds whatever was there before; a fixed pattern makes a
  // block that someone forgot to clear show up in every run.
  std::memset(block, kFreshMemoryPattern, bytes);
  blocks_[block] = bytes;
  in_use_ += bytes;
  return block;
}

void Heap::Release(void* block, size_t bytes) {
  auto found = blocks_.find(block);
  if (found == blocks_.end() || found->second != bytes) {
    std::fputs("internal error: memory released that was not obtained in that size\n", stderr);
    std::abort();
  }
  std::free(block);
  in_use_ -= bytes;
  blocks_.erase(found);
}
