// HBITMAP: DIB sections, device-dependent bitmaps and what GetObjectA and the
// platform learn of them.
#include <cstring>
#include <new>

#include "win32/bitmap_object.h"
#include "win32/win32_internal.h"

namespace qv::win32 {

// Zero stands for every refusal, so callers test the result for 0 rather than for a negative
// number.
int32_t alignedRowBytes(int32_t width, int bitsPerPixel, int alignBytes) {
  if (width <= 0 || bitsPerPixel <= 0 || alignBytes <= 0) return 0;
  const uint64_t alignBits = uint64_t(alignBytes) * 8;
  const uint64_t bits = uint64_t(width) * uint64_t(bitsPerPixel);
  // Rounds up to whole alignment units, in 64 bits so that a large width cannot wrap. For width 3
  // at 24 bits there are 72 bits: alignment 4 gives (72 + 31) / 32 = 3 units, 12 bytes; alignment
  // 2 gives (72 + 15) / 16 = 5 units, 10 bytes.
  const uint64_t bytes = (bits + alignBits - 1) / alignBits * uint64_t(alignBytes);
  return bytes > uint64_t(INT32_MAX) ? 0 : int32_t(bytes);
}

std::unique_ptr<Bitmap> newBitmap(int32_t width, int32_t height, int bitsPerPixel, int alignBytes) {
  if (height <= 0) return nullptr;
  const int32_t rowBytes = alignedRowBytes(width, bitsPerPixel, alignBytes);
  if (rowBytes == 0) return nullptr;
  const uint64_t bytes = uint64_t(rowBytes) * uint64_t(height);
  if (bytes > kMaxBitmapBytes) return nullptr;
  auto store = PixelStore::allocate(size_t(bytes));
  if (!store) return nullptr;
  std::unique_ptr<Bitmap> b(new (std::nothrow) Bitmap);
  if (!b) return nullptr;
  b->width = width;
  b->height = height;
  b->bitsPerPixel = bitsPerPixel;
  b->store = std::move(store);
  // A plain pointer into the store, valid only while the store lives, which is why the bitmap
  // holds both.
  b->top = b->store->data();
  b->stride = rowBytes;
  return b;
}

HBITMAP addBitmap(std::unique_ptr<Bitmap> bitmap) {
  if (!bitmap) return nullptr;
  return toHandle<HBITMAP, Bitmap>(handles::add(std::move(bitmap)));
}

void copyToBgra32(const Bitmap& b, uint8_t* dst, ptrdiff_t dstStride) {
  for (int32_t y = 0; y < b.height; ++y) {
    const uint8_t* src = b.row(y);
    // row() follows the sign of the source stride while the output steps by dstStride, so a
    // bottom-up source also comes out top row first.
    uint8_t* out = dst + ptrdiff_t(y) * dstStride;
    if (b.bitsPerPixel == 32) {
      // Copies the pixels only, never the row padding, since the two strides may differ.
      std::memcpy(out, src, size_t(b.width) * 4);
      continue;
    }
    for (int32_t x = 0; x < b.width; ++x) {
      uint32_t argb;
      if (b.bitsPerPixel == 1) {
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by
        // 5.
        const bool set = (src[x >> 3] >> (7 - (x & 7))) & 1;
        argb = set ? 0xFFFFFFFFu : 0xFF000000u;
      } else {
        const uint8_t* p = src + size_t(x) * 3;
        // Bytes lie blue, green, red in memory, so 10 20 30 (hex) becomes 0xFF302010.
        argb = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      }
      std::memcpy(out + size_t(x) * 4, &argb, 4);
    }
  }
}

bool bitmapPixels(HBITMAP bitmap, BitmapInfo* out) {
  const Bitmap* b = lookup<Bitmap>(bitmap);
  if (!b || !out) return false;
  out->width = b->width;
  out->height = b->height;
  out->bitsPerPixel = b->bitsPerPixel;
  out->isDib = b->isDib;
  out->view = PixelView{};
  // Only 32-bit pixels can be viewed in place. For 1 and 24 bits the call still succeeds but
  // leaves the view empty, and copyBitmapPixels does the conversion.
  if (b->bitsPerPixel == 32) out->view = PixelView{b->store, b->top, b->stride, b->width, b->height};
  return true;
}

bool copyBitmapPixels(HBITMAP bitmap, const PixelView& dst) {
  const Bitmap* b = lookup<Bitmap>(bitmap);
  // The size must match exactly because copyToBgra32 writes width x height pixels without checking
  // bounds.
  if (!b || !dst.valid() || dst.width != b->width || dst.height != b->height) return false;
  copyToBgra32(*b, dst.scan0, dst.stride);
  return true;
}

namespace {

bool knownInfoHeaderSize(DWORD size) {
  // BITMAPINFOHEADER, BITMAPV4HEADER, BITMAPV5HEADER: the first 40 bytes agree.
  return size == sizeof(BITMAPINFOHEADER) || size == 108 || size == 124;
}

BITMAP bitmapRecord(const Bitmap& b) {
  BITMAP bm;
  std::memset(&bm, 0, sizeof bm);
  bm.bmType = 0;
  bm.bmWidth = b.width;
  bm.bmHeight = b.height;
  bm.bmWidthBytes = b.rowBytes();
  bm.bmPlanes = 1;
  bm.bmBitsPixel = WORD(b.bitsPerPixel);
  // The same address that CreateDIBSection hands out; a device-dependent bitmap reports null.
  bm.bmBits = b.isDib ? b.lowest() : nullptr;
  return bm;
}

}  // namespace
}  // namespace qv::win32

using qv::win32::Bitmap;

extern "C" {

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                DWORD offset) {
  // Cleared first, so every failing path below leaves the caller a null pointer.
  if (ppvBits) *ppvBits = nullptr;
  if (!pbmi || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) || hSection || offset) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  BITMAPINFOHEADER h;
  std::memcpy(&h, &pbmi->bmiHeader, sizeof h);
  // INT32_MIN is refused because the negation below would overflow.
  if (!qv::win32::knownInfoHeaderSize(h.biSize) || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN ||
      h.biPlanes != 1 || (h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool bottomUp = h.biHeight > 0;
  const int32_t height = bottomUp ? h.biHeight : -h.biHeight;
  auto b = qv::win32::newBitmap(h.biWidth, height, h.biBitCount, 4);
  if (!b) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  b->isDib = true;
  b->bottomUp = bottomUp;
  if (bottomUp) {
    // The bottom scan line comes first in memory.
    b->top = b->store->data() + ptrdiff_t(height - 1) * b->stride;
    // Negated only after top is computed from the positive stride. With height 3 and 12-byte rows,
    // top is data + 24 and the stride -12, so row(2) is data + 0.
    b->stride = -b->stride;
  }
  // Taken before the move below empties b; the pixels stay put because the registered bitmap keeps
  // the store.
  void* bits = b->lowest();
  HBITMAP handle = qv::win32::addBitmap(std::move(b));
  if (!handle) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (ppvBits) *ppvBits = bits;
  return handle;
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nWidth < 0 || nHeight < 0 || nPlanes != 1 || (nBitCount != 1 && nBitCount != 24 && nBitCount != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (nWidth == 0 || nHeight == 0) {
    // As Win32: a 1 x 1 monochrome bitmap, the initial bits ignored.
    return qv::win32::addBitmap(qv::win32::newBitmap(1, 1, 1, 2));
  }
  // Rows of a device-dependent bitmap are WORD aligned, in memory and in
  // the initial bits alike.
  auto b = qv::win32::newBitmap(nWidth, nHeight, int(nBitCount), 2);
  if (!b) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // One copy suffices as both sides share the row layout. The caller must supply rowBytes x height
  // bytes: a 17-pixel monochrome row takes 4. Without initial bits the pixels stay zero.
  if (lpBits) std::memcpy(b->store->data(), lpBits, size_t(b->rowBytes()) * size_t(b->height));
  HBITMAP handle = qv::win32::addBitmap(std::move(b));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  const Bitmap* b = qv::lookup<Bitmap>(h);
  if (!b || c < 0) return 0;
  // A null buffer asks for the size needed, whatever non-negative c is.
  if (!pv) return b->isDib ? int(sizeof(DIBSECTION)) : int(sizeof(BITMAP));
  const BITMAP bm = qv::win32::bitmapRecord(*b);
  // A DIB asked with a smaller buffer falls through and yields just the BITMAP part, if that fits.
  if (b->isDib && size_t(c) >= sizeof(DIBSECTION)) {
    DIBSECTION ds;
    std::memset(&ds, 0, sizeof ds);
    ds.dsBm = bm;
    ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    ds.dsBmih.biWidth = b->width;
    // The sign restores the row order given at creation, negative for top-down, although height
    // itself is kept positive.
    ds.dsBmih.biHeight = b->bottomUp ? b->height : -b->height;
    ds.dsBmih.biPlanes = 1;
    ds.dsBmih.biBitCount = WORD(b->bitsPerPixel);
    ds.dsBmih.biCompression = BI_RGB;
    ds.dsBmih.biSizeImage = DWORD(b->rowBytes()) * DWORD(b->height);
    std::memcpy(pv, &ds, sizeof ds);
    return int(sizeof ds);
  }
  if (size_t(c) < sizeof(BITMAP)) return 0;
  std::memcpy(pv, &bm, sizeof bm);
  return int(sizeof bm);
}

}  // extern "C"
