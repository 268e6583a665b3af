/*
 * Checks that a full cache drops the entry unused for longest, with Find counting as a use, and
 * that a replaced value is destroyed.
 */
#include "engine/render/sdl/LruCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace rendertest {
namespace {

TEST(LruCacheTest, EvictsTheLeastRecentlyUsed) {
  engine::LruCache<int> cache(2);
  cache.Put("a", 1);
  cache.Put("b", 2);
  ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
  cache.Put("c", 3);
  EXPECT_EQ(cache.Find("b"), nullptr);
  ASSERT_NE(cache.Find("a"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  EXPECT_EQ(*cache.Find("c"), 3);
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Evictions(), 1u);
}

TEST(LruCacheTest, ReplacingAKeyKeepsOneEntryAndEvictedValuesAreDestroyed) {
  engine::LruCache<std::shared_ptr<int>> cache(1);
  auto first = std::make_shared<int>(1);
  // Watches the value without owning it. The cache takes over the only shared pointer, so expiry
  // proves that replacing the key released it.
  std::weak_ptr<int> watch = first;
  cache.Put("k", std::move(first));
  cache.Put("k", std::make_shared<int>(2));
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(**cache.Find("k"), 2);
  cache.Put("other", std::make_shared<int>(3));
  EXPECT_EQ(cache.Find("k"), nullptr);
}

}  // namespace
}  // namespace rendertest
