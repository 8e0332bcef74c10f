// HDC: memory device contexts over the pixel memory of the bitmap selected
// into them, as the host and the platform's GdipGetDC use them.
#include <cmath>
#include <new>

#include "win32/bitmap_object.h"
#include "win32/win32_internal.h"

namespace qv::win32 {
namespace {

constexpr float kDefaultDpi = 96.0f;
constexpr int kMaxDpi = 65536;

class Dc : public Object {
 public:
  Dc() : Object(Kind::Dc) {}
  static bool accepts(Kind k) { return k == Kind::Dc; }

  // Unselects the current bitmap and frees the bitmap the DC was made with,
  // unless that one is selected into another DC by now. Handles, not
  // pointers: either bitmap may be gone already.
  ~Dc() override {
    if (Bitmap* b = lookup<Bitmap>(selected)) {
      if (b->selectedInto == self) b->selectedInto = nullptr;
    }
    if (Bitmap* d = lookup<Bitmap>(initial)) {
      if (!d->selectedInto) handles::take(reinterpret_cast<Handle>(initial));
    }
  }

  HDC self = nullptr;
  HBITMAP selected = nullptr;
  HBITMAP initial = nullptr;  // the default bitmap, or the one over borrowed memory
  float dpiX = kDefaultDpi;
  float dpiY = kDefaultDpi;
};

// Registers a DC with its first bitmap selected; null (and nothing left
// behind) on failure.
HDC addDc(std::unique_ptr<Dc> dc, std::unique_ptr<Bitmap> first) {
  if (!dc || !first) return nullptr;
  HBITMAP bitmap = addBitmap(std::move(first));
  if (!bitmap) return nullptr;
  Dc* raw = dc.get();
  HDC handle = toHandle<HDC, Dc>(handles::add(std::move(dc)));
  if (!handle) {
    handles::take(reinterpret_cast<Handle>(bitmap));
    return nullptr;
  }
  raw->self = handle;
  raw->selected = raw->initial = bitmap;
  lookup<Bitmap>(bitmap)->selectedInto = handle;
  return handle;
}

}  // namespace

bool dcPixels(HDC hdc, PixelView* out) {
  const Dc* dc = lookup<Dc>(hdc);
  const Bitmap* b = dc ? lookup<Bitmap>(dc->selected) : nullptr;
  if (!b || !out || b->bitsPerPixel != 32) return false;
  *out = PixelView{b->store, b->top, b->stride, b->width, b->height};
  return true;
}

bool dcResolution(HDC hdc, float* dpiX, float* dpiY) {
  const Dc* dc = lookup<Dc>(hdc);
  if (!dc) return false;
  if (dpiX) *dpiX = dc->dpiX;
  if (dpiY) *dpiY = dc->dpiY;
  return true;
}

HDC createDcOver(const PixelView& view, float dpiX, float dpiY) {
  if (!view.valid() || !view.store || !(dpiX > 0 && dpiX <= kMaxDpi) || !(dpiY > 0 && dpiY <= kMaxDpi)) {
    return nullptr;
  }
  const int64_t rowBytes = view.stride < 0 ? -int64_t(view.stride) : int64_t(view.stride);
  if (rowBytes < int64_t(view.width) * 4) return nullptr;
  std::unique_ptr<Dc> dc(new (std::nothrow) Dc);
  std::unique_ptr<Bitmap> b(new (std::nothrow) Bitmap);
  if (!dc || !b) return nullptr;
  dc->dpiX = dpiX;
  dc->dpiY = dpiY;
  b->width = view.width;
  b->height = view.height;
  b->bitsPerPixel = 32;
  b->isDib = true;
  b->bottomUp = view.stride < 0;
  b->store = view.store;
  b->top = view.scan0;
  b->stride = view.stride;
  return addDc(std::move(dc), std::move(b));
}

}  // namespace qv::win32

using qv::win32::Bitmap;
using qv::win32::Dc;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  const Dc* like = nullptr;
  if (hdc && !(like = qv::lookup<Dc>(hdc))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  std::unique_ptr<Dc> dc(new (std::nothrow) Dc);
  if (!dc) return nullptr;
  if (like) {
    dc->dpiX = like->dpiX;
    dc->dpiY = like->dpiY;
  }
  // A new memory DC holds a 1 x 1 monochrome bitmap until one is selected.
  HDC handle = qv::win32::addDc(std::move(dc), qv::win32::newBitmap(1, 1, 1, 2));
  if (!handle) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

BOOL WINAPI DeleteDC(HDC hdc) {
  if (!qv::lookup<Dc>(hdc)) return FALSE;
  return qv::handles::take(reinterpret_cast<qv::Handle>(hdc)) ? TRUE : FALSE;
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  Dc* dc = qv::lookup<Dc>(hdc);
  Bitmap* next = qv::lookup<Bitmap>(h);
  if (!dc || !next) return nullptr;
  HBITMAP nextHandle = static_cast<HBITMAP>(h);
  if (next->selectedInto == hdc) return h;
  if (next->selectedInto && qv::lookup<Dc>(next->selectedInto)) return nullptr;  // one DC at a time
  HBITMAP previous = dc->selected;
  if (Bitmap* old = qv::lookup<Bitmap>(previous)) old->selectedInto = nullptr;
  next->selectedInto = hdc;
  dc->selected = nextHandle;
  return previous;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
  const Dc* dc = qv::lookup<Dc>(hdc);
  if (!dc) return 0;
  const Bitmap* b = qv::lookup<Bitmap>(dc->selected);
  switch (index) {
    case LOGPIXELSX:
      return int(std::lround(dc->dpiX));
    case LOGPIXELSY:
      return int(std::lround(dc->dpiY));
    case HORZRES:
      return b ? b->width : 0;
    case VERTRES:
      return b ? b->height : 0;
    case BITSPIXEL:
      return b ? b->bitsPerPixel : 0;
    case PLANES:
      return 1;
    default:
      return 0;
  }
}

BOOL WINAPI QVSetDCResolution(HDC hdc, int dpiX, int dpiY) {
  Dc* dc = qv::lookup<Dc>(hdc);
  if (!dc || dpiX <= 0 || dpiY <= 0 || dpiX > qv::win32::kMaxDpi || dpiY > qv::win32::kMaxDpi) return FALSE;
  dc->dpiX = float(dpiX);
  dc->dpiY = float(dpiY);
  return TRUE;
}

}  // extern "C"
