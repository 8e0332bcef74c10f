// The fuzzer's bytes as a stream of choices. Past the end every read answers
// zero, so a short input is still a complete (if dull) run.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qvfuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  size_t left() const { return size_ - pos_; }

  uint8_t u8() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t u16() { return uint16_t(u8() | u8() << 8); }
  uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
  int32_t i32() { return int32_t(u32()); }
  bool chance(int percent) { return u8() % 100 < percent; }
  // A value in [lo, hi]; lo <= hi.
  int range(int lo, int hi) {
    const uint32_t span = uint32_t(int64_t(hi) - lo) + 1;
    const uint32_t raw = span <= 256 ? u8() : u32();
    return span == 0 ? int(raw) : int(int64_t(lo) + raw % span);
  }
  template <class T, size_t N>
  T pick(const T (&values)[N]) {
    return values[range(0, int(N) - 1)];
  }
  float f32() {
    const uint32_t bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double f64() {
    const uint64_t bits = uint64_t(u32()) | uint64_t(u32()) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // Copies up to n bytes into dst, zero-filling what the input lacks.
  void bytes(void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    for (size_t i = 0; i < n; ++i) out[i] = u8();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A broken promise of the code under test: print where and abort, so the
// fuzzer keeps the input.
[[noreturn]] inline void fail(const char* file, int line, const char* what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

}  // namespace qvfuzz

#define QVFUZZ_CHECK(cond)                                  \
  do {                                                      \
    if (!(cond)) ::qvfuzz::fail(__FILE__, __LINE__, #cond); \
  } while (0)
