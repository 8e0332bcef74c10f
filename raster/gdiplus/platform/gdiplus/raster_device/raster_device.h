// The device that draws into 32-bit pixel memory: a DIB section behind a DC
// or a bitmap's pixels.
#pragma once

#include "common/pixels.h"
#include "gdiplus/device/device.h"

namespace qv {

// Pixels and format are set once, at construction, and have no setter. The overrides are private,
// so callers draw through Device's own interface.
class RasterDevice : public Device {
 public:
  RasterDevice(PixelView target, Gdiplus::PixelFormat format) : target_(std::move(target)), format_(format) {}

  const PixelView& target() const { return target_; }
  Gdiplus::PixelFormat format() const { return format_; }

 private:
  Gdiplus::Status onClear(Gdiplus::ARGB color, const GraphicsSettings& s) override;
  Gdiplus::Status onFillPath(const PathData& path, const BrushObject& brush, const DrawContext& ctx) override;
  // Takes the path along with its run, so an outline that gets no mask can still be filled as a
  // path.
  Gdiplus::Status onFillRun(const OutlineRun& run, const PathData& path, const BrushObject& brush,
                            const DrawContext& ctx) override;
  Gdiplus::Status onStrokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) override;
  Gdiplus::Status onStrokeRun(const OutlineRun& run, const PathData& path, const PenObject& pen,
                              const DrawContext& ctx) override;
  Gdiplus::Status onFillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush,
                              const DrawContext& ctx) override;
  Gdiplus::Status onDrawImage(const ImageSource& src, const ImagePlacement& at, const DrawContext& ctx) override;
  Gdiplus::Status onMakeDc(float dpiX, float dpiY, HDC* dc) override;
  // Half open and starting at (0, 0), so it spans the whole target whatever the clip.
  raster::PixelBox onPixelWindow() const override { return raster::PixelBox{0, 0, target_.width, target_.height}; }

  PixelView target_;
  // Decides how onClear stores a colour: 0x80FF0000 stays as it is for 32bppARGB, becomes
  // 0xFF800000 for 32bppRGB, and 0x80800000 for other formats.
  Gdiplus::PixelFormat format_;
};

}  // namespace qv
