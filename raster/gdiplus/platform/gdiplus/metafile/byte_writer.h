// Little-endian byte building for metafile records: fixed-width integers,
// IEEE singles, UTF-16 units, zero padding to 4 bytes, and patching a value
// already written (record sizes known only at the end of a record).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qv::emf {

class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void u16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    put(b, 2);
  }
  void u32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    put(b, 4);
  }
  void i16(int16_t v) { u16(uint16_t(v)); }
  void i32(int32_t v) { u32(uint32_t(v)); }
  void f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    u32(u);
  }
  void raw(const void* data, size_t n) { put(data, n); }
  void utf16(const char16_t* s, size_t n) {
    uint8_t* out = grow(n * 2);
    for (size_t i = 0; i < n; ++i) {
      out[2 * i] = uint8_t(s[i]);
      out[2 * i + 1] = uint8_t(uint16_t(s[i]) >> 8);
    }
  }
  // n more bytes at the end, unset until the caller writes them; the
  // buffer grows by doubling, so appends cost amortised constant time.
  uint8_t* grow(size_t n) {
    size_t at = bytes_.size();
    if (bytes_.capacity() - at < n) bytes_.reserve(std::max(at + n, bytes_.capacity() * 2));
    bytes_.resize(at + n);
    return bytes_.data() + at;
  }
  void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }
  // Zero bytes up to the next multiple of 4 of the whole buffer.
  void pad4() { zeros((4 - bytes_.size() % 4) % 4); }

  void patchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(v >> (8 * i));
  }
  void patchU16(size_t at, uint16_t v) {
    bytes_[at] = uint8_t(v);
    bytes_[at + 1] = uint8_t(v >> 8);
  }

  size_t size() const { return bytes_.size(); }
  const uint8_t* data() const { return bytes_.data(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t>& bytes() { return bytes_; }
  void clear() { bytes_.clear(); }
  void reserve(size_t n) { bytes_.reserve(n); }

 private:
  void put(const void* data, size_t n) {
    if (n) std::memcpy(grow(n), data, n);
  }
  std::vector<uint8_t> bytes_;
};

inline size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

}  // namespace qv::emf
