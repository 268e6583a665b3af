#pragma once
// LruCache: a map of at most `capacity` entries that forgets the least recently used one when
// full. Values are destroyed when evicted, so a value owning a GPU texture frees it then.

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

template <typename Value>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

  // The value for `key`, now the most recently used; nullptr when absent.
  Value* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end())
      return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->second;
  }

  // Stores `value` under `key` (replacing any), evicting the least recently used when full.
  Value& Put(const std::string& key, Value value) {
    if (auto it = index_.find(key); it != index_.end()) {
      entries_.erase(it->second);
      index_.erase(it);
    }
    while (entries_.size() >= capacity_) {
      index_.erase(entries_.back().first);
      entries_.pop_back();
      ++evictions_;
    }
    entries_.emplace_front(key, std::move(value));
    index_[key] = entries_.begin();
    return entries_.front().second;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
  }
  std::size_t Size() const { return entries_.size(); }
  std::size_t Capacity() const { return capacity_; }
  std::size_t Evictions() const { return evictions_; }

 private:
  using Entry = std::pair<std::string, Value>;
  std::size_t capacity_;
  std::list<Entry> entries_;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
  std::size_t evictions_ = 0;
};

}  // namespace engine
