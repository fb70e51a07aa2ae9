// Loaded into a program with LD_PRELOAD, before its main: loads the library
// DEMO_THREAD_LOCAL_LIBRARY names (thread_local_block.cpp) and places the
// main thread's block of its thread-local data 16 bytes past a page
// boundary, where the leak checker's hook on __tls_get_addr takes it for a
// block of a glibc before 2.25 and reads the words before it
// (platform/host/leak_checker_options.cpp). The block holds the only pointer
// to a heap block of kHeldBytes; with DEMO_LEAK_ONE set, a heap block of
// kLeakedBytes is lost. Says on standard error where the block is.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr uintptr_t kPageBytes = 4096;
constexpr uintptr_t kOldGlibcHeader = 16;  // where the hook looks for one
// The thread-local block's size: its heap blocks come from the same size class.
constexpr size_t kBlockBytes = 24;
constexpr int kMostSteps = 1 << 16;
constexpr size_t kHeldBytes = 1000;
constexpr size_t kLeakedBytes = 777;

// The heap blocks taken to steer the next one; kept, so they are no leak
// (volatile: the compiler would leave out blocks never read).
void* volatile steps[kMostSteps];

__attribute__((constructor)) void PlaceTheBlock() {
  const char* path = std::getenv("DEMO_THREAD_LOCAL_LIBRARY");
  void* library = path ? dlopen(path, RTLD_NOW) : nullptr;
  if (library == nullptr) {
    std::fprintf(stderr, "the thread-local library could not be loaded\n");
    return;
  }
  auto block_of = reinterpret_cast<void* (*)()>(dlsym(library, "ThreadLocalBlock"));
  auto hold = reinterpret_cast<void (*)(void*)>(dlsym(library, "HoldInThreadLocalBlock"));
  // Heap blocks of the size class come one after another: taken until the
  // next one, a stride on from the last, begins where the hook is wrong.
  uintptr_t last = 0;
  for (int i = 0; i < kMostSteps; ++i) {
    steps[i] = std::malloc(kBlockBytes);
    const auto at = reinterpret_cast<uintptr_t>(steps[i]);
    if (last != 0 && (at + (at - last)) % kPageBytes == kOldGlibcHeader) break;
    last = at;
  }
  const auto block = reinterpret_cast<uintptr_t>(block_of());
  std::fprintf(stderr, "the thread-local block is %u bytes past a page\n",
               static_cast<unsigned>(block % kPageBytes));
  hold(std::malloc(kHeldBytes));
  if (std::getenv("DEMO_LEAK_ONE") != nullptr) {
    // Its only pointer is in a heap block given back.
    void* volatile* box = static_cast<void* volatile*>(std::malloc(sizeof(void*)));
    *box = std::malloc(kLeakedBytes);
    std::free(const_cast<void**>(box));
  }
}
}  // namespace
