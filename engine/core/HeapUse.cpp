#include "engine/core/HeapUse.h"

// Any C library header says which library it is (__GLIBC__).
#include <atomic>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

#ifdef __GLIBC__
namespace {

// Blocks from this size up get their own mapping. Below it lie the scenes' many small objects,
// for which a mapping each would cost more than it saves.
constexpr int MAPPED_FROM_BYTES = 128 * 1024;

std::atomic<std::size_t> freedInHeap{0};

}  // namespace
#endif

void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
  // A fixed value also turns off glibc's raising of the threshold.
  mallopt(M_MMAP_THRESHOLD, MAPPED_FROM_BYTES);
  mallopt(M_TRIM_THRESHOLD, MAPPED_FROM_BYTES);
#endif
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
  freedInHeap.store(0, std::memory_order_relaxed);
  malloc_trim(0);
#endif
}

void NoteFreedInHeap(std::size_t bytes) {
#ifdef __GLIBC__
  if (bytes < static_cast<std::size_t>(MAPPED_FROM_BYTES))
    freedInHeap.fetch_add(bytes, std::memory_order_relaxed);
#else
  static_cast<void>(bytes);
#endif
}

void ReturnFreedMemoryPast(std::size_t bytes) {
#ifdef __GLIBC__
  if (freedInHeap.load(std::memory_order_relaxed) > bytes)
    ReturnFreedMemory();
#else
  static_cast<void>(bytes);
#endif
}

}  // namespace engine
