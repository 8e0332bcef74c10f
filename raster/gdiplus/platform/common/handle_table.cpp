#include "common/handle_table.h"

#include <atomic>
#include <mutex>
#include <new>
#include <vector>

namespace qv::handles {
namespace {

// Slots live in chunks that are never freed or moved, so a look-up may read
// a slot while another thread adds objects elsewhere in the table.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 1u << 14;  // 64 M handles
constexpr uint32_t kMaxSlots = kMaxChunks * kChunkSize;
constexpr unsigned kIndexShift = 4;  // keeps handles 16-byte aligned
constexpr uint32_t kNoSlot = UINT32_MAX;
// Fresh slots are handed to a shard this many at a time (a divisor of the
// chunk size, so a batch never straddles two chunks).
constexpr uint32_t kBatch = 64;
// Free slots are kept in shards, each thread using one, so that threads
// making and deleting objects at once rarely meet on a lock.
constexpr uint32_t kShards = 16;

// A slot is live while it holds an object. Its generation changes when the
// object is removed; whoever moves it on (one compare-exchange) owns the
// removal, so a handle is removed once however many threads try.
struct Slot {
  std::atomic<uint32_t> generation{1};
  std::atomic<Object*> object{nullptr};
  uint32_t nextFree = kNoSlot;  // free list link, guarded by the lock of the shard listing the slot
};

struct alignas(64) Shard {
  std::mutex lock;
  uint32_t freeHead = kNoSlot;
  std::atomic<int64_t> live{0};  // added minus removed by the threads of this shard
};

struct Table {
  std::atomic<Slot*> chunks[kMaxChunks] = {};
  std::atomic<uint32_t> used{0};  // slots handed to shards so far
  Shard shards[kShards];
};

// Constructed on first use and never destroyed: objects a host leaves alive
// at exit stay in it, reachable, and a static destructor of the host (or of
// the platform) that deletes or looks up handles still finds the table.
// Deleting them at exit instead would run their destructors in slot order,
// after some of the objects they look up had gone.
Table& table() {
  static Table* const t = new Table;
  return *t;
}

Shard& shardOfThisThread(Table& t) {
  static std::atomic<uint32_t> threads{0};
  thread_local const uint32_t mine = threads.fetch_add(1, std::memory_order_relaxed) % kShards;
  return t.shards[mine];
}

Slot* slotAt(Table& t, uint32_t index) {
  Slot* chunk = t.chunks[index >> kChunkBits].load(std::memory_order_acquire);
  return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

Handle encode(uint32_t index, uint32_t generation) {
  uint64_t low = (uint64_t(index) + 1) << kIndexShift;
  return Handle((uint64_t(generation) << 32) | low);
}

bool decode(Handle h, uint32_t* index, uint32_t* generation) {
  uint64_t v = uint64_t(h);
  uint64_t low = v & 0xFFFFFFFFu;
  if (low == 0 || (low & ((1u << kIndexShift) - 1)) != 0) return false;
  *index = uint32_t((low >> kIndexShift) - 1);
  *generation = uint32_t(v >> 32);
  return *index < kMaxSlots;
}

// Claims a new batch of never-used slots for the shard (lock held): false
// when the table is full or memory runs out.
bool refill(Table& t, Shard& shard) {
  uint32_t first = t.used.load(std::memory_order_relaxed);
  do {
    if (first >= kMaxSlots) return false;
  } while (!t.used.compare_exchange_weak(first, first + kBatch, std::memory_order_relaxed));
  std::atomic<Slot*>& chunk = t.chunks[first >> kChunkBits];
  if (!chunk.load(std::memory_order_acquire)) {
    Slot* made = new (std::nothrow) Slot[kChunkSize];
    if (!made) return false;  // the batch is lost; so is the memory
    Slot* none = nullptr;
    if (!chunk.compare_exchange_strong(none, made, std::memory_order_acq_rel)) delete[] made;
  }
  for (uint32_t i = first + kBatch; i-- > first;) {
    slotAt(t, i)->nextFree = shard.freeHead;
    shard.freeHead = i;
  }
  return true;
}

// Removes the object of a live slot if the handle's generation is still
// the slot's, listing the slot as free in `shard`, whose lock the caller
// holds; null when the slot is not live under that generation.
Object* claim(uint32_t index, Slot* s, uint32_t gen, Shard& shard) {
  if (!s->object.load(std::memory_order_acquire)) return nullptr;
  uint32_t next = gen + 1 == 0 ? 1 : gen + 1;
  if (!s->generation.compare_exchange_strong(gen, next, std::memory_order_acq_rel)) return nullptr;
  Object* o = s->object.exchange(nullptr, std::memory_order_acq_rel);
  s->nextFree = shard.freeHead;
  shard.freeHead = index;
  shard.live.fetch_sub(1, std::memory_order_relaxed);
  return o;
}

}  // namespace

Handle add(std::unique_ptr<Object> obj) {
  if (!obj) return 0;
  Table& t = table();
  Shard& shard = shardOfThisThread(t);
  std::lock_guard<std::mutex> lock(shard.lock);
  if (shard.freeHead == kNoSlot && !refill(t, shard)) return 0;
  const uint32_t index = shard.freeHead;
  Slot* s = slotAt(t, index);
  shard.freeHead = s->nextFree;
  const uint32_t gen = s->generation.load(std::memory_order_relaxed);
  s->object.store(obj.release(), std::memory_order_release);
  shard.live.fetch_add(1, std::memory_order_relaxed);
  return encode(index, gen);
}

Object* find(Handle h) {
  uint32_t index, gen;
  if (!decode(h, &index, &gen)) return nullptr;
  Slot* s = slotAt(table(), index);
  if (!s || s->generation.load(std::memory_order_acquire) != gen) return nullptr;
  return s->object.load(std::memory_order_acquire);
}

std::unique_ptr<Object> take(Handle h) {
  uint32_t index, gen;
  if (!decode(h, &index, &gen)) return nullptr;
  Table& t = table();
  Slot* s = slotAt(t, index);
  if (!s) return nullptr;
  Shard& shard = shardOfThisThread(t);
  std::lock_guard<std::mutex> lock(shard.lock);
  return std::unique_ptr<Object>(claim(index, s, gen, shard));
}

void removeIf(bool (*pred)(const Object&)) {
  Table& t = table();
  std::vector<Object*> doomed;
  {
    // Every shard's lock: no object is added or removed during the sweep,
    // so none that it reads is deleted under it.
    std::unique_lock<std::mutex> locks[kShards];
    for (uint32_t i = 0; i < kShards; ++i) locks[i] = std::unique_lock<std::mutex>(t.shards[i].lock);
    const uint32_t used = t.used.load(std::memory_order_acquire);
    for (uint32_t i = 0; i < used; ++i) {
      Slot* s = slotAt(t, i);
      if (!s) continue;
      Object* o = s->object.load(std::memory_order_acquire);
      if (!o || !pred(*o)) continue;
      Object* taken = claim(i, s, s->generation.load(std::memory_order_acquire), t.shards[i % kShards]);
      try {
        doomed.push_back(taken);
      } catch (const std::bad_alloc&) {
        delete taken;  // under the locks, but better than a leak
      }
    }
  }
  // Destructors run outside the locks: they may release handles of their own.
  for (Object* o : doomed) delete o;
}

size_t liveCount() {
  Table& t = table();
  int64_t n = 0;
  for (const Shard& s : t.shards) n += s.live.load(std::memory_order_relaxed);
  return n > 0 ? size_t(n) : 0;
}

}  // namespace qv::handles
