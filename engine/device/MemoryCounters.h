#pragma once
// MemoryCounters: how much memory the process uses, for the debug overlay and benchmarks.
//
// Resident and peak sizes come from /proc/self; the texture counter is kept by the modules that
// allocate pixels, which add a texture's bytes when they allocate it and subtract them when they
// free it. All of it is safe to call from any thread.

#include <atomic>

namespace engine {

class MemoryCounters {
 public:
  // The process's resident set now, in bytes; 0 when /proc cannot be read.
  static long long ResidentBytes();
  // The largest resident set so far (VmHWM), in bytes; 0 when /proc cannot be read.
  static long long PeakResidentBytes();
  // Bytes handed out by the C library's heap allocator and not yet freed (its own figures, so a
  // replaced allocator, as under AddressSanitizer, is not seen).
  static long long HeapInUseBytes();

  static void AddTextureBytes(long long delta) {
    textureBytes_.fetch_add(delta, std::memory_order_relaxed);
  }
  static long long TextureBytes() { return textureBytes_.load(std::memory_order_relaxed); }

 private:
  static inline std::atomic<long long> textureBytes_{0};
};

}  // namespace engine
