// The recording device: a Device that writes what it is asked to draw as
// metafile records instead of pixels.
//
// EMF+ records carry the drawing as the surface was given it: shapes in
// world coordinates under the world and page transforms, pens and brushes
// as objects. GDI records (EMF-only and the fallback picture of a dual
// file) carry the same drawing in device pixels times 16, under a world
// transform of 1/16, so that positions keep sixteenths of a pixel.
//
// State reaches the file as the settings read at each draw: before a
// drawing record the device writes the records of every setting that
// differs from what the file already says, so a change that no draw uses
// costs nothing. Saved states are written as EMF+ Save and Restore records;
// after a restore the device knows the file is back at the state it had
// written at the save. The EMF+ clip is written as the steps it was set
// by, each under the world-to-device matrix of its moment; the GDI clip as
// the device pixels they came to.
#pragma once

#include <memory>
#include <vector>

#include "gdiplus/device/device.h"
#include "gdiplus/metafile/recording.h"
#include "gdiplus/region/device_region.h"

namespace qv {

struct TextureTile;
class TextureBrushObject;

class RecordingDevice final : public Device {
 public:
  explicit RecordingDevice(std::shared_ptr<Recording> recording);
  // The recording is finished when its device goes.
  ~RecordingDevice() override;

  const Recording& recording() const { return *rec_; }

 private:
  Gdiplus::Status onClear(Gdiplus::ARGB color, const GraphicsSettings& s) override;
  Gdiplus::Status onFillPath(const PathData& path, const BrushObject& brush, const DrawContext& ctx) override;
  Gdiplus::Status onStrokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) override;
  Gdiplus::Status onFillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush,
                              const DrawContext& ctx) override;
  Gdiplus::Status onDrawImage(const ImageSource& src, const ImagePlacement& at, const DrawContext& ctx) override;
  Gdiplus::Status onFlush() override;
  Gdiplus::Status onSaved(Gdiplus::GraphicsState token, const GraphicsSettings& now) override;
  Gdiplus::Status onRestored(Gdiplus::GraphicsState token, const GraphicsSettings& now) override;

  // What the file says of the surface's settings.
  struct Written {
    bool valid = false;
    Matrix2D world;
    Gdiplus::Unit pageUnit = Gdiplus::UnitPixel;
    float pageScale = 1;
    Gdiplus::CompositingMode compositingMode = Gdiplus::CompositingModeSourceOver;
    Gdiplus::CompositingQuality compositingQuality = Gdiplus::CompositingQualityDefault;
    Gdiplus::SmoothingMode smoothingMode = Gdiplus::SmoothingModeDefault;
    Gdiplus::TextRenderingHint textRenderingHint = Gdiplus::TextRenderingHintSystemDefault;
    UINT textContrast = 4;
    Gdiplus::InterpolationMode interpolationMode = Gdiplus::InterpolationModeDefault;
    Gdiplus::PixelOffsetMode pixelOffsetMode = Gdiplus::PixelOffsetModeDefault;
    INT originX = 0, originY = 0;
    ClipSteps clipSteps;  // null: the infinite clip
  };

  // `smoothing`: the mode this draw uses instead of the surface's (text
  // draws with the one its rendering hint asks for); Invalid: the surface's.
  Gdiplus::Status syncPlus(const GraphicsSettings& s, Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeInvalid);
  Gdiplus::Status syncGdi(const GraphicsSettings& s);
  // The clip steps taken since `from` (or all of them after a reset).
  Gdiplus::Status writePlusClip(const ClipSteps& from, const ClipSteps& to);
  Gdiplus::Status writePlusPixels(const DeviceRegion& pixels, Gdiplus::CombineMode mode);
  Gdiplus::Status plusFill(const BrushObject& brush, emf::PlusFill* fill);

  // GDI objects: the brush and pen now selected, kept while the next draw
  // asks for the same one.
  struct GdiBrushKey {
    int kind = -1;  // -1: none
    uint32_t color = 0, back = 0, style = 0;
    int originX = 0, originY = 0;
    std::shared_ptr<const TextureTile> tile;
    bool operator==(const GdiBrushKey& o) const {
      return kind == o.kind && color == o.color && back == o.back && style == o.style && originX == o.originX &&
             originY == o.originY && tile == o.tile;
    }
  };
  struct GdiPenKey {
    bool valid = false;
    emf::LogPenEx pen;
    bool operator==(const GdiPenKey& o) const {
      return valid == o.valid && pen.style == o.pen.style && pen.width == o.pen.width && pen.color == o.pen.color &&
             pen.styleEntries == o.pen.styleEntries;
    }
  };
  Gdiplus::Status gdiSelectBrush(const BrushObject& brush, const GraphicsSettings& s);
  Gdiplus::Status gdiSelectPen(const PenObject& pen, const DrawContext& ctx);
  Gdiplus::Status gdiFillDevicePath(const emf::RectL& bounds, const GraphicsSettings& s, const BrushObject& brush,
                                    Gdiplus::FillMode mode, const Matrix2D* geometry = nullptr);
  // A texture whose tile has a few colours and only opaque or clear pixels,
  // as solid fills of its opaque pixels under the fill as a clip; false
  // (nothing written) when it has not or would take too many figures.
  bool gdiTextureAsFills(const emf::RectL& bounds, const GraphicsSettings& s, const TextureBrushObject& brush,
                         const Matrix2D& geometry, Gdiplus::Status* st);
  enum class ImageAlpha { Opaque, Binary, Partial };
  static ImageAlpha imageAlpha(const emf::ImageView& image);
  // The opaque pixels of an image as figures in device pixels, mapped by
  // `a`, in maskPoints_ / maskTypes_; false when there are too many.
  bool opaqueMask(const emf::ImageView& image, const Matrix2D& a);
  Gdiplus::Status gdiImage(const emf::ImageView& image, const Gdiplus::RectF& src, const Gdiplus::PointF dev[3],
                           const emf::RectL& bounds);

  // The path in device pixels into devicePoints_ / types_.
  void toDevice(const PathData& path, const Matrix2D& m);
  emf::PathView worldView(const PathData& path);
  emf::PathView deviceView() const;
  // Device pixels a draw may touch, cut to the clip; false when none.
  bool drawBounds(double x0, double y0, double x1, double y1, double grow, bool aa, const GraphicsSettings& s,
                  emf::RectL* out) const;
  // The same for the device path last made by toDevice.
  bool pathBounds(double grow, bool aa, const GraphicsSettings& s, emf::RectL* out) const;
  Gdiplus::Status fail(Gdiplus::Status s);

  std::shared_ptr<Recording> rec_;
  emf::EmfWriter& emf_;
  emf::EmfPlusWriter* plus_;
  bool gdi_;
  Written plusWritten_;
  std::vector<std::pair<Gdiplus::GraphicsState, Written>> plusSaved_;
  std::vector<emf::PointF> maskPoints_;
  std::vector<uint8_t> maskTypes_;
  struct MaskRun {
    int32_t x0, x1, y0;  // pixels [x0, x1) of rows from y0
  };
  std::vector<MaskRun> maskRuns_, maskNext_;
  bool gdiClipValid_ = false;
  DeviceRegion gdiClip_;
  uint32_t gdiFillMode_ = 0;
  GdiBrushKey brushKey_;
  uint32_t brushIh_ = 0;
  GdiPenKey penKey_;
  uint32_t penIh_ = 0;
  // Scratch reused from draw to draw.
  std::vector<emf::PointF> points_;
  std::vector<uint8_t> types_;
  std::vector<emf::RegionNode> nodes_;
  std::vector<uint32_t> pixels_;
};

}  // namespace qv
