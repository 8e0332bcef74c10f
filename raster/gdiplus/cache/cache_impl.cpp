#include "cache/cache_impl.h"

namespace {

// One request: a hit answers the cached object; otherwise the key makes a
// new one, which is stored (a failure too, as a null object) and answered.
template <class Key>
typename Key::Object Request(QVCacheArray<Key, typename Key::Object>& array, Key& key) {
  typename Key::Object object = array.Find(key);
  if (object) return object;
  object = key.Create();
  array.Insert(key, object);  // nulls the object if it could not be kept
  return object;
}

}  // namespace

QVGdiPlusCacheImpl* QVGdiPlusCacheImpl::Create(QVGdiPlus* facade, const QVCacheCapacities& capacities) {
  QVGdiPlusCacheImpl* cache = new QVGdiPlusCacheImpl(facade);
  if (!cache) return nullptr;
  bool made = cache->pens_.MakeSlots(capacities.pens) && cache->solidBrushes_.MakeSlots(capacities.solidBrushes) &&
              cache->hatchBrushes_.MakeSlots(capacities.hatchBrushes) &&
              cache->patternBrushes_.MakeSlots(capacities.patternBrushes) &&
              cache->bitmaps_.MakeSlots(capacities.bitmaps) && cache->fonts_.MakeSlots(capacities.fonts);
  if (!made) {
    delete cache;  // frees the tables already made
    return nullptr;
  }
  return cache;
}

QVGdiPlusCacheImpl::~QVGdiPlusCacheImpl() {
  // Release every entry in array order here; the arrays' own destructors
  // then run in reverse member order and free the tables fonts first.
  ClearAll();
}

void QVGdiPlusCacheImpl::ClearAll() {
  pens_.Clear();
  solidBrushes_.Clear();
  hatchBrushes_.Clear();
  patternBrushes_.Clear();
  bitmaps_.Clear();
  fonts_.Clear();
}

Gdiplus::Pen* QVGdiPlusCacheImpl::GetPen(const QVColor* color, short width, BYTE roundJoin) {
  if (!color) return nullptr;
  QVPenKey key(facade_, *color, width, roundJoin);
  return Request(pens_, key);
}

Gdiplus::Brush* QVGdiPlusCacheImpl::GetSolidBrush(const QVColor* color) {
  if (!color) return nullptr;
  QVSolidBrushKey key(facade_, *color);
  return Request(solidBrushes_, key);
}

Gdiplus::Brush* QVGdiPlusCacheImpl::GetHatchBrush(int hatchStyle, const QVColor* foreground,
                                                  const QVColor* background) {
  if (!foreground || !background) return nullptr;
  QVHatchBrushKey key(facade_, hatchStyle, *foreground, *background);
  return Request(hatchBrushes_, key);
}

Gdiplus::Brush* QVGdiPlusCacheImpl::GetPatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground,
                                                    const QVColor* background, BYTE transparentBackground,
                                                    double scaleX, double scaleY, int offsetX, int offsetY) {
  if (!foreground || !background) return nullptr;
  QVPatternBrushKey key(facade_, pattern, *foreground, *background, transparentBackground, scaleX, scaleY, offsetX,
                        offsetY);
  return Request(patternBrushes_, key);
}

Gdiplus::Font* QVGdiPlusCacheImpl::GetFont(const LOGFONTA* description, Gdiplus::Graphics* graphics) {
  // The key reads the surface's resolution, so without a surface there is
  // nothing to ask for.
  if (!description || !graphics) return nullptr;
  QVFontKey key(facade_, description, graphics);
  return Request(fonts_, key);
}

Gdiplus::Bitmap* QVGdiPlusCacheImpl::GetBitmap(HINSTANCE module, LPCSTR resourceName) {
  QVBitmapKey key(facade_, module, resourceName);
  return Request(bitmaps_, key);
}
