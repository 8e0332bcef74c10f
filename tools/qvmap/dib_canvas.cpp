/*
 * Backs a memory DC with a bitmap whose pixels can be read through a pointer, so what is drawn on
 * the DC appears in pixels().
 */
#include "dib_canvas.h"

#include <cstring>

namespace qvmap {

bool DibCanvas::open(int width, int height) {
  // One canvas opens once: an existing DC makes a second call fail.
  if (dc_ || width <= 0 || height <= 0) return false;
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_ = CreateCompatibleDC(nullptr);
  if (!dc_) return false;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_ || !bits) return false;
  pixels_ = static_cast<uint32_t*>(bits);
  previous_ = SelectObject(dc_, bitmap_);
  width_ = width;
  height_ = height;
  return true;
}

DibCanvas::~DibCanvas() {
  // GDI won't delete a bitmap that is still selected, so the original goes back first.
  if (dc_ && previous_) SelectObject(dc_, previous_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

}  // namespace qvmap
