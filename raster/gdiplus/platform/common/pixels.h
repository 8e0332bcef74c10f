// Pixel memory shared between the Win32 stand-ins (DIB sections, DCs) and
// the platform (bitmaps, surfaces). A store owns or borrows its bytes; views
// keep the store alive, so a surface never draws into freed memory even when
// the host deletes the bitmap or DC underneath it first.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace qv {

class PixelStore {
 public:
  // Allocates zeroed memory; null when it cannot be had.
  static std::shared_ptr<PixelStore> allocate(size_t bytes) {
    void* p = std::calloc(bytes ? bytes : 1, 1);
    if (!p) return nullptr;
    auto s = std::shared_ptr<PixelStore>(new (std::nothrow) PixelStore(static_cast<uint8_t*>(p), bytes, true));
    if (!s) std::free(p);
    return s;
  }
  // Borrows memory that the caller keeps alive and frees.
  static std::shared_ptr<PixelStore> borrow(uint8_t* p, size_t bytes) {
    return std::shared_ptr<PixelStore>(new (std::nothrow) PixelStore(p, bytes, false));
  }
  ~PixelStore() {
    if (owned_) std::free(data_);
  }
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  PixelStore(uint8_t* d, size_t n, bool owned) : data_(d), size_(n), owned_(owned) {}
  uint8_t* data_;
  size_t size_;
  bool owned_;
};

// A 32-bit pixel rectangle inside a store. The stride may be negative (a
// bottom-up DIB): scan0 is always the top row.
struct PixelView {
  std::shared_ptr<PixelStore> store;
  uint8_t* scan0 = nullptr;
  int32_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;

  uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(scan0 + ptrdiff_t(y) * stride); }
  bool valid() const { return scan0 && width > 0 && height > 0; }
};

}  // namespace qv
