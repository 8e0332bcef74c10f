// A small reader for tests: walks the EMF records of a byte buffer and the
// EMF+ records inside EMF+ comments, checking sizes and alignment on the way.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qvtest {

struct EmfRecord {
  uint32_t type = 0, size = 0;
  size_t offset = 0;
};

struct PlusRecord {
  uint16_t type = 0, flags = 0;
  uint32_t size = 0, dataSize = 0;
  size_t offset = 0;   // in the file
  size_t comment = 0;  // index into records of the comment holding it
};

struct ParsedEmf {
  std::vector<EmfRecord> records;
  std::vector<PlusRecord> plus;
  std::string error;  // empty when the structure is sound
};

ParsedEmf parseEmf(const std::vector<uint8_t>& bytes);

inline uint32_t u32at(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
inline int32_t i32at(const std::vector<uint8_t>& b, size_t at) { return int32_t(u32at(b, at)); }
inline uint16_t u16at(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | (b[at + 1] << 8)); }
inline float f32at(const std::vector<uint8_t>& b, size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace qvtest
