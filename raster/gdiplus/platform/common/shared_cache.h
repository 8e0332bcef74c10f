// A process-wide cache of immutable values with a front cache per thread.
// The store is split into shards, each under its own mutex and bounded by
// its share of the cost budget: a shard that would pass it starts afresh.
// Each thread first looks in its own front cache, bounded by an eighth of
// the budget and likewise started afresh when full, so a repeated look-up
// takes no lock and writes no memory another thread reads. Values are
// handed out by copy (shared pointers in practice): values already handed
// out, or held by a front, stay valid when the store drops them. A front
// holds each value through a reference count of its own, so that threads
// copying the same value do not all write one shared count.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include "common/thread_scratch.h"

namespace qv {

// Value is a shared pointer; Hash gives the key's full hash (see
// hash_mix.h).
template <class Key, class Value, class Hash>
class SharedCache {
 public:
  // budget: the total cost the store keeps.
  explicit SharedCache(size_t budget)
      : shardBudget_(budget / kShards ? budget / kShards : 1), frontBudget_(budget / 8 ? budget / 8 : 1) {}
  SharedCache(const SharedCache&) = delete;
  SharedCache& operator=(const SharedCache&) = delete;

  // The value kept for key, or else the one make() gives, kept at
  // cost(value). make runs outside every lock of the cache; when two
  // threads make the same key at once, the first value stored is the one
  // both get. Throws what make throws, and bad_alloc.
  template <class Make, class Cost>
  Value get(const Key& key, Make&& make, Cost&& cost) {
    Front& front = frontOfThisThread();
    auto near = front.map.find(key);
    if (near != front.map.end()) return near->second.value;
    const size_t h = Hash()(key);
    Shard& shard = shards_[(h >> 40) & (kShards - 1)];
    {
      std::unique_lock<std::mutex> hold(shard.lock);
      auto it = shard.map.find(key);
      if (it != shard.map.end()) {
        Stored found = it->second;
        hold.unlock();
        return remember(front, key, found);
      }
    }
    Stored made{make(), 0};
    made.cost = cost(made.value);
    Map dropped;  // destroyed after the lock is released
    std::unique_lock<std::mutex> hold(shard.lock);
    if (shard.cost + made.cost > shardBudget_ && !shard.map.empty()) {
      dropped.swap(shard.map);
      shard.cost = 0;
    }
    auto ins = shard.map.emplace(key, std::move(made));
    if (ins.second) shard.cost += ins.first->second.cost;
    Stored kept = ins.first->second;
    hold.unlock();
    return remember(front, key, kept);
  }

  // Entries the store holds now (fronts not counted).
  size_t size() {
    size_t n = 0;
    for (Shard& s : shards_) {
      std::lock_guard<std::mutex> hold(s.lock);
      n += s.map.size();
    }
    return n;
  }

 private:
  static constexpr size_t kShards = 16;

  struct Stored {
    Value value;
    size_t cost;
  };
  using Map = std::unordered_map<Key, Stored, Hash>;

  struct alignas(64) Shard {
    std::mutex lock;
    Map map;
    size_t cost = 0;
  };

  struct Front {
    const SharedCache* owner = nullptr;
    Map map;
    size_t cost = 0;
  };

  Value remember(Front& front, const Key& key, const Stored& stored) {
    if (front.cost + stored.cost > frontBudget_) {
      Map dropped;
      dropped.swap(front.map);
      front.cost = 0;
    }
    // A count of this thread's own that keeps the store's reference.
    Value local = stored.value ? Value(std::make_shared<Value>(stored.value), stored.value.get()) : Value();
    auto ins = front.map.emplace(key, Stored{std::move(local), stored.cost});
    if (ins.second) front.cost += stored.cost;
    return ins.first->second.value;
  }

  // This thread's front for this store (one per kind of store; a thread
  // that turns to another store of the same kind starts its front afresh).
  Front& frontOfThisThread() {
    Front& front = threadScratch<Front, Front>();
    if (front.owner != this) {
      front.map.clear();
      front.cost = 0;
      front.owner = this;
    }
    return front;
  }

  const size_t shardBudget_;
  const size_t frontBudget_;
  Shard shards_[kShards];
};

}  // namespace qv
