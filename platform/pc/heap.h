// The heap behind the machine's memory service: every block it gives is
// tracked, so a run that ends early leaves nothing behind, and a limit on the
// bytes in use stands in for a PC's small heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

class Heap {
 public:
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  ~Heap();  // frees whatever a run left

  void SetLimit(size_t bytes) { limit_ = bytes; }
  // nullptr when the block would take the bytes in use past the limit.
  void* Obtain(size_t bytes);
  // A block the heap did not give, or a size it was not given with, is a
  // fault of the program: it stops with a message.
  void Release(void* block, size_t bytes);
  size_t BytesInUse() const { return in_use_; }

 private:
  size_t limit_ = SIZE_MAX;
  size_t in_use_ = 0;
  std::unordered_map<void*, size_t> blocks_;
};
