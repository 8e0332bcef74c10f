// The shared cache: one value per key for every thread, bounded by its
// budget, values handed out surviving the store starting afresh.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/hash_mix.h"
#include "common/shared_cache.h"

namespace {

// Drives SharedCache with int keys through get(key, make, cost), where make supplies the value
// when the cache has none to give. One test lets eight threads race over the same keys and
// compares the addresses they received. The others run on one thread and look at size, reference
// counts and a make that throws. Each test builds its own cache with a budget suited to what it
// checks.
struct IntHash {
  size_t operator()(int k) const { return qv::hashFinish(qv::hashSeed(uint64_t(k))); }
};

using Ref = std::shared_ptr<const int>;
using Cache = qv::SharedCache<int, Ref, IntHash>;

// At one unit per value, a budget reads directly as a number of entries.
size_t costOne(const Ref&) { return 1; }

TEST(SharedCache, EveryThreadGetsTheFirstValueStoredForAKey) {
  Cache cache(1 << 20);
  constexpr int kThreads = 8, kKeys = 2000;
  std::atomic<int> made{0};
  // Each thread writes only its own row, so no lock is needed, and the main thread compares the
  // rows after the joins.
  std::vector<std::vector<const int*>> seen(kThreads, std::vector<const int*>(kKeys));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread walks the keys from another place, twice: the second
      // pass answers from its front.
      for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kKeys; ++i) {
          // Thread t starts at key t * 251: thread 7 begins at 1757 and wraps to 0 after 243 keys.
          const int k = (i + t * 251) % kKeys;
          Ref v = cache.get(
              k,
              [&] {
                ++made;
                return std::make_shared<const int>(k * 7);
              },
              costOne);
          ASSERT_EQ(*v, k * 7);
          if (pass == 0)
            seen[size_t(t)][size_t(k)] = v.get();
          else
            ASSERT_EQ(seen[size_t(t)][size_t(k)], v.get()) << "the front gives what the store gave";
        }
    });
  for (std::thread& t : threads) t.join();
  for (int k = 0; k < kKeys; ++k)
    for (int t = 1; t < kThreads; ++t) ASSERT_EQ(seen[size_t(t)][size_t(k)], seen[0][size_t(k)]) << k;
  EXPECT_EQ(cache.size(), size_t(kKeys));
  // Threads that miss the same key together may each run make, so the count lies between 2000 and
  // 16000.
  EXPECT_GE(made.load(), kKeys);
  EXPECT_LE(made.load(), kKeys * kThreads);
}

TEST(SharedCache, StoreStaysWithinItsBudgetAndHandedOutValuesSurvive) {
  constexpr size_t kBudget = 256;
  Cache cache(kBudget);
  Ref first = cache.get(
      -1, [] { return std::make_shared<const int>(12345); }, costOne);
  // A weak pointer sees when the value dies without keeping it alive.
  std::weak_ptr<const int> watch = first;
  for (int k = 0; k < 20000; ++k) {
    cache.get(
        k, [k] { return std::make_shared<const int>(k); }, costOne);
    ASSERT_LE(cache.size(), kBudget) << "after key " << k;
  }
  EXPECT_EQ(*first, 12345);
  first.reset();
  // Fronts are bounded too: once this thread's front has moved on, nothing
  // keeps the first value alive.
  EXPECT_TRUE(watch.expired());
}

TEST(SharedCache, CopiesFromTheFrontDoNotShareTheStoresCount) {
  Cache cache(1024);
  Ref stored;
  Ref a = cache.get(
      5,
      [&] {
        stored = std::make_shared<const int>(5);
        return stored;
      },
      costOne);
  const long before = stored.use_count();
  // This make returns null, so a miss here would fail the pointer comparison below.
  std::vector<Ref> copies(100, cache.get(
                                   5, [] { return Ref(); }, costOne));
  EXPECT_EQ(stored.use_count(), before) << "copies count on this thread's own count";
  EXPECT_EQ(copies.back().get(), stored.get());
}

TEST(SharedCache, AFailedMakeKeepsNothingAndIsTriedAgain) {
  Cache cache(1024);
  EXPECT_THROW(cache.get(
                   3, []() -> Ref { throw std::bad_alloc(); }, costOne),
               std::bad_alloc);
  EXPECT_EQ(cache.size(), 0u);
  Ref v = cache.get(
      3, [] { return std::make_shared<const int>(9); }, costOne);
  EXPECT_EQ(*v, 9);
}

}  // namespace
