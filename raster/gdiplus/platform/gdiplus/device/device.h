// The seam between a Graphics and what it draws on. Each public method does
// the work every device shares (an empty clip or an empty shape draws
// nothing; arguments were checked by the flat API) and then calls the
// device's own part, so the raster and recording devices cannot drift apart
// on the shared rules.
#pragma once

#include "gdiplus/core/failure.h"
#include "gdiplus/device/graphics_settings.h"
#include "gdiplus/device/image_source.h"
#include "gdiplus/geometry/path_data.h"
#include "gdiplustypes.h"
#include "windows.h"

namespace qv {

class BrushObject;
class FontObject;
class PenObject;
class StringFormatObject;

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
  Matrix2D worldToDevice;      // world, page unit and page scale together
  float dpiX = 96, dpiY = 96;  // the surface's resolution (pen units)
  // The smoothing this draw uses instead of the surface's mode; Invalid:
  // the surface's. Text draws with the one its rendering hint asks for.
  Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeInvalid;
  bool antialias() const {
    auto m = smoothing == Gdiplus::SmoothingModeInvalid ? settings.smoothingMode : smoothing;
    return m == Gdiplus::SmoothingModeAntiAlias || m == Gdiplus::SmoothingModeHighQuality ||
           m == Gdiplus::SmoothingModeAntiAlias8x8;
  }
};

// One line of text as GdipDrawString was given it, checked: `units` UTF-16
// units of `string` (no NUL among them), laid out in `layout` (world
// coordinates) by the format, in the font at `emInWorld` world units.
struct TextDraw {
  const WCHAR* string;
  int units;
  const FontObject& font;
  const StringFormatObject& format;
  Gdiplus::RectF layout;
  double emInWorld;
};

// The smoothing that text draws with under a rendering hint: single-bit
// hints aliased, every other anti-aliased.
Gdiplus::SmoothingMode textSmoothing(Gdiplus::TextRenderingHint hint);

// A setting of the surface that changed; the device reads its new value in
// the settings it is handed.
enum class StateChange : uint8_t {
  WorldTransform,
  PageTransform,  // page unit or page scale
  CompositingMode,
  CompositingQuality,
  SmoothingMode,
  TextRenderingHint,
  TextContrast,
  InterpolationMode,
  PixelOffsetMode,
  RenderingOrigin,
};

class Device {
 public:
  virtual ~Device() = default;

  // State changes, heard after the surface has taken them. A device that
  // fails to follow one (a recording that cannot write) answers a status,
  // which the flat call returns; the surface keeps the change.
  Gdiplus::Status stateChanged(StateChange what, const GraphicsSettings& now) { return onStateChanged(what, now); }
  // The clip was combined with a shape (now.clipSteps is that step) or
  // reset (now.clipSteps is null); now.clip holds the resulting pixels
  // inside the window the device shows (pixelWindow).
  Gdiplus::Status clipChanged(const GraphicsSettings& now) { return onClipChanged(now); }
  // The surface saved its state under the token, or went back to the state
  // saved under it (dropping every state saved after it).
  Gdiplus::Status saved(Gdiplus::GraphicsState token, const GraphicsSettings& now) { return onSaved(token, now); }
  Gdiplus::Status restored(Gdiplus::GraphicsState token, const GraphicsSettings& now) { return onRestored(token, now); }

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

  // Strokes every figure of the path (world coordinates) with the pen as it
  // was set: its width in its own unit (see penWidthInWorld).
  Gdiplus::Status strokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || path.empty()) return Gdiplus::Ok;
    return onStrokePath(path, pen, ctx);
  }

  // Strokes the path, which the run describes exactly, with the pen; as
  // strokePath, within the anti-aliasing of the edges.
  Gdiplus::Status strokeRun(const OutlineRun& run, const PathData& path, const PenObject& pen, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || path.empty()) return Gdiplus::Ok;
    return onStrokeRun(run, path, pen, ctx);
  }

  // Fills rectangles (world coordinates); rectangles with no area are
  // skipped. Devices may take a faster path when the result is the same.
  Gdiplus::Status fillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || count <= 0) return Gdiplus::Ok;
    return onFillRects(rects, count, brush, ctx);
  }

  // Draws one line of text with the brush; the rendering hint is in the
  // context's settings.
  Gdiplus::Status drawText(const TextDraw& text, const BrushObject& brush, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty()) return Gdiplus::Ok;
    return onDrawText(text, brush, ctx);
  }

  // Draws the source rectangle of an image onto the parallelogram of the
  // placement. An empty clip, an empty source rectangle or a destination
  // without area draws nothing.
  Gdiplus::Status drawImage(const ImageSource& src, const ImagePlacement& at, const DrawContext& ctx) {
    if (ctx.settings.clip.isEmpty() || at.source.Width == 0 || at.source.Height == 0) return Gdiplus::Ok;
    const Gdiplus::PointF* c = at.corners;
    double area =
        (double(c[1].X) - c[0].X) * (double(c[2].Y) - c[0].Y) - (double(c[1].Y) - c[0].Y) * (double(c[2].X) - c[0].X);
    if (area == 0) return Gdiplus::Ok;
    return onDrawImage(src, at, ctx);
  }

  // Pending work is finished (drawing is synchronous on every device here).
  Gdiplus::Status flush() { return onFlush(); }

  // The device pixels the device can show, which is all a clip needs of
  // its pixels; devices that keep shapes rather than pixels keep them all.
  raster::PixelBox pixelWindow() const { return onPixelWindow(); }

  // A new DC over the device's own pixels at the resolution, which the
  // caller deletes; devices without pixels (a recording) answer WrongState.
  Gdiplus::Status makeDc(float dpiX, float dpiY, HDC* dc) {
    *dc = nullptr;
    return onMakeDc(dpiX, dpiY, dc);
  }

 protected:
  // Lays the text out as the flat API measures it and fills its glyph
  // outlines (as their run) with the smoothing of the hint.
  Gdiplus::Status drawTextAsOutlines(const TextDraw& text, const BrushObject& brush, const DrawContext& ctx);

 private:
  // The raster device reads every setting at each draw (DrawContext) and
  // keeps none of these.
  virtual Gdiplus::Status onStateChanged(StateChange, const GraphicsSettings&) { return Gdiplus::Ok; }
  virtual Gdiplus::Status onClipChanged(const GraphicsSettings&) { return Gdiplus::Ok; }
  virtual Gdiplus::Status onSaved(Gdiplus::GraphicsState, const GraphicsSettings&) { return Gdiplus::Ok; }
  virtual Gdiplus::Status onRestored(Gdiplus::GraphicsState, const GraphicsSettings&) { return Gdiplus::Ok; }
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
  // Text is drawn as outlines unless the device keeps it as text.
  virtual Gdiplus::Status onDrawText(const TextDraw& text, const BrushObject& brush, const DrawContext& ctx) {
    return drawTextAsOutlines(text, brush, ctx);
  }
  // A device that draws no images says so.
  virtual Gdiplus::Status onDrawImage(const ImageSource&, const ImagePlacement&, const DrawContext&) {
    return qv::fail(Gdiplus::NotImplemented);
  }
  virtual Gdiplus::Status onFlush() { return Gdiplus::Ok; }
  virtual Gdiplus::Status onMakeDc(float, float, HDC*) { return qv::fail(Gdiplus::WrongState); }
  virtual raster::PixelBox onPixelWindow() const { return RegionShape::reachWindow(); }
};

}  // namespace qv
