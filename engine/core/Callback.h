#pragma once
// Callback and Event: callbacks are (object, member operation) pairs that compare equal when both
// parts are equal, so removing a subscription finds the one added before; Event is a multicast list
// of them.
//
//   auto cb = Callback<void(int)>::Bind<&Score::OnChange>(this);
//   changed.Add(cb); ... changed.Remove(Callback<void(int)>::Bind<&Score::OnChange>(this));
//
// A callback made from a function object (From) compares equal only to its own copies.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename Signature>
class Callback;

template <typename R, typename... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;

  // Binds a member operation of `object`. The object must outlive the callback's use.
  template <auto Method, typename T>
  static Callback Bind(T* object) {
    Callback cb;
    cb.object_ = object;
    cb.thunk_ = [](void* self, Args... args) -> R {
      return (static_cast<T*>(self)->*Method)(std::forward<Args>(args)...);
    };
    return cb;
  }

  // Wraps a function object; equal only to copies of the returned callback.
  static Callback From(std::function<R(Args...)> fn) {
    Callback cb;
    auto holder = std::make_shared<std::function<R(Args...)>>(std::move(fn));
    cb.object_ = holder.get();
    cb.holder_ = std::move(holder);
    cb.thunk_ = [](void* self, Args... args) -> R {
      return (*static_cast<std::function<R(Args...)>*>(self))(std::forward<Args>(args)...);
    };
    return cb;
  }

  R operator()(Args... args) const { return thunk_(object_, std::forward<Args>(args)...); }
  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(const Callback& other) const {
    return object_ == other.object_ && thunk_ == other.thunk_;
  }
  const void* Target() const { return object_; }

 private:
  void* object_ = nullptr;
  R (*thunk_)(void*, Args...) = nullptr;
  std::shared_ptr<void> holder_;
};

// A multicast list of callbacks. Invoking calls the callbacks present when the call began, in the
// order they were added; callbacks added or removed meanwhile take effect from the next call.
template <typename... Args>
class Event {
 public:
  using Handler = Callback<void(Args...)>;

  void Add(const Handler& handler) {
    if (handler)
      handlers_.push_back(handler);
  }
  // Removes the most recently added equal handler; returns false when there was none.
  bool Remove(const Handler& handler) {
    auto it = std::find(handlers_.rbegin(), handlers_.rend(), handler);
    if (it == handlers_.rend())
      return false;
    handlers_.erase(std::next(it).base());
    return true;
  }
  bool Contains(const Handler& handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
  }
  void Clear() { handlers_.clear(); }
  std::size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  void Invoke(Args... args) const {
    if (handlers_.empty())
      return;
    const std::vector<Handler> snapshot = handlers_;
    for (const Handler& h : snapshot)
      h(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
