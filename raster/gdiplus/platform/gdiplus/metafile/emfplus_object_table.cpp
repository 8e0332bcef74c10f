/*
 * Finds or assigns a slot for an object by its serialized content. place() hashes the bytes and
 * returns a slot that already holds them, or empties a free or least recently used one for the
 * caller to fill. The caller writes the object and then calls commit(), which makes the slot
 * findable. Both stamp slots from clock_, whose order decides which slot is given up next.
 */
#include "gdiplus/metafile/emfplus_object_table.h"

#include <cstring>

namespace qv::emf {

PlusObjectTable::Key PlusObjectTable::keyOf(PlusObjectType type, const uint8_t* bytes, size_t n) {
  // Two multiplicative hashes over 8-byte words (FNV-style), then the tail.
  uint64_t h1 = 0xcbf29ce484222325ull, h2 = 0x84222325cbf29ce4ull;
  // Words are read with memcpy because the bytes may be unaligned: 20 bytes make two words and
  // four single steps.
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + i, 8);
    h1 = (h1 ^ w) * 0x100000001b3ull;
    h2 = (h2 ^ w) * 0x9E3779B97F4A7C15ull;
    h2 ^= h2 >> 29;
  }
  for (; i < n; ++i) {
    h1 = (h1 ^ bytes[i]) * 0x100000001b3ull;
    h2 = (h2 ^ bytes[i]) * 0x9E3779B97F4A7C15ull;
    h2 ^= h2 >> 29;
  }
  h1 ^= h1 >> 32;
  return {type, n, h1, h2};
}

bool PlusObjectTable::matches(const Slot& s, const Key& k, const uint8_t* bytes) const {
  if (!s.used || s.key.type != k.type || s.key.size != k.size || s.key.h1 != k.h1 || s.key.h2 != k.h2) {
    return false;
  }
  // Above the limit no bytes were kept, so equal size and hashes decide.
  return k.size > kExactCompareLimit || std::memcmp(s.exact.data(), bytes, k.size) == 0;
}

int PlusObjectTable::findKey(const Key& k, const uint8_t* bytes) const {
  for (size_t i = 0; i < kSlots; ++i) {
    if (matches(slots_[i], k, bytes)) return int(i);
  }
  return -1;
}

int PlusObjectTable::find(PlusObjectType type, const uint8_t* bytes, size_t n) const {
  return findKey(keyOf(type, bytes, n), bytes);
}

PlusObjectTable::Placement PlusObjectTable::place(PlusObjectType type, const uint8_t* bytes, size_t n) {
  ++clock_;
  const Key k = keyOf(type, bytes, n);
  int found = findKey(k, bytes);
  if (found >= 0) {
    slots_[size_t(found)].lastUse = clock_;
    return {uint8_t(found), true};
  }
  // A free slot, lowest first; else the one used longest ago.
  size_t pick = kSlots;
  for (size_t i = 0; i < kSlots && pick == kSlots; ++i) {
    if (!slots_[i].used) pick = i;
  }
  if (pick == kSlots) {
    pick = 0;
    for (size_t i = 1; i < kSlots; ++i) {
      if (slots_[i].lastUse < slots_[pick].lastUse) pick = i;
    }
  }
  // Until commit() the slot holds nothing a later lookup could match.
  slots_[pick].used = false;
  slots_[pick].exact.clear();
  slots_[pick].lastUse = clock_;
  pending_ = k;
  pendingId_ = int(pick);
  return {uint8_t(pick), false};
}

void PlusObjectTable::commit(uint8_t id, PlusObjectType type, const uint8_t* bytes, size_t n) {
  Slot& s = slots_[id];
  s.used = true;
  s.type = type;
  // When slot, type and size agree, the key from place() is reused without hashing, so the caller
  // must pass the same bytes to both calls.
  const bool same = pendingId_ == int(id) && pending_.type == type && pending_.size == n;
  s.key = same ? pending_ : keyOf(type, bytes, n);
  pendingId_ = -1;
  if (n <= kExactCompareLimit) {
    s.exact.assign(bytes, bytes + n);
  } else {
    s.exact.clear();
  }
  s.lastUse = clock_;
  s.committedAt = clock_;
}

}  // namespace qv::emf
