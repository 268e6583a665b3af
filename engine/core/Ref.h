#pragma once
// Ref<T>: a weak reference to a scene object or component that reads as absent once its target
// is destroyed, the way game code expects a reference into an unloaded scene to read as null.

#include <memory>
#include <type_traits>

namespace engine {

// The liveness token shared between a tracked object and the references to it.
struct TrackedToken {
  explicit TrackedToken(const void* t) : target(t) {}
  const void* target;
};

// Base of everything a Ref may point at. Copies get a token of their own.
class Tracked {
 public:
  Tracked() : token_(std::make_shared<TrackedToken>(this)) {}
  Tracked(const Tracked&) : token_(std::make_shared<TrackedToken>(this)) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() { token_->target = nullptr; }

  const std::shared_ptr<TrackedToken>& Token() const { return token_; }

 private:
  std::shared_ptr<TrackedToken> token_;
};

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor): reads like a pointer.
  Ref(T* target) { Reset(target); }   // NOLINT(google-explicit-constructor)
  Ref(T& target) { Reset(&target); }  // NOLINT(google-explicit-constructor)
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {  // NOLINT(google-explicit-constructor)
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    ptr_ = target;
    if (target) {
      token_ = static_cast<const Tracked*>(target)->Token();
    } else {
      token_.reset();
    }
  }

  T* Get() const { return token_ && token_->target ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<TrackedToken> token_;
};

}  // namespace engine
