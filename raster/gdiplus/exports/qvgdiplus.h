// The host's header: the drawing facade QVGdiPlus, the resource cache
// QVGdiPlusCache and the four functions that libqvgdiplus exports.
//
// The host calls the operations by their position in the interfaces, so the
// order of the virtual functions below is binding: the virtual destructor
// first, then operations 1 to 67 (the cache: 1 to 6). Never reorder them.
#ifndef QV_QVGDIPLUS_H
#define QV_QVGDIPLUS_H

#include <stdint.h>

#include "gdiplus.h"
#include "windows.h"

// A colour crosses the boundary as a 32-bit ARGB value, alpha in the top byte.
typedef Gdiplus::ARGB QVColor;

class QVGdiPlus {
 public:
  virtual ~QVGdiPlus() {}

  // Surfaces.
  virtual bool CreateGraphics(HDC dc, Gdiplus::Graphics** graphics, HRGN clip) = 0;                      // 1
  virtual bool CreateGraphicsForDevice(HDC dc, HANDLE device, Gdiplus::Graphics** graphics,
                                       HRGN clip) = 0;                                                    // 2
  virtual bool DeleteGraphics(Gdiplus::Graphics** graphics) = 0;                                          // 3
  // Shapes.
  virtual bool FillPolygon(const Gdiplus::Point* points, int count, Gdiplus::Graphics* graphics,
                           Gdiplus::Brush* brush) = 0;                                                    // 4
  virtual bool FillRect(const Gdiplus::Rect* rect, Gdiplus::Graphics* graphics, Gdiplus::Brush* brush) = 0;  // 5
  virtual bool DrawRect(const Gdiplus::Rect* rect, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;      // 6
  virtual bool DrawRoundRect(const Gdiplus::Rect* rect, int cornerWidth, int cornerHeight,
                             Gdiplus::Graphics* graphics, Gdiplus::Brush* brush, Gdiplus::Pen* pen) = 0;  // 7
  virtual bool FillEllipse(const Gdiplus::Rect* bounds, Gdiplus::Graphics* graphics,
                           Gdiplus::Brush* brush) = 0;                                                    // 8
  virtual bool DrawEllipse(const Gdiplus::Rect* bounds, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 9
  virtual bool FillPie(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY,
                       Gdiplus::Graphics* graphics, Gdiplus::Brush* brush) = 0;                           // 10
  virtual bool DrawPie(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY,
                       Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;                               // 11
  virtual bool DrawPolyline(const Gdiplus::Point* points, int count, Gdiplus::Graphics* graphics,
                            Gdiplus::Pen* pen, BYTE unused) = 0;                                          // 12
  virtual bool DrawLine(int x1, int y1, int x2, int y2, Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;  // 13
  virtual bool DrawLinePoints(const Gdiplus::Point* from, const Gdiplus::Point* to, Gdiplus::Graphics* graphics,
                              Gdiplus::Pen* pen) = 0;                                                     // 14
  virtual bool DrawArc(const Gdiplus::Rect* bounds, int startX, int startY, int endX, int endY,
                       Gdiplus::Graphics* graphics, Gdiplus::Pen* pen) = 0;                               // 15
  // Text.
  virtual bool DrawText(int x, int y, const char* text, int length, int angle, Gdiplus::Graphics* graphics,
                        Gdiplus::Font* font, Gdiplus::Brush* brush, BYTE halo, int haloWidth, QVColor haloColor,
                        BYTE shadow, int shadowDx, int shadowDy, QVColor shadowColor, BYTE box, int boxGrow,
                        QVColor boxColor, int boxExtraWidth) = 0;                                         // 16
  // Bitmaps.
  virtual bool DrawBitmapHandle(HBITMAP bitmap, const Gdiplus::Rect* dst, const Gdiplus::Rect* src,
                                BYTE recolour, const QVColor* foreground, BYTE transparent,
                                const QVColor* background, Gdiplus::Graphics* graphics, short opacity) = 0;  // 17
  virtual bool DrawBitmap(Gdiplus::Bitmap* image, const Gdiplus::Rect* dst, const Gdiplus::Rect* src,
                          BYTE recolour, const QVColor* foreground, BYTE transparent, const QVColor* background,
                          Gdiplus::Graphics* graphics, short opacity) = 0;                                // 18
  virtual bool DrawBitmapAt(Gdiplus::Bitmap* image, const Gdiplus::Point* dstCorner, int dstWidth, int dstHeight,
                            const Gdiplus::Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                            const QVColor* foreground, BYTE transparent, const QVColor* background,
                            Gdiplus::Graphics* graphics, short opacity) = 0;                              // 19
  virtual bool DrawBitmapHandleAt(HBITMAP bitmap, const Gdiplus::Point* dstCorner, int dstWidth, int dstHeight,
                                  const Gdiplus::Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                                  const QVColor* foreground, BYTE transparent, const QVColor* background,
                                  Gdiplus::Graphics* graphics, short opacity) = 0;                        // 20
  virtual bool DrawCachedBitmap(Gdiplus::CachedBitmap* cached, Gdiplus::Graphics* graphics, int x, int y) = 0;  // 21
  virtual bool CopyImageRect(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect) = 0;  // 22
  // Pens, brushes and fonts.
  virtual void CreateSolidBrushArgb(BYTE alpha, BYTE red, BYTE green, BYTE blue, Gdiplus::Brush** brush) = 0;  // 23
  virtual void CreateSolidBrush(const QVColor* color, Gdiplus::Brush** brush) = 0;                        // 24
  virtual Gdiplus::Status CreateHatchBrush(int hatchStyle, const QVColor* foreground, const QVColor* background,
                                           Gdiplus::Brush** brush) = 0;                                   // 25
  virtual void CreatePatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground, const QVColor* background,
                                  double scaleX, double scaleY, int offsetX, int offsetY,
                                  Gdiplus::Brush** brush) = 0;                                            // 26
  virtual void CreatePatternBrushRgb(Gdiplus::Bitmap* pattern, const QVColor* foreground,
                                     const QVColor* background, BYTE transparentBackground, BYTE alpha,
                                     double scaleX, double scaleY, int offsetX, int offsetY,
                                     Gdiplus::Brush** brush) = 0;                                         // 27
  virtual Gdiplus::Font* CreateFont(const LOGFONTA* description, Gdiplus::Graphics* graphics,
                                    Gdiplus::Font** font) = 0;                                            // 28
  virtual Gdiplus::Status CreatePen(const QVColor* color, short width, BYTE roundJoin, Gdiplus::Pen** pen) = 0;  // 29
  virtual void DeleteBrush(Gdiplus::Brush** brush) = 0;                                                   // 30
  virtual void DeletePen(Gdiplus::Pen** pen) = 0;                                                         // 31
  virtual void DeleteFont(Gdiplus::Font** font) = 0;                                                      // 32
  // Surfaces, continued.
  virtual void Flush(Gdiplus::Graphics* graphics) = 0;                                                    // 33
  virtual bool SetRenderingOrigin(int x, int y, Gdiplus::Graphics* graphics) = 0;                         // 34
  // Metafiles.
  virtual bool BeginMetafile(const char* fileName, int emfType, const Gdiplus::Rect* frameRect,
                             const Gdiplus::Rect* pictureRect, BYTE useSourceRect, const Gdiplus::Rect* sourceRect,
                             HDC referenceDC, Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                             int32_t* reservedSlot) = 0;                                                  // 35
  virtual bool EndMetafile(Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                           int32_t* reservedSlot) = 0;                                                    // 36
  // Surfaces, continued.
  virtual HDC GetGraphicsDC(Gdiplus::Graphics* graphics) = 0;                                             // 37
  virtual void ReleaseGraphicsDC(Gdiplus::Graphics* graphics, HDC* dc) = 0;                               // 38
  virtual uint32_t SaveState(Gdiplus::Graphics* graphics) = 0;                                            // 39
  virtual bool RestoreState(Gdiplus::Graphics* graphics, uint32_t state) = 0;                             // 40
  // Clipping, regions and paths.
  virtual Gdiplus::GraphicsPath* CreatePath(Gdiplus::Graphics* graphics) = 0;                             // 41
  virtual bool DeletePath(Gdiplus::GraphicsPath** path) = 0;                                              // 42
  virtual bool GetPathRegion(Gdiplus::Graphics* graphics, Gdiplus::GraphicsPath* path, HRGN* region) = 0;  // 43
  virtual int GetClipRegion(Gdiplus::Graphics* graphics, HRGN* region) = 0;                               // 44
  virtual void SetClipRect(Gdiplus::Graphics* graphics, const Gdiplus::Rect* rect, HRGN region,
                           int32_t unused) = 0;                                                           // 45
  virtual bool SetClipRegion(Gdiplus::Graphics* graphics, HRGN region) = 0;                               // 46
  virtual void ResetClip(Gdiplus::Graphics* graphics) = 0;                                                // 47
  virtual bool AddPathPolygon(const Gdiplus::Point* points, int count, Gdiplus::GraphicsPath* path) = 0;  // 48
  // Layers, scaled images and cached bitmaps.
  virtual bool CreateLayer(int width, int height, BYTE blend, Gdiplus::Bitmap** image,
                           Gdiplus::Graphics** graphics) = 0;                                             // 49
  virtual bool CreateLayerForRect(const Gdiplus::Rect* rect, BYTE blend, Gdiplus::Bitmap** image,
                                  Gdiplus::Graphics** graphics) = 0;                                      // 50
  virtual bool DeleteLayer(Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics) = 0;                    // 51
  virtual bool DrawImageScaled(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics, short opacity, int offsetX,
                               int offsetY, const Gdiplus::Rect* dst, const Gdiplus::Rect* src) = 0;      // 52
  virtual bool ScrollLayer(Gdiplus::Graphics* clipSource, Gdiplus::Bitmap** image, Gdiplus::Graphics** graphics,
                           int32_t unused, int dx, int dy, BYTE clear) = 0;                               // 53
  virtual bool CreateCachedBitmap(Gdiplus::Bitmap* image, Gdiplus::Graphics* graphics,
                                  Gdiplus::CachedBitmap** cached) = 0;                                    // 54
  virtual bool DeleteCachedBitmap(Gdiplus::CachedBitmap** cached) = 0;                                    // 55
  virtual Gdiplus::GraphicsPath* GetScratchPath(Gdiplus::Graphics* graphics) = 0;                         // 56
  // Rendering modes.
  virtual int GetAntiAlias(Gdiplus::Graphics* graphics) = 0;                                              // 57
  virtual Gdiplus::Status SetAntiAlias(Gdiplus::Graphics* graphics, int on) = 0;                          // 58
  virtual int GetTextAntiAlias(Gdiplus::Graphics* graphics) = 0;                                          // 59
  virtual Gdiplus::Status SetTextAntiAlias(Gdiplus::Graphics* graphics, int on) = 0;                      // 60
  virtual int GetInterpolationQuality(Gdiplus::Graphics* graphics) = 0;                                   // 61
  virtual Gdiplus::Status SetInterpolationQuality(Gdiplus::Graphics* graphics, int quality) = 0;          // 62
  virtual bool GetFillAntiAlias() = 0;                                                                    // 63
  virtual void SetFillAntiAlias(BYTE on) = 0;                                                             // 64
  // Helpers.
  virtual int MapHatchStyle(int index) = 0;                                                               // 65
  virtual Gdiplus::Bitmap* CreateBitmapFromHandle(HBITMAP bitmap, BYTE* converted, BYTE deleteHandle) = 0;  // 66
  virtual double VectorAngle(double y, double x) = 0;                                                     // 67
};

class QVGdiPlusCache {
 public:
  virtual ~QVGdiPlusCache() {}
  virtual Gdiplus::Pen* GetPen(const QVColor* color, short width, BYTE roundJoin) = 0;                    // 1
  virtual Gdiplus::Brush* GetSolidBrush(const QVColor* color) = 0;                                        // 2
  virtual Gdiplus::Brush* GetHatchBrush(int hatchStyle, const QVColor* foreground,
                                        const QVColor* background) = 0;                                   // 3
  virtual Gdiplus::Brush* GetPatternBrush(Gdiplus::Bitmap* pattern, const QVColor* foreground,
                                          const QVColor* background, BYTE transparentBackground, double scaleX,
                                          double scaleY, int offsetX, int offsetY) = 0;                   // 4
  virtual Gdiplus::Font* GetFont(const LOGFONTA* description, Gdiplus::Graphics* graphics) = 0;           // 5
  virtual Gdiplus::Bitmap* GetBitmap(HINSTANCE module, LPCSTR resourceName) = 0;                          // 6
};

#if defined(QV_BUILDING_LIBRARY)
#define QV_EXPORT __attribute__((visibility("default")))
#else
#define QV_EXPORT
#endif

extern "C" {
// A new facade, or null when it cannot be allocated. The first facade starts
// the rendering platform; the last one destroyed stops it.
QV_EXPORT QVGdiPlus* CreateGdiPlus(void);
// False for null; otherwise destroys the facade and answers true.
QV_EXPORT bool DestroyGdiPlus(QVGdiPlus* facade);
// A cache over a facade with capacities for pens, solid brushes, hatch
// brushes, pattern brushes, bitmaps and fonts, or null. Destroy caches before
// their facade.
QV_EXPORT QVGdiPlusCache* CreateGdiPlusCache(QVGdiPlus* facade, uint32_t pens, uint32_t solidBrushes,
                                             uint32_t hatchBrushes, uint32_t patternBrushes, uint32_t bitmaps,
                                             uint32_t fonts);
// False for null; otherwise destroys the cache and answers true.
QV_EXPORT bool DestroyGdiPlusCache(QVGdiPlusCache* cache);
}

#endif
