#include "engine/core/HeapUse.h"

// Any C library header says which library it is (__GLIBC__).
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
  malloc_trim(0);
#endif
}

}  // namespace engine
