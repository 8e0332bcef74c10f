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
constexpr unsigned kIndexShift = 4;         // keeps handles 16-byte aligned
constexpr uint32_t kNoSlot = UINT32_MAX;

struct Slot {
  std::atomic<uint32_t> generation{1};
  std::atomic<Object*> object{nullptr};
  uint32_t nextFree = kNoSlot;  // intrusive free list, guarded by the mutex
};

struct Table {
  std::atomic<Slot*> chunks[kMaxChunks] = {};
  std::mutex mutex;  // guards additions, removals and the free list
  uint32_t freeHead = kNoSlot;
  uint32_t used = 0;  // slots handed out so far
  size_t live = 0;

  ~Table() {
    for (auto& c : chunks) {
      Slot* s = c.load();
      if (!s) continue;
      for (uint32_t i = 0; i < kChunkSize; ++i) delete s[i].object.load();
      delete[] s;
    }
  }
};

Table& table() {
  static Table t;
  return t;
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
  return *index < kMaxChunks * kChunkSize;
}

// Caller holds the mutex; the slot holds a live object.
Object* release(Table& t, uint32_t index, Slot* s) {
  Object* o = s->object.exchange(nullptr, std::memory_order_acq_rel);
  uint32_t next = s->generation.load(std::memory_order_relaxed) + 1;
  s->generation.store(next == 0 ? 1 : next, std::memory_order_release);
  s->nextFree = t.freeHead;
  t.freeHead = index;
  --t.live;
  return o;
}

}  // namespace

Handle add(std::unique_ptr<Object> obj) {
  if (!obj) return 0;
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  uint32_t index;
  Slot* s;
  if (t.freeHead != kNoSlot) {
    index = t.freeHead;
    s = slotAt(t, index);
    t.freeHead = s->nextFree;
  } else {
    if (t.used >= kMaxChunks * kChunkSize) return 0;
    index = t.used;
    uint32_t c = index >> kChunkBits;
    if (!t.chunks[c].load(std::memory_order_relaxed)) {
      Slot* chunk = new (std::nothrow) Slot[kChunkSize];
      if (!chunk) return 0;
      t.chunks[c].store(chunk, std::memory_order_release);
    }
    ++t.used;
    s = slotAt(t, index);
  }
  uint32_t gen = s->generation.load(std::memory_order_relaxed);
  s->object.store(obj.release(), std::memory_order_release);
  ++t.live;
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
  std::lock_guard<std::mutex> lock(t.mutex);
  Slot* s = slotAt(t, index);
  if (!s || s->generation.load(std::memory_order_relaxed) != gen || !s->object.load()) return nullptr;
  return std::unique_ptr<Object>(release(t, index, s));
}

void removeIf(bool (*pred)(const Object&)) {
  Table& t = table();
  std::vector<Object*> doomed;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    for (uint32_t i = 0; i < t.used; ++i) {
      Slot* s = slotAt(t, i);
      Object* o = s->object.load(std::memory_order_relaxed);
      if (o && pred(*o)) {
        Object* taken = release(t, i, s);
        try {
          doomed.push_back(taken);
        } catch (const std::bad_alloc&) {
          delete taken;  // under the lock, but better than a leak
        }
      }
    }
  }
  // Destructors run outside the lock: they may release handles of their own.
  for (Object* o : doomed) delete o;
}

size_t liveCount() {
  Table& t = table();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.live;
}

}  // namespace qv::handles
