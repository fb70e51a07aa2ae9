// A library with a block of thread-local data: once the library is loaded
// with dlopen, glibc allocates the block on the heap for each thread that
// touches it, through __tls_get_addr.
namespace {
struct Block {
  void* held;
  char rest[16];
};
thread_local Block block;
}  // namespace

extern "C" void* ThreadLocalBlock() {
  return &block;
}

// `pointer` is kept in the calling thread's block, and nowhere else.
extern "C" void HoldInThreadLocalBlock(void* pointer) {
  block.held = pointer;
}
