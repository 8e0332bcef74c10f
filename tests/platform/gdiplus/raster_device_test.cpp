// The raster device's own part of drawing: what it takes from the drawing
// context (transform, pixel offset, smoothing, clip, compositing), the
// path's fill mode, the rectangle fast path, and brushes it cannot paint.
#include <gtest/gtest.h>

#include <vector>

#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/raster_device/raster_device.h"
#include "raster_canvas.h"

using namespace Gdiplus;
using rastertest::Canvas;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

class RasterDeviceTest : public rastertest::RasterTest {
 protected:
  qv::GraphicsSettings settings;
  qv::SolidBrushObject black{kBlack};

  Status fillRects(Canvas& c, std::vector<RectF> rects, const qv::Matrix2D& world, const qv::BrushObject& brush) {
    qv::RasterDevice device(c.view, c.format);
    return device.fillRects(rects.data(), int(rects.size()), brush, qv::DrawContext{settings, world});
  }
  Status fillPath(Canvas& c, const qv::PathData& path, const qv::Matrix2D& world = qv::Matrix2D()) {
    qv::RasterDevice device(c.view, c.format);
    return device.fillPath(path, black, qv::DrawContext{settings, world});
  }
};

// Under a transform without rotation or shear rectangles take the fast
// path; it paints what the general fill of the rectangle's path paints.
TEST_F(RasterDeviceTest, RectanglesPaintWhatTheirPathsPaint) {
  const std::vector<RectF> rects = {RectF(1.3f, 2.6f, 7.1f, 3.2f), RectF(-4, 9.5f, 9, 0.4f), RectF(10, 10, 0, 5),
                                    RectF(12.25f, 1.75f, 6.5f, 12.5f)};
  const qv::Matrix2D worlds[] = {qv::Matrix2D(),
                                 qv::Matrix2D::scaling(1.5, 0.75).then(qv::Matrix2D::translation(0.3, 2)),
                                 qv::Matrix2D::scaling(-1, 1).then(qv::Matrix2D::translation(24, 0))};
  for (bool aa : {false, true})
    for (const qv::Matrix2D& world : worlds) {
      settings.smoothingMode = aa ? SmoothingModeAntiAlias : SmoothingModeNone;
      Canvas& fast = canvas(24, 24, PixelFormat32bppARGB, 0x40FFFFFFu);
      Canvas& general = canvas(24, 24, PixelFormat32bppARGB, 0x40FFFFFFu);
      qv::SolidBrushObject translucent(0xA0103070u);
      ASSERT_EQ(fillRects(fast, rects, world, translucent), Ok);
      for (const RectF& r : rects) {
        if (!(r.Width > 0 && r.Height > 0)) continue;  // no area, nothing drawn
        qv::PathData p;
        qv::path::addRectangle(p, r);
        qv::RasterDevice device(general.view, general.format);
        ASSERT_EQ(device.fillPath(p, translucent, qv::DrawContext{settings, world}), Ok);
      }
      EXPECT_EQ(fast.pixels(), general.pixels()) << "aa " << aa;
    }
}

// The half-pixel offset modes put pixel (i, j) on [i, i + 1): an
// anti-aliased rectangle at integer corners has crisp edges.
TEST_F(RasterDeviceTest, HalfPixelOffsetMakesIntegerRectanglesCrisp) {
  settings.smoothingMode = SmoothingModeAntiAlias;
  for (PixelOffsetMode mode : {PixelOffsetModeHalf, PixelOffsetModeHighQuality, PixelOffsetModeDefault}) {
    settings.pixelOffsetMode = mode;
    Canvas& c = canvas(12, 12);
    ASSERT_EQ(fillRects(c, {RectF(2, 2, 6, 6)}, qv::Matrix2D(), black), Ok);
    bool crisp = mode != PixelOffsetModeDefault;
    EXPECT_EQ(c.count(kBlack), crisp ? 36 : 25) << mode;
    EXPECT_EQ(c.countNot(0), crisp ? 36 : 49) << mode;
  }
}

TEST_F(RasterDeviceTest, FillsFollowThePathsFillModeClipAndCompositing) {
  // Two nested squares: a ring under Alternate, solid under Winding.
  qv::PathData nested;
  qv::path::addRectangle(nested, RectF(2, 2, 12, 12));
  qv::path::addRectangle(nested, RectF(5, 5, 6, 6));
  for (FillMode mode : {FillModeAlternate, FillModeWinding}) {
    nested.fillMode = mode;
    Canvas& c = canvas(16, 16);
    ASSERT_EQ(fillPath(c, nested), Ok);
    EXPECT_EQ(c.at(8, 8), mode == FillModeWinding ? kBlack : 0u);
    EXPECT_EQ(c.at(3, 3), kBlack);
  }
  // The clip and the compositing mode come from the settings.
  settings.clip = qv::DeviceRegion::fromRect(0, 0, 4, 16);
  settings.compositingMode = CompositingModeSourceCopy;
  Canvas& c = canvas(16, 16, PixelFormat32bppPARGB, 0xFF00FF00u);
  qv::SolidBrushObject clear(0x00000000u);
  qv::RasterDevice device(c.view, c.format);
  ASSERT_EQ(device.fillRects(std::vector<RectF>{RectF(1.5f, 1.5f, 8, 8)}.data(), 1, clear,
                             qv::DrawContext{settings, qv::Matrix2D()}),
            Ok);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      EXPECT_EQ(c.at(x, y), x >= 2 && x < 4 && y >= 2 && y < 10 ? 0u : 0xFF00FF00u) << x << ", " << y;
}

// A brush kind without a span source yet is not drawn silently.
TEST_F(RasterDeviceTest, BrushesWithoutColoursAnswerNotImplemented) {
  class Hatch : public qv::BrushObject {
   public:
    Hatch() : BrushObject(qv::Kind::BrushHatch) {}
    BrushType type() const override { return BrushTypeHatchFill; }
  } hatch;
  Canvas& c = canvas(8, 8);
  qv::PathData p;
  qv::path::addRectangle(p, RectF(1, 1, 4, 4));
  qv::RasterDevice device(c.view, c.format);
  EXPECT_EQ(device.fillPath(p, hatch, qv::DrawContext{settings, qv::Matrix2D()}), NotImplemented);
  EXPECT_EQ(fillRects(c, {RectF(1, 1, 4, 4)}, qv::Matrix2D(), hatch), NotImplemented);
  EXPECT_EQ(c.count(0), 64);
}

}  // namespace
