// QVCacheArray: a fixed-capacity least-recently-used array of cached objects
// of one kind, keyed by one of the cache keys. Lookup and eviction are
// linear scans over the slot table; entries never move between slots.
//
// Recency is kept by stamps: every use (a hit or an insertion) takes the use
// counter's value as the entry's stamp and advances the counter, which wraps
// at 2^32. Stamps are compared by their age, counter - stamp as an unsigned
// 32-bit number, so the order stays right across the wrap. Every 2^30 uses
// the ages above 2^31 are clamped to 2^31; no age can then reach 2^32 and
// alias a young one, so an entry left untouched for billions of uses still
// goes before the entries used since (among such ancient entries the lowest
// slot goes first).
#ifndef QV_CACHE_ARRAY_H
#define QV_CACHE_ARRAY_H

#include <stdint.h>

#include "cache/cache_memory.h"

template <class Key, class V>
class QVCacheArray {
 public:
  QVCacheArray() {}
  virtual ~QVCacheArray() {
    Clear();
    qvcache::Free(slots_);
  }
  QVCacheArray(const QVCacheArray&) = delete;
  QVCacheArray& operator=(const QVCacheArray&) = delete;

  // Makes the slot table, every slot empty. Called once, on a new array.
  // False when the memory cannot be had. Capacity 0 needs no table.
  bool MakeSlots(uint32_t capacity) {
    if (capacity == 0) return true;
    Entry** slots = static_cast<Entry**>(qvcache::Allocate(sizeof(Entry*) * size_t(capacity)));
    if (!slots) return false;
    for (uint32_t i = 0; i < capacity; ++i) slots[i] = nullptr;
    slots_ = slots;
    capacity_ = capacity;
    return true;
  }

  // The object of the first entry whose key equals key, its use recorded; a
  // stored failure answers null like a miss. Null when nothing matches, and
  // the counter does not move.
  V Find(const Key& key) {
    for (uint32_t i = 0; i < capacity_; ++i) {
      Entry* entry = slots_[i];
      if (entry && entry->key.Equals(key)) {
        entry->stamp = TakeStamp();
        return entry->object;
      }
    }
    return V();
  }

  // Stores a copy of key with object (null too), in the first empty slot or
  // in place of the least recently used entry, whose object is released.
  // False when nothing was stored: with capacity 0 the object stays the
  // caller's; when the entry's memory cannot be had the object is released
  // and set to null, so it is never left without an owner, and no entry is
  // evicted for nothing.
  bool Insert(const Key& key, V& object) {
    if (capacity_ == 0) return false;
    uint32_t target = capacity_;
    uint32_t victim = 0;
    uint32_t oldestAge = 0;
    for (uint32_t i = 0; i < capacity_; ++i) {
      const Entry* entry = slots_[i];
      if (!entry) {
        target = i;
        break;
      }
      uint32_t age = AgeOf(*entry);
      if (age > oldestAge || i == 0) {  // strictly older: on ties the lowest slot stays the victim
        oldestAge = age;
        victim = i;
      }
    }
    Entry* entry = new Entry(key, object);
    if (!entry) {
      key.Release(&object);
      return false;
    }
    if (target == capacity_) {
      Destroy(victim);
      target = victim;
    }
    entry->stamp = TakeStamp();
    slots_[target] = entry;
    return true;
  }

  // Releases and destroys every entry; the counter keeps its value.
  void Clear() {
    for (uint32_t i = 0; i < capacity_; ++i) {
      if (slots_[i]) Destroy(i);
    }
  }

  uint32_t Capacity() const { return capacity_; }
  uint32_t UseCounter() const { return useCounter_; }
  uint32_t Occupied() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < capacity_; ++i) n += slots_[i] != nullptr;
    return n;
  }
  // Test seam: sets the use counter, so that tests reach the wrap without
  // 2^32 uses. Moving it past a multiple of 2^30 skips that clamp.
  void SetUseCounter(uint32_t value) { useCounter_ = value; }

 private:
  struct Entry {
    QV_CACHE_HEAP_MEMBERS
    Entry(const Key& k, V o) : key(k), object(o) {}
    Key key;
    V object;
    uint32_t stamp = 0;
  };

  static const uint32_t kClampPeriodMask = (uint32_t(1) << 30) - 1;
  static const uint32_t kOldestAge = uint32_t(1) << 31;

  uint32_t AgeOf(const Entry& entry) const { return useCounter_ - entry.stamp; }

  uint32_t TakeStamp() {
    uint32_t stamp = useCounter_++;
    if ((useCounter_ & kClampPeriodMask) == 0) ClampAges();
    return stamp;
  }

  // Ages are at most 2^31 after a clamp, so at most 2^31 + 2^30 before the
  // next one.
  void ClampAges() {
    for (uint32_t i = 0; i < capacity_; ++i) {
      Entry* entry = slots_[i];
      if (entry && AgeOf(*entry) > kOldestAge) entry->stamp = useCounter_ - kOldestAge;
    }
  }

  void Destroy(uint32_t slot) {
    Entry* entry = slots_[slot];
    slots_[slot] = nullptr;
    entry->key.Release(&entry->object);
    delete entry;
  }

  Entry** slots_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t useCounter_ = 0;
};

#endif
