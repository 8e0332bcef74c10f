/*
 * Builds the whole picture in memory and stores it with one write: rows become RGB bytes, zlib
 * packs them, and each chunk gets its length and checksum. No file is opened until compression has
 * succeeded.
 */
#include "peer_png.h"

#include <zlib.h>

#include <cstdio>
#include <vector>

namespace peerbench {
namespace {

// Most significant byte first, as PNG wants: 1024 is stored as 00 00 04 00.
void put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
  put32(out, uint32_t(data.size()));
  // Taken after the length, because the checksum covers only the type and the data.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

}  // namespace

bool writePng(const std::string& path, const uint32_t* pixels, int width, int height) {
  std::vector<unsigned char> raw;
  raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no row filter
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
      // For 0x80800000 this is 127, so red gives 128 + 127 = 255 and green 127; the sums fit a
      // byte only while no channel exceeds alpha.
      const uint32_t white = 255 - (p >> 24);  // premultiplied source over white
      raw.push_back(static_cast<unsigned char>(((p >> 16) & 0xFF) + white));
      raw.push_back(static_cast<unsigned char>(((p >> 8) & 0xFF) + white));
      raw.push_back(static_cast<unsigned char>((p & 0xFF) + white));
    }
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), uLong(raw.size())) != Z_OK) return false;
  packed.resize(packedSize);

  std::vector<unsigned char> header;
  put32(header, uint32_t(width));
  put32(header, uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  std::vector<unsigned char> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(file, "IHDR", header);
  chunk(file, "IDAT", packed);
  chunk(file, "IEND", {});

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // Closing comes first, so it happens even after a short write.
  return std::fclose(f) == 0 && ok;
}

}  // namespace peerbench
