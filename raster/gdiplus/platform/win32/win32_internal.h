// What the rest of the platform may know of the Win32 stand-ins: the pixel
// memory behind a DC or bitmap, DC resolution, and the pixman region behind
// an HRGN. Nothing outside platform/ includes this.
#pragma once

#include <pixman.h>

#include <memory>
#include <vector>

#include "common/pixels.h"
#include "windows.h"

namespace qv::win32 {

// The 32-bit pixels a DC draws into (its selected bitmap), top row first
// whatever the DIB's orientation. False for an unknown DC or one without a
// 32-bit bitmap selected.
bool dcPixels(HDC hdc, PixelView* out);

// The resolution a DC reports (96 dpi until QVSetDCResolution). False for an
// unknown DC.
bool dcResolution(HDC hdc, float* dpiX, float* dpiY);

// The pixels of a bitmap handle: bits per pixel (1, 24 or 32 here) and, for
// 32-bit bitmaps, a view of the memory (top row first).
struct BitmapInfo {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool isDib = false;
  PixelView view;  // only for 32-bit bitmaps
};
bool bitmapPixels(HBITMAP bitmap, BitmapInfo* out);

// Copies any bitmap (1, 24 or 32 bits) into dst as 32-bit 0xAARRGGBB words,
// top row first. 32-bit pixels are copied as they are; 1-bit (0 black,
// 1 white) and 24-bit pixels get alpha 255. False for an unknown handle or
// a view whose size is not the bitmap's.
bool copyBitmapPixels(HBITMAP bitmap, const PixelView& dst);

// A DC of the stand-in over existing pixel memory, as GdipGetDC hands out for
// a bitmap surface. Deleted with DeleteDC.
HDC createDcOver(const PixelView& view, float dpiX, float dpiY);

// The region behind an HRGN (device coordinates), or null for an unknown
// handle. Valid until the handle is deleted.
const pixman_region32_t* regionOf(HRGN hrgn);

// A new HRGN holding a copy of the region; null when out of memory.
HRGN createRegion(const pixman_region32_t* region);

// A new HENHMETAFILE holding the bytes of a finished metafile; null when
// out of memory.
HENHMETAFILE createEnhMetafile(std::vector<uint8_t> bytes);

}  // namespace qv::win32
