// Pictures let go on the frame loop once a drawing side holds them leave holes in the heap of the
// thread that decoded them: the frame's return hands those pages back once enough was noted.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/HeapUse.h"
#include "engine/device/MemoryCounters.h"

namespace {

using engine::MemoryCounters;

TEST(HeapUse, PiecesFreedInAThreadsHeapGoBackOncePastTheMarkNotBefore) {
#ifdef BOSSDASH_SANITIZED
  GTEST_SKIP() << "AddressSanitizer replaces the C library's allocator";
#endif
  engine::KeepLargeBlocksMapped();
  engine::ReturnFreedMemory();
  // 16 MiB in pieces below the size that gets a mapping of its own, made on another thread (as
  // decoding threads make a sheet's frames).
  constexpr std::size_t kPiece = 64 << 10;
  constexpr std::size_t kPieces = 256;
  std::vector<char*> pieces(kPieces);
  std::thread([&pieces] {
    for (char*& piece : pieces) {
      piece = static_cast<char*>(std::malloc(kPiece));
      std::memset(piece, 1, kPiece);
    }
  }).join();
  // Every other piece goes, so the holes cannot join the free end of that heap.
  const long long before = MemoryCounters::ResidentBytes();
  for (std::size_t i = 0; i < kPieces; i += 2) {
    std::free(pieces[i]);
    engine::NoteFreedInHeap(kPiece);
  }
  engine::ReturnFreedMemoryPast(16 << 20);
  const long long held = MemoryCounters::ResidentBytes();
  EXPECT_GT(held, before - (2 << 20)) << "8 MiB noted is short of the mark: nothing goes back";
  engine::ReturnFreedMemoryPast(4 << 20);
  EXPECT_LT(MemoryCounters::ResidentBytes(), held - (4 << 20)) << "the holes go back";
  for (std::size_t i = 1; i < kPieces; i += 2) {
    EXPECT_EQ(pieces[i][kPiece - 1], 1) << "the pieces kept keep their bytes";
    std::free(pieces[i]);
  }
}

}  // namespace
