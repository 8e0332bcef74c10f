// .bmp files, treated as hostile input: every field is checked, offsets and
// sizes against the file's size, products for overflow.
#include "win32/bmp_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace qv::win32 {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kMaxInfoHeaderBytes = 124;

uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool knownInfoHeaderSize(uint32_t size) {
  // BITMAPINFOHEADER, its two Adobe extensions, BITMAPV4HEADER, BITMAPV5HEADER.
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Reads exactly n bytes at offset; false on a short read or an error.
bool readAt(int fd, uint64_t offset, uint8_t* dst, size_t n) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, dst, n, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    dst += got;
    offset += uint64_t(got);
    n -= size_t(got);
  }
  return true;
}

class File {
 public:
  // Never waits: a FIFO without a writer or a device opens at once (and is
  // refused by the regular-file check after fstat), no terminal becomes
  // the controlling one.
  explicit File(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<Bitmap> readBmpFile(const char* path) {
  if (!path) return nullptr;
  File file(path);
  struct stat st;
  if (file.fd() < 0 || ::fstat(file.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return nullptr;
  const uint64_t fileSize = uint64_t(st.st_size);
  if (fileSize < kFileHeaderBytes + 40) return nullptr;

  uint8_t head[kFileHeaderBytes + kMaxInfoHeaderBytes] = {};
  const size_t headBytes = size_t(fileSize < sizeof head ? fileSize : sizeof head);
  if (!readAt(file.fd(), 0, head, headBytes)) return nullptr;
  if (head[0] != 'B' || head[1] != 'M') return nullptr;
  const uint32_t offBits = le32(head + 10);
  const uint8_t* info = head + kFileHeaderBytes;
  const uint32_t infoSize = le32(info);
  if (!knownInfoHeaderSize(infoSize) || kFileHeaderBytes + infoSize > headBytes) return nullptr;
  const int32_t width = int32_t(le32(info + 4));
  const int32_t rawHeight = int32_t(le32(info + 8));
  const uint16_t planes = le16(info + 12);
  const uint16_t bitCount = le16(info + 14);
  const uint32_t compression = le32(info + 16);
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || planes != 1 || (bitCount != 24 && bitCount != 32) ||
      compression != BI_RGB) {
    return nullptr;
  }
  const bool bottomUp = rawHeight > 0;
  const int32_t height = bottomUp ? rawHeight : -rawHeight;

  // The pixels start after the headers and, with every row padded to four
  // bytes (the last one's padding may be missing), end inside the file.
  const int32_t srcStride = alignedRowBytes(width, bitCount, 4);
  if (srcStride == 0 || offBits < kFileHeaderBytes + infoSize) return nullptr;
  const uint64_t pixelBytes = uint64_t(width) * (bitCount / 8);
  const uint64_t dataBytes = uint64_t(srcStride) * uint64_t(height - 1) + pixelBytes;
  if (uint64_t(offBits) > fileSize || dataBytes > fileSize - offBits) return nullptr;

  auto b = newBitmap(width, height, 32, 4);
  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[size_t(pixelBytes)]);
  if (!b || !row) return nullptr;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t fileRow = bottomUp ? height - 1 - y : y;
    if (!readAt(file.fd(), uint64_t(offBits) + uint64_t(fileRow) * uint64_t(srcStride), row.get(),
                size_t(pixelBytes))) {
      return nullptr;
    }
    uint8_t* out = b->row(y);
    if (bitCount == 32) {
      std::memcpy(out, row.get(), size_t(pixelBytes));
      continue;
    }
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = row.get() + size_t(x) * 3;
      uint8_t* q = out + size_t(x) * 4;
      q[0] = p[0];
      q[1] = p[1];
      q[2] = p[2];
      q[3] = 0xFF;
    }
  }
  return b;
}

}  // namespace qv::win32
