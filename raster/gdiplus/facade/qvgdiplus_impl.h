// QVGdiPlusImpl: the drawing facade behind QVGdiPlus. Each subject lives in
// its own source file (lifetime, surfaces, modes, clipping, shapes, arcs,
// pens, brushes, fonts, text, bitmaps, scaled images, layers, metafiles).
//
// Operations built on other operations call them through the interface (a
// virtual call on this), so that a derived class's override takes effect.
#ifndef QV_FACADE_QVGDIPLUS_IMPL_H
#define QV_FACADE_QVGDIPLUS_IMPL_H

#include <cstddef>

#include "exports/qvgdiplus.h"

class QVGdiPlusImpl : public QVGdiPlus {
 public:
  // Every live facade holds the rendering platform running: the first one
  // starts it, the last one destroyed stops it.
  QVGdiPlusImpl();
  ~QVGdiPlusImpl() override;
  QVGdiPlusImpl(const QVGdiPlusImpl&) = delete;
  QVGdiPlusImpl& operator=(const QVGdiPlusImpl&) = delete;

  // Facades come from the general heap; a failed allocation makes the
  // new-expression yield null before any construction (the platform's
  // start-up count stays untouched).
  static void* operator new(std::size_t size) noexcept;
  static void operator delete(void* p) noexcept;

  // Test seam: the n-th facade allocation from now fails (n >= 1); 0 turns
  // it off.
  static void FailNthAllocation(int n);

  // Surfaces.
  bool CreateGraphics(HDC dc, Gdiplus::Graphics** graphics, HRGN clip) override;
  bool CreateGraphicsForDevice(HDC dc, HANDLE device, Gdiplus::Graphics** graphics, HRGN clip) override;
  bool DeleteGraphics(Gdiplus::Graphics** graphics) override;
  // Shapes.
  bool FillPolygon(const Gdiplus::Point* points, int count, Gdiplus::Graphics* graphics,
                   Gdiplus::Brush* brush) override;
  bool FillRect(const Gdiplus::Rect* rect, Gdiplus::Graphics* graphics, Gdiplus::Brush* brush) override;
  bool DrawRect(const Gdiplus::Rect* rect, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) override;
  bool DrawRoundRect(const Gdiplus::Rect* rect, int cornerWidth, int cornerHeight, Gdiplus::Graphics* graphics,
                     Gdiplus::Brush* brush, Gdiplus::Pen* pen) override;
  bool FillEllipse(const Gdiplus::Rect* bounds, Gdiplus::Graphics* graphics, Gdiplus::Brush* brush) override;
  bool DrawEllipse(const Gdiplus::Rect* bounds, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) override;
  bool FillPie(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY, Gdiplus::Graphics* graphics,
               Gdiplus::Brush* brush) override;
  bool DrawPie(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY, Gdiplus::Graphics* graphics,
               Gdiplus::Pen* pen) override;
  bool DrawPolyline(const Gdiplus::Point* points, int count, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen,
                    BYTE unused) override;
  bool DrawLine(int x1, int y1, int x2, int y2, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) override;
  bool DrawLinePoints(const Gdiplus::Point* from, const Gdiplus::Point* to, Gdiplus::Graphics* graphics,
                      Gdiplus::Pen* pen) override;
  bool DrawArc(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY, Gdiplus::Graphics* graphics,
               Gdiplus::Pen* pen) override;
  // Text.
  bool DrawText(int x, int y, const char* text, int length, int angle, Gdiplus::Graphics* graphics, Gdiplus::Font* font,
                Gdiplus::Brush* brush, BYTE halo, int haloWidth, QVColor haloColor, BYTE shadow, int shadowDx,
                int shadowDy, QVColor shadowColor, BYTE box, int boxGrow, QVColor boxColor, int boxExtraWidth) override;
  // Bitmaps.
  bool DrawBitmapHandle(HBITMAP bitmap, const Gdiplus::Rect* dst, const Gdiplus::Rect* src, BYTE recolour,
                        const QVColor* foreground, BYTE transparent, const QVColor* background,
                        Gdiplus::Graphics* graphics, short opacity) override;
  bool DrawBitmap(Gdiplus::Bitmap* image, const Gdiplus::Rect* dst, const Gdiplus::Rect* src, BYTE recolour,
                  const QVColor* foreground, BYTE transparent, const QVColor* background, Gdiplus::Graphics* graphics,
                  short opacity) override;
  bool DrawBitmapAt(Gdiplus::Bitmap* image, const Gdiplus::Point* dstCorner, int dstWidth, int dstHeight,
                    const Gdiplus::Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                    const QVColor* foreground, BYTE transparent, const QVColor* background, Gdiplus::Graphics* graphics,
                    short opacity) override;
  bool DrawBitmapHandleAt(HBITMAP bitmap, const Gdiplus::Point* dstCorner, int dstWidth, int dstHeight,
                          const Gdiplus::Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                          const QVColor* foreground, BYTE transparent, const QVColor* background,
                          Gdiplus::Graphics* graphics, short opacity) override;
  bool DrawCachedBitmap(Gdiplus::CachedBitmap* cached, Gdiplus::Graphics* graphics, int x, int y) override;
  bool CopyImageRect(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect) override;
  // Pens, brushes and fonts.
  void CreateSolidBrushArgb(BYTE alpha, BYTE red, BYTE green, BYTE blue, Gdiplus::Brush** brush) override;
  void CreateSolidBrush(const QVColor* color, Gdiplus::Brush** brush) override;
  Gdiplus::Status CreateHatchBrush(int hatchStyle, const QVColor* foreground, const QVColor* background,
                                   Gdiplus::Brush** brush) override;
  void CreatePatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background, double scaleX,
                          double scaleY, int offsetX, int offsetY, Gdiplus::Brush** brush) override;
  void CreatePatternBrushRgb(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background,
                             BYTE transparentBackground, BYTE alpha, double scaleX, double scaleY, int offsetX,
                             int offsetY, Gdiplus::Brush** brush) override;
  Gdiplus::Font* CreateFont(const LOGFONTA* description, Gdiplus::Graphics* graphics, Gdiplus::Font** font) override;
  Gdiplus::Status CreatePen(const QVColor* color, short width, BYTE roundJoin, Gdiplus::Pen** pen) override;
  void DeleteBrush(Gdiplus::Brush** brush) override;
  void DeletePen(Gdiplus::Pen** pen) override;
  void DeleteFont(Gdiplus::Font** font) override;
  // Surfaces, continued.
  void Flush(Gdiplus::Graphics* graphics) override;
  bool SetRenderingOrigin(int x, int y, Gdiplus::Graphics* graphics) override;
  // Metafiles.
  bool BeginMetafile(const char* fileName, int emfType, const Gdiplus::Rect* frameRect,
                     const Gdiplus::Rect* pictureRect, BYTE useSourceRect, const Gdiplus::Rect* sourceRect,
                     HDC referenceDC, Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                     int32_t* reservedSlot) override;
  bool EndMetafile(Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot, int32_t* reservedSlot) override;
  // Surfaces, continued.
  HDC GetGraphicsDC(Gdiplus::Graphics* graphics) override;
  void ReleaseGraphicsDC(Gdiplus::Graphics* graphics, HDC* dc) override;
  uint32_t SaveState(Gdiplus::Graphics* graphics) override;
  bool RestoreState(Gdiplus::Graphics* graphics, uint32_t state) override;
  // Clipping, regions and paths.
  Gdiplus::GraphicsPath* CreatePath(Gdiplus::Graphics* graphics) override;
  bool DeletePath(Gdiplus::GraphicsPath** path) override;
  bool GetPathRegion(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, HRGN* region) override;
  int GetClipRegion(Gdiplus::Graphics* graphics, HRGN* region) override;
  void SetClipRect(Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect, HRGN region, int32_t unused) override;
  bool SetClipRegion(Gdiplus::Graphics* graphics, HRGN region) override;
  void ResetClip(Gdiplus::Graphics* graphics) override;
  bool AddPathPolygon(const Gdiplus::Point* points, int count, Gdiplus::GraphicsPath* path) override;
  // Layers, scaled images and cached bitmaps.
  bool CreateLayer(int width, int height, BYTE blend, Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics) override;
  bool CreateLayerForRect(const Gdiplus::Rect* rect, BYTE blend, Gdiplus::Bitmap** image,
                          Gdiplus::Graphics** graphics) override;
  bool DeleteLayer(Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics) override;
  bool DrawImageScaled(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, short opacity, int offsetX, int offsetY,
                       const Gdiplus::Rect* dst, const Gdiplus::Rect* src) override;
  bool ScrollLayer(Gdiplus::Graphics* clipSource, Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics, int32_t unused,
                   int dx, int dy, BYTE clear) override;
  bool CreateCachedBitmap(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, Gdiplus::CachedBitmap** cached) override;
  bool DeleteCachedBitmap(Gdiplus::CachedBitmap** cached) override;
  Gdiplus::GraphicsPath* GetScratchPath(Gdiplus::Graphics* graphics) override;
  // Rendering modes.
  int GetAntiAlias(Gdiplus::Graphics* graphics) override;
  Gdiplus::Status SetAntiAlias(Gdiplus::Graphics* graphics, int on) override;
  int GetTextAntiAlias(Gdiplus::Graphics* graphics) override;
  Gdiplus::Status SetTextAntiAlias(Gdiplus::Graphics* graphics, int on) override;
  int GetInterpolationQuality(Gdiplus::Graphics* graphics) override;
  Gdiplus::Status SetInterpolationQuality(Gdiplus::Graphics* graphics, int quality) override;
  bool GetFillAntiAlias() override;
  void SetFillAntiAlias(BYTE on) override;
  // Helpers.
  int MapHatchStyle(int index) override;
  Gdiplus::Bitmap* CreateBitmapFromHandle(HBITMAP bitmap, BYTE* converted, BYTE deleteHandle) override;
  double VectorAngle(double y, double x) override;

 protected:
  // Runs one platform fill under the fill anti-alias flag: with the flag
  // false, anti-aliasing is switched off through the interface for the fill
  // and the surface's switch is put back afterwards. The result is the
  // fill's own; the switching does not change it.
  template <typename Fill>
  Gdiplus::Status RunFill(Gdiplus::Graphics* graphics, Fill fill) {
    if (fillAntiAlias_) return fill();
    const int kept = GetAntiAlias(graphics);
    SetAntiAlias(graphics, 0);
    const Gdiplus::Status status = fill();
    SetAntiAlias(graphics, kept);
    return status;
  }

  // Owned; made on first request by GetScratchPath, reused by DrawText.
  Gdiplus::GraphicsPath* scratchPath_ = nullptr;
  // Whether fills are anti-aliased at all; applies to every surface.
  bool fillAntiAlias_ = true;
  // Owned; holds a surface's world transform while rotated text is drawn.
  Gdiplus::Matrix* savedTransform_ = nullptr;
};

#endif
