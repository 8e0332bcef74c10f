// The 64 EMF+ object slots of a recording and what each one holds, so that
// a recorder defines an object once and reuses its slot while the content
// stays the same. When every slot is taken, the slot used longest ago is
// redefined. Small objects are compared byte for byte; large ones (images,
// long paths) by their size and two independent 64-bit hashes, which keeps
// the table's memory independent of the drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gdiplus/metafile/emfplus_objects.h"

namespace qv::emf {

class PlusObjectTable {
 public:
  static constexpr size_t kSlots = 64;
  static constexpr size_t kExactCompareLimit = 512;

  struct Placement {
    uint8_t id = 0;
    bool defined = false;  // the slot already holds these bytes
  };

  // The slot for an object of this type and content, marked most recently
  // used. When !defined the caller writes the object into that slot and
  // then calls commit() (a failed write leaves the slot empty).
  Placement place(PlusObjectType type, const uint8_t* bytes, size_t n);
  void commit(uint8_t id, PlusObjectType type, const uint8_t* bytes, size_t n);
  // The slot holding this content, or -1.
  int find(PlusObjectType type, const uint8_t* bytes, size_t n) const;
  bool occupied(uint8_t id) const { return id < kSlots && slots_[id].used; }
  // Changes whenever the slot is given another object.
  uint64_t stamp(uint8_t id) const { return slots_[id].committedAt; }
  // Marks an occupied slot most recently used.
  void touch(uint8_t id) { slots_[id].lastUse = ++clock_; }
  PlusObjectType typeAt(uint8_t id) const { return slots_[id].type; }

 private:
  struct Key {
    PlusObjectType type = PlusObjectType::Brush;
    size_t size = 0;
    uint64_t h1 = 0, h2 = 0;
  };
  struct Slot {
    bool used = false;
    PlusObjectType type = PlusObjectType::Brush;
    Key key;
    std::vector<uint8_t> exact;
    uint64_t lastUse = 0;
    uint64_t committedAt = 0;
  };
  static Key keyOf(PlusObjectType type, const uint8_t* bytes, size_t n);
  bool matches(const Slot& s, const Key& k, const uint8_t* bytes) const;
  int findKey(const Key& k, const uint8_t* bytes) const;

  std::array<Slot, kSlots> slots_;
  uint64_t clock_ = 0;
  // The key place() computed, for the commit() of the same slot.
  Key pending_;
  int pendingId_ = -1;
};

}  // namespace qv::emf
