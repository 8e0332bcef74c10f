// The seam between a Graphics and what it draws on. Each public method does
// the work every device shares (an empty clip or an empty shape draws
// nothing; arguments were checked by the flat API) and then calls the
// device's own part, so the raster and recording devices cannot drift apart
// on the shared rules.
#pragma once

#include "device/graphics_settings.h"
#include "geometry/path_data.h"
#include "gdiplustypes.h"
#include "core/failure.h"

namespace qv {

class BitmapObject;
class BrushObject;
class ImageAttributesObject;
class PenObject;
struct PixelView;

// What an image draw samples: a bitmap with optional attributes (applied to
// its pixels before sampling), or pixels already prepared as premultiplied
// words, as a cached bitmap holds them.
struct ImageSource {
  const BitmapObject* bitmap = nullptr;
  const ImageAttributesObject* attributes = nullptr;
  const PixelView* prepared = nullptr;  // used when bitmap is null
  bool preparedOpaque = false;          // every prepared pixel has alpha 255
};

// Where an image lands: the source rectangle in pixels (negative sizes
// mirror) and the world points that its top-left, top-right and
// bottom-left corners map to.
struct ImagePlacement {
  Gdiplus::RectF source;
  Gdiplus::PointF corners[3];
};

// What one drawing call needs besides its shape and paint.
struct DrawContext {
  const GraphicsSettings& settings;
  Matrix2D worldToDevice;  // world, page unit and page scale together
  bool antialias() const {
    auto m = settings.smoothingMode;
    return m == Gdiplus::SmoothingModeAntiAlias || m == Gdiplus::SmoothingModeHighQuality ||
           m == Gdiplus::SmoothingModeAntiAlias8x8;
  }
};

class Device {
 public:
  virtual ~Device() = default;

  // Sets every pixel inside the clip to the colour (source copy).
  Gdiplus::Status clear(Gdiplus::ARGB color, const GraphicsSettings& s) {
    if (s.clip.isEmpty()) return Gdiplus::Ok;
    return onClear(color, s);
  }

  // Fills the path (world coordinates) with the brush, by the path's rule.
  Gdiplus::Status fillPath(const PathData& path, const BrushObject& brush, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || path.empty()) return Gdiplus::Ok;
    return onFillPath(path, brush, ctx);
  }

  // Fills the path, which the run describes exactly (see currentRun), with
  // the brush by the path's rule. Devices may reuse work done for the run's
  // outlines at earlier calls; the pixels stay those of fillPath within
  // the anti-aliasing of the edges.
  Gdiplus::Status fillRun(const OutlineRun& run, const PathData& path, const BrushObject& brush,
                          const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || path.empty()) return Gdiplus::Ok;
    return onFillRun(run, path, brush, ctx);
  }

  // Strokes every figure of the path (world coordinates) with the pen.
  Gdiplus::Status strokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || path.empty()) return Gdiplus::Ok;
    return onStrokePath(path, pen, ctx);
  }

  // Strokes the path, which the run describes exactly, with the pen; as
  // strokePath, within the anti-aliasing of the edges.
  Gdiplus::Status strokeRun(const OutlineRun& run, const PathData& path, const PenObject& pen,
                            const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || path.empty()) return Gdiplus::Ok;
    return onStrokeRun(run, path, pen, ctx);
  }

  // Fills rectangles (world coordinates); rectangles with no area are
  // skipped. Devices may take a faster path when the result is the same.
  Gdiplus::Status fillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || count <= 0) return Gdiplus::Ok;
    return onFillRects(rects, count, brush, ctx);
  }

  // Draws the source rectangle of an image onto the parallelogram of the
  // placement. An empty clip, an empty source rectangle or a destination
  // without area draws nothing.
  Gdiplus::Status drawImage(const ImageSource& src, const ImagePlacement& at, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || at.source.Width == 0 || at.source.Height == 0) return Gdiplus::Ok;
    const Gdiplus::PointF* c = at.corners;
    double area = (double(c[1].X) - c[0].X) * (double(c[2].Y) - c[0].Y) -
                  (double(c[1].Y) - c[0].Y) * (double(c[2].X) - c[0].X);
    if (area == 0) return Gdiplus::Ok;
    return onDrawImage(src, at, ctx);
  }

  // Pending work is finished (drawing is synchronous on every device here).
  Gdiplus::Status flush() { return onFlush(); }

 private:
  virtual Gdiplus::Status onClear(Gdiplus::ARGB color, const GraphicsSettings& s) = 0;
  virtual Gdiplus::Status onFillPath(const PathData& path, const BrushObject& brush, const DrawContext& ctx) = 0;
  // Devices that keep nothing per outline fill the path.
  virtual Gdiplus::Status onFillRun(const OutlineRun&, const PathData& path, const BrushObject& brush,
                                    const DrawContext& ctx) {
    return onFillPath(path, brush, ctx);
  }
  virtual Gdiplus::Status onStrokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) = 0;
  virtual Gdiplus::Status onStrokeRun(const OutlineRun&, const PathData& path, const PenObject& pen,
                                      const DrawContext& ctx) {
    return onStrokePath(path, pen, ctx);
  }
  virtual Gdiplus::Status onFillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush,
                                      const DrawContext& ctx) = 0;
  // Devices that cannot draw images yet say so.
  virtual Gdiplus::Status onDrawImage(const ImageSource&, const ImagePlacement&, const DrawContext&) {
    return qv::fail(Gdiplus::NotImplemented);
  }
  virtual Gdiplus::Status onFlush() { return Gdiplus::Ok; }
};

}  // namespace qv
