// QVGdiPlusCacheImpl: the resource cache handed to the host. Six LRU arrays,
// one per kind of object, in the array order pens, solid brushes, hatch
// brushes, pattern brushes, bitmaps, fonts; that order rules creation,
// ClearAll and destruction. The cache makes and frees every object through
// its facade, which it does not own.
#ifndef QV_CACHE_IMPL_H
#define QV_CACHE_IMPL_H

#include "cache/cache_array.h"
#include "cache/cache_keys.h"
#include "cache/cache_memory.h"

// Capacities of the six arrays, in array order.
struct QVCacheCapacities {
  uint32_t pens;
  uint32_t solidBrushes;
  uint32_t hatchBrushes;
  uint32_t patternBrushes;
  uint32_t bitmaps;
  uint32_t fonts;
};

class QVGdiPlusCacheImpl : public QVGdiPlusCache {
 public:
  typedef QVCacheArray<QVPenKey, Gdiplus::Pen*> PenArray;
  typedef QVCacheArray<QVSolidBrushKey, Gdiplus::Brush*> SolidBrushArray;
  typedef QVCacheArray<QVHatchBrushKey, Gdiplus::Brush*> HatchBrushArray;
  typedef QVCacheArray<QVPatternBrushKey, Gdiplus::Brush*> PatternBrushArray;
  typedef QVCacheArray<QVBitmapKey, Gdiplus::Bitmap*> BitmapArray;
  typedef QVCacheArray<QVFontKey, Gdiplus::Font*> FontArray;

  QV_CACHE_HEAP_MEMBERS

  // A new cache, or null when memory for it or a slot table cannot be had
  // (nothing is left behind then). The facade may be null: every request
  // then answers null.
  static QVGdiPlusCacheImpl* Create(QVGdiPlus* facade, const QVCacheCapacities& capacities);

  // Releases every entry in array order, then frees the slot tables in the
  // reverse order.
  ~QVGdiPlusCacheImpl() override;
  QVGdiPlusCacheImpl(const QVGdiPlusCacheImpl&) = delete;
  QVGdiPlusCacheImpl& operator=(const QVGdiPlusCacheImpl&) = delete;

  // A pointer argument that is null (a colour, the description, the
  // surface) answers null and touches no array.
  Gdiplus::Pen* GetPen(const QVColor* color, short width, BYTE roundJoin) override;  // 1
  Gdiplus::Brush* GetSolidBrush(const QVColor* color) override;                      // 2
  Gdiplus::Brush* GetHatchBrush(int hatchStyle, const QVColor* foreground,
                                const QVColor* background) override;  // 3
  Gdiplus::Brush* GetPatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background,
                                  BYTE transparentBackground, double scaleX, double scaleY, int offsetX,
                                  int offsetY) override;                                      // 4
  Gdiplus::Font* GetFont(const LOGFONTA* description, Gdiplus::Graphics* graphics) override;  // 5
  Gdiplus::Bitmap* GetBitmap(HINSTANCE module, LPCSTR resourceName) override;                 // 6
  // Empties the six arrays in array order; the cache stays usable.
  virtual void ClearAll();  // 7

  // The arrays, for tests.
  PenArray& Pens() { return pens_; }
  SolidBrushArray& SolidBrushes() { return solidBrushes_; }
  HatchBrushArray& HatchBrushes() { return hatchBrushes_; }
  PatternBrushArray& PatternBrushes() { return patternBrushes_; }
  BitmapArray& Bitmaps() { return bitmaps_; }
  FontArray& Fonts() { return fonts_; }

 private:
  explicit QVGdiPlusCacheImpl(QVGdiPlus* facade) : facade_(facade) {}

  QVGdiPlus* facade_;  // not owned
  PenArray pens_;
  SolidBrushArray solidBrushes_;
  HatchBrushArray hatchBrushes_;
  PatternBrushArray patternBrushes_;
  BitmapArray bitmaps_;
  FontArray fonts_;
};

#endif
