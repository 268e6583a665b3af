#pragma once
// AtomicShared<T>: a shared_ptr that threads read and replace whole, as
// std::atomic<std::shared_ptr<T>> (load, compare_exchange_weak). The web build's libc++ lacks that
// specialisation, so there it is the older free functions over a plain shared_ptr
// (std::atomic_load and std::atomic_compare_exchange_weak), which give the same guarantee.

#include <atomic>
#include <memory>

namespace engine {

#ifdef __cpp_lib_atomic_shared_ptr
template <typename T>
using AtomicShared = std::atomic<std::shared_ptr<T>>;
#else
template <typename T>
class AtomicShared {
 public:
  AtomicShared(std::shared_ptr<T> value) : value_(std::move(value)) {}
  AtomicShared(const AtomicShared&) = delete;
  AtomicShared& operator=(const AtomicShared&) = delete;

  std::shared_ptr<T> load() const { return std::atomic_load(&value_); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return std::atomic_compare_exchange_weak(&value_, &expected, std::move(desired));
  }

 private:
  std::shared_ptr<T> value_;
};
#endif

}  // namespace engine
