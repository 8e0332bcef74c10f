/*
 * Turns drawing calls into metafile records, as EMF+ records, plain GDI records or both, depending
 * on the kind of file the recording was opened for. A drawing hook maps its geometry to device
 * pixels, works out the pixel box it touches and adds that to the picture's bounds, then brings
 * the file's state up to date and writes the shape. What the file already says is remembered for
 * clip, pen, brush, fill mode and EMF+ settings, so that only differences are written. The point
 * buffers are shared between the two halves, which makes their order matter. Destroying the device
 * finishes the recording.
 */
#include "gdiplus/metafile/recording_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdiplus/core/failure.h"
#include "gdiplus/device/devices.h"
#include "gdiplus/device/image_source.h"
#include "gdiplus/device/pen_width.h"
#include "gdiplus/device/pixel_offset.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/paint/hatch_brush.h"
#include "gdiplus/paint/hatch_patterns.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/paint/texture_brush.h"

namespace qv {

using Gdiplus::Ok;
using Gdiplus::Status;

namespace {

constexpr float kGdiScale = 16;  // GDI logical units per device pixel
// Stock objects, which need no creation or deletion. They are selected in place of our own pen or
// brush before that one is deleted.
constexpr uint32_t kNullPen = 0x80000008, kNullBrush = 0x80000005;
// The intersect mode of the clip records: it can only narrow the current clip, so a wider clip
// needs a reset first.
constexpr uint32_t kRgnAnd = 1;

// The order is m11, m12, m21, m22, dx, dy. The drawing code computes in double, and this is where
// precision drops to float.
emf::Matrix6 matrix6(const Matrix2D& m) {
  emf::Matrix6 r;
  r.m[0] = float(m.m11);
  r.m[1] = float(m.m12);
  r.m[2] = float(m.m21);
  r.m[3] = float(m.m22);
  r.m[4] = float(m.dx);
  r.m[5] = float(m.dy);
  return r;
}

// The transform in force between GDI records. Code here that sets another one for a region or an
// image puts this one back afterwards, because pathFigures output relies on it.
emf::Matrix6 gdiBaseTransform() {
  emf::Matrix6 m;
  m.m[0] = m.m[3] = 1 / kGdiScale;
  return m;
}

// Points are row vectors, so x takes m11 and m21, and y takes m12 and m22. The sum is done in
// double and rounded to float once at the end.
Gdiplus::PointF apply(const Matrix2D& m, double x, double y) {
  return {float(m.m11 * x + m.m21 * y + m.dx), float(m.m12 * x + m.m22 * y + m.dy)};
}

// An infinite region has no box list worth comparing, so it is settled first and equals only
// another infinite one.
bool sameRegion(const DeviceRegion& a, const DeviceRegion& b) {
  if (a.isInfinite() || b.isInfinite()) return a.isInfinite() == b.isInfinite();
  return pixman_region32_equal(const_cast<pixman_region32_t*>(a.pixman()), const_cast<pixman_region32_t*>(b.pixman()));
}

// Page units EMF+ can carry: the display is the reference device's pixels.
Gdiplus::Unit plusPageUnit(Gdiplus::Unit u) {
  // syncPlus compares and stores the mapped unit, so a change from UnitDisplay to UnitPixel writes
  // no record.
  return u == Gdiplus::UnitDisplay || u == Gdiplus::UnitWorld ? Gdiplus::UnitPixel : u;
}

// A pen's width in device pixels on a surface, by the rule every device
// strokes with; at least one.
double penDeviceWidth(const PenObject& pen, const DrawContext& ctx) {
  // The square root of the determinant is the transform's mean scale: stretching x by 4 and y by 1
  // widens the pen by 2 in both directions.
  double w = penWidthInWorld(pen, ctx) * std::sqrt(std::fabs(ctx.worldToDevice.determinant()));
  // The cap also catches infinity and NaN. It keeps the products in gdiSelectPen within 32 bits:
  // 1e6 * 16 is 16 million for the width, and three times that for the longest dash.
  if (!std::isfinite(w) || w > 1e6) w = 1e6;
  return std::max(w, 1.0);
}

uint32_t gdiCap(Gdiplus::LineCap c) {
  switch (c) {
    case Gdiplus::LineCapSquare:
      return 0x100;  // PS_ENDCAP_SQUARE
    case Gdiplus::LineCapRound:
      return 0x000;  // PS_ENDCAP_ROUND
    default:
      return 0x200;  // PS_ENDCAP_FLAT; GDI has no triangle or anchor caps
  }
}

// The join bits of an extended pen style. They do not overlap the cap bits 0x100 and 0x200, so
// gdiSelectPen can OR the two together.
uint32_t gdiJoin(Gdiplus::LineJoin j) {
  switch (j) {
    case Gdiplus::LineJoinBevel:
      return 0x1000;
    case Gdiplus::LineJoinRound:
      return 0x0000;
    default:
      return 0x2000;  // miter and clipped miter
  }
}

}  // namespace

// The device takes a share of the recording, so the recording stays alive while the device draws,
// even if the metafile object goes first.
std::unique_ptr<Device> makeDevice(std::shared_ptr<Recording> recording) {
  return std::make_unique<RecordingDevice>(std::move(recording));
}

// The writers are borrowed from the recording that rec_ keeps alive, so rec_ has to be initialised
// before them. plus_ is null for a file without EMF+ records, and gdi_ is false for one without
// GDI records; the hooks test these to choose what they write.
RecordingDevice::RecordingDevice(std::shared_ptr<Recording> recording)
    : rec_(std::move(recording)), emf_(rec_->emf()), plus_(rec_->plus()), gdi_(rec_->writesGdi()) {
  rec_->beginDrawing();
}

// The end of the device is the end of the picture. The clean-up records must come before finish(),
// which writes the end of the file, and they are skipped once the writer has failed.
RecordingDevice::~RecordingDevice() {
  // Destructors do not throw: a recording that runs out of memory here
  // fails, and answers so when its picture is asked for.
  try {
    // Objects of our own are not left selected at the end of the picture.
    if (gdi_ && emf_.status() == Ok) {
      // The stock object is selected first, since an object should not be deleted while it is
      // selected. A handle of 0 means that no pen of ours exists.
      if (penIh_) {
        emf_.selectObject(kNullPen);
        emf_.deleteObject(penIh_);
      }
      if (brushIh_) {
        emf_.selectObject(kNullBrush);
        emf_.deleteObject(brushIh_);
      }
    }
    // The status is not used here, because a destructor cannot return it. The recording keeps it
    // for whoever asks for the bytes.
    rec_->finish();
  } catch (...) {
    rec_->abandon(Gdiplus::OutOfMemory);
  }
}

// The helpers below hand statuses back bare, and the hooks pass their final result through here,
// so qv::fail is called for real failures and not for Ok.
Status RecordingDevice::fail(Status s) { return s == Ok ? Ok : qv::fail(s); }

Status RecordingDevice::onFlush() { return fail(emf_.flushPlus()); }

// ---- geometry -------------------------------------------------------------

emf::PathView RecordingDevice::worldView(const PathData& path) {
  // The points are copied into points_, overwriting what toDevice left there, while the types are
  // borrowed from the path. The view therefore holds only while the path lives and until points_
  // is filled again.
  points_.resize(path.points.size());
  for (size_t i = 0; i < path.points.size(); ++i) points_[i] = {path.points[i].X, path.points[i].Y};
  return {points_.data(), path.types.data(), path.points.size()};
}

// Leaves the path in device pixels in points_ and types_, where pathBounds and deviceView read it.
// A GDI drawing has to be written before worldView refills points_.
void RecordingDevice::toDevice(const PathData& path, const Matrix2D& m) {
  points_.resize(path.points.size());
  for (size_t i = 0; i < path.points.size(); ++i) {
    Gdiplus::PointF p = apply(m, path.points[i].X, path.points[i].Y);
    points_[i] = {p.X, p.Y};
  }
  types_.assign(path.types.begin(), path.types.end());
}

emf::PathView RecordingDevice::deviceView() const { return {points_.data(), types_.data(), points_.size()}; }

// Needs toDevice first. Curve control points are counted like the others; a Bezier curve stays
// within the hull of its control points, so the box may be too large but not too small. Without
// points the limits stay at infinity the wrong way round, and drawBounds refuses them.
bool RecordingDevice::pathBounds(double grow, bool aa, const GraphicsSettings& s, emf::RectL* out) const {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const emf::PointF& p : points_) {
    x0 = std::min(x0, double(p.x)), y0 = std::min(y0, double(p.y));
    x1 = std::max(x1, double(p.x)), y1 = std::max(y1, double(p.y));
  }
  return drawBounds(x0, y0, x1, y1, grow, aa, s, out);
}

// Gives the inclusive pixel box of a shape after clipping, or false when no pixel is left. Callers
// then return Ok without writing a record.
bool RecordingDevice::drawBounds(double x0, double y0, double x1, double y1, double grow, bool aa,
                                 const GraphicsSettings& s, emf::RectL* out) const {
  // Written as negations so that a NaN limit is refused along with a reversed one.
  if (!(x0 <= x1) || !(y0 <= y1)) return false;
  // Pixel i is the unit square centred on i: aliased shapes light the
  // centres inside [x0, x1), anti-aliased ones every square they touch.
  double h = aa ? 0.5 : 0, lim = 1e9;
  // A shape from x = 2 to 5 without growth covers pixels 2 to 4 when aliased: ceil(2) and ceil(5)
  // - 1. Anti-aliased it covers 2 to 5: ceil(1.5) and ceil(5.5) - 1. Clamping to a billion either
  // way keeps the conversion to int32_t defined.
  double l = std::clamp(std::ceil(x0 - grow - h), -lim, lim), t = std::clamp(std::ceil(y0 - grow - h), -lim, lim);
  double r = std::clamp(std::ceil(x1 + grow + h) - 1, -lim, lim),
         b = std::clamp(std::ceil(y1 + grow + h) - 1, -lim, lim);
  emf::RectL box{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
  if (!s.clip.isInfinite()) {
    int32_t cx, cy, cw, ch;
    // The clip gives a position and a size, hence the - 1 for the inclusive right and bottom
    // edges. Only its bounding box counts here, so a shape lying in a gap of the clip is still
    // recorded.
    s.clip.bounds(&cx, &cy, &cw, &ch);
    box.left = std::max(box.left, cx);
    box.top = std::max(box.top, cy);
    box.right = std::min(box.right, cx + cw - 1);
    box.bottom = std::min(box.bottom, cy + ch - 1);
  }
  if (box.right < box.left || box.bottom < box.top) return false;
  *out = box;
  return true;
}

// ---- state ----------------------------------------------------------------

Status RecordingDevice::writePlusPixels(const DeviceRegion& pixels, Gdiplus::CombineMode mode) {
  // Combines a set of device pixels with the EMF+ clip. The coordinates are pixels, so the caller
  // must have set the identity world transform and a pixel page beforehand.
  if (pixels.isInfinite()) {
    emf::RegionNode inf;
    inf.type = emf::RegionNodeType::Infinite;
    nodes_.assign(1, inf);
  } else {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(pixels.pixman()), &n);
    // A single box needs no region object; the clip record carries the rectangle itself.
    if (n == 1) {
      const pixman_box32_t& b = boxes[0];
      return plus_->setClipRect(mode, {float(b.x1), float(b.y1), float(b.x2 - b.x1), float(b.y2 - b.y1)});
    }
    // A balanced tree of unions, so that its depth grows as log n.
    struct Builder {
      std::vector<emf::RegionNode>& out;
      const pixman_box32_t* boxes;
      // Writes the tree in prefix order: a union node, then its left half, then its right half.
      // Three boxes give Or, box 0, Or, box 1, box 2. The range must not be empty, or the halving
      // would never reach a leaf, so n == 0 is handled apart.
      void add(int lo, int hi) {
        emf::RegionNode r;
        if (hi - lo == 1) {
          r.type = emf::RegionNodeType::Rect;
          const pixman_box32_t& b = boxes[lo];
          r.rect = {float(b.x1), float(b.y1), float(b.x2 - b.x1), float(b.y2 - b.y1)};
          out.push_back(r);
          return;
        }
        r.type = emf::RegionNodeType::Or;
        out.push_back(r);
        int mid = lo + (hi - lo) / 2;
        add(lo, mid);
        add(mid, hi);
      }
    };
    nodes_.clear();
    // An empty set still has to be written: intersecting with it is what hides later drawing.
    if (n == 0) {
      emf::RegionNode e;
      e.type = emf::RegionNodeType::Empty;
      nodes_.push_back(e);
    } else {
      Builder{nodes_, boxes}.add(0, n);
    }
  }
  // The region goes into an object slot first, and the clip record then refers to it by that slot
  // number.
  uint8_t id = 0;
  Status st = plus_->region(nodes_.data(), nodes_.size(), &id);
  if (st == Ok) st = plus_->setClipRegion(mode, id);
  return st;
}

// Takes the EMF+ clip from one history of steps to another. A history is a chain from its newest
// step back through `before`, and null means no steps. If `from` lies on the chain of `to`, only
// the later steps are added: from A to A, B, C writes B and C. Otherwise the clip is reset and the
// chain replayed from its start.
Status RecordingDevice::writePlusClip(const ClipSteps& from, const ClipSteps& to) {
  // The steps after `from`, newest first; all of them when `from` is not
  // among them (a restore, or a reset in between).
  std::vector<const ClipStep*> steps;
  // With no earlier steps there is nothing to look for, so the whole chain counts as new and no
  // reset is needed.
  bool found = !from;
  for (const ClipStep* c = to.get(); c; c = c->before.get()) {
    // Steps are matched by identity, not by content: two equal clips set separately count as
    // different histories.
    if (from && c == from.get()) {
      found = true;
      break;
    }
    steps.push_back(c);
  }
  Status st = Ok;
  // An empty target needs the reset alone, and the function returns just below with no steps to
  // write.
  if (!found || !to) {
    st = plus_->resetClip();
    if (!found) {
      steps.clear();
      for (const ClipStep* c = to.get(); c; c = c->before.get()) steps.push_back(c);
    }
  }
  if (st != Ok || steps.empty()) return st;
  // Each step under its own world-to-device matrix on pixel pages; the
  // caller writes the surface's transforms again afterwards.
  st = plus_->setPageTransform(Gdiplus::UnitPixel, 1);
  // The list was gathered newest first, so it is walked backwards. The order matters, because each
  // mode combines with the clip that the earlier steps left.
  for (auto it = steps.rbegin(); it != steps.rend() && st == Ok; ++it) {
    const ClipStep& c = **it;
    if (c.kind == ClipStep::Kind::Pixels || c.kind == ClipStep::Kind::Region) {
      // Regions and GDI regions go as the pixels they give under the
      // step's matrix, set under the identity.
      DeviceRegion px;
      // A Pixels step is already in device pixels and is evaluated under the identity; a Region
      // step is evaluated under the matrix that was in force when it was set.
      st = c.shape.evaluate(c.kind == ClipStep::Kind::Pixels ? Matrix2D{} : c.worldToDevice, &px);
      if (st == Ok) st = plus_->resetWorldTransform();
      if (st == Ok) st = writePlusPixels(px, c.mode);
      continue;
    }
    // The page is one pixel per unit here, so this matrix alone takes the step's coordinates to
    // the device.
    st = plus_->setWorldTransform(matrix6(c.worldToDevice));
    if (st != Ok) break;
    switch (c.kind) {
      case ClipStep::Kind::Rect:
        // Without the off-diagonal terms the transform only scales, mirrors or shifts, so the
        // rectangle stays upright.
        if (c.worldToDevice.m12 == 0 && c.worldToDevice.m21 == 0) {
          st = plus_->setClipRect(c.mode, {c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height});
        } else {
          // A turned rectangle as its outline: LibreOffice sets a clip
          // rectangle as if the transform had no turn.
          const float l = c.rect.X, t = c.rect.Y, r = c.rect.X + c.rect.Width, b = c.rect.Y + c.rect.Height;
          const emf::PointF corners[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
          // Point types: 0 starts a figure, 1 draws a line, and 0x80 added to the last point
          // closes the figure. The other four-point outlines here use the same pattern.
          const uint8_t types[4] = {0, 1, 1, 0x81};
          uint8_t id = 0;
          st = plus_->path({corners, types, 4}, &id);
          if (st == Ok) st = plus_->setClipPath(c.mode, id);
        }
        break;
      case ClipStep::Kind::Path: {
        uint8_t id = 0;
        // This refills points_, so any device points from toDevice are lost once syncPlus has run.
        // That is why the hooks write their GDI records first.
        st = plus_->path(worldView(c.path), &id);
        if (st == Ok) st = plus_->setClipPath(c.mode, id);
        break;
      }
      case ClipStep::Kind::Translate:
        st = plus_->offsetClip(float(c.dx), float(c.dy));
        break;
      default:
        break;
    }
  }
  return st;
}

// Writes the EMF+ state records in which the settings differ from plusWritten_, the copy of what
// the file says. While that copy is not valid, the settings are written whether they differ or
// not. A smoothing mode passed in overrides the one in the settings, unless it is
// SmoothingModeInvalid.
Status RecordingDevice::syncPlus(const GraphicsSettings& s, Gdiplus::SmoothingMode smoothing) {
  Written& w = plusWritten_;
  const Gdiplus::SmoothingMode sm = smoothing == Gdiplus::SmoothingModeInvalid ? s.smoothingMode : smoothing;
  bool all = !w.valid;
  Status st = Ok;
  // The clip first: its steps leave the transforms to be written again.
  bool transformsDirty = false;
  // When nothing is known to be written, the chain is built up from an empty start, and without
  // steps no clip record is needed.
  if (all ? bool(s.clipSteps) : s.clipSteps != w.clipSteps) {
    st = writePlusClip(all ? ClipSteps() : w.clipSteps, s.clipSteps);
    transformsDirty = true;
  }
  // After a failure the remaining steps do nothing, so the first bad status is the one returned.
  auto step = [&](bool differs, auto&& write) {
    if (st == Ok && (all || differs)) st = write();
  };
  // The comparison is a negated equality, so a matrix with a NaN in it counts as changed.
  step(transformsDirty || !(s.world.m11 == w.world.m11 && s.world.m12 == w.world.m12 && s.world.m21 == w.world.m21 &&
                            s.world.m22 == w.world.m22 && s.world.dx == w.world.dx && s.world.dy == w.world.dy),
       [&] { return plus_->setWorldTransform(matrix6(s.world)); });
  step(transformsDirty || plusPageUnit(s.pageUnit) != w.pageUnit || s.pageScale != w.pageScale,
       [&] { return plus_->setPageTransform(plusPageUnit(s.pageUnit), s.pageScale); });
  step(s.compositingMode != w.compositingMode, [&] { return plus_->setCompositingMode(s.compositingMode); });
  // The record counts the qualities from 1 where the enumeration starts at 0, so the default, 0,
  // goes out as 1.
  step(s.compositingQuality != w.compositingQuality,
       [&] { return plus_->setCompositingQuality(uint32_t(s.compositingQuality) + 1); });
  // The mode is compared after the override has been applied, so a drawing that keeps the same
  // effective mode writes nothing. The record carries the mode and, separately, whether it
  // anti-aliases.
  step(sm != w.smoothingMode, [&] {
    bool aa = sm == Gdiplus::SmoothingModeAntiAlias || sm == Gdiplus::SmoothingModeHighQuality ||
              sm == Gdiplus::SmoothingModeAntiAlias8x8;
    return plus_->setAntiAliasMode(uint32_t(sm), aa);
  });
  step(s.textRenderingHint != w.textRenderingHint, [&] { return plus_->setTextRenderingHint(s.textRenderingHint); });
  step(s.textContrast != w.textContrast, [&] { return plus_->setTextContrast(s.textContrast); });
  step(s.interpolationMode != w.interpolationMode, [&] { return plus_->setInterpolationMode(s.interpolationMode); });
  step(s.pixelOffsetMode != w.pixelOffsetMode, [&] { return plus_->setPixelOffsetMode(s.pixelOffsetMode); });
  step(s.originX != w.originX || s.originY != w.originY,
       [&] { return plus_->setRenderingOrigin(s.originX, s.originY); });
  // Some records may have gone out before the failure, so the copy no longer matches the file.
  // Marking it invalid makes the next call write the settings afresh.
  if (st != Ok) {
    w.valid = false;
    return st;
  }
  w.valid = true;
  w.world = s.world;
  // The mapped unit is kept, since that is what the file holds and what the comparison above uses.
  // Likewise smoothingMode keeps the effective mode and not the setting.
  w.pageUnit = plusPageUnit(s.pageUnit);
  w.pageScale = s.pageScale;
  w.compositingMode = s.compositingMode;
  w.compositingQuality = s.compositingQuality;
  w.smoothingMode = sm;
  w.textRenderingHint = s.textRenderingHint;
  w.textContrast = s.textContrast;
  w.interpolationMode = s.interpolationMode;
  w.pixelOffsetMode = s.pixelOffsetMode;
  w.originX = s.originX;
  w.originY = s.originY;
  w.clipSteps = s.clipSteps;
  return Ok;
}

// The copy saved with the token is what the file says, which can lag behind the settings, because
// changes are written only when something is drawn. The GDI half needs no record here: syncGdi
// compares the clip anew at the next drawing.
Status RecordingDevice::onSaved(Gdiplus::GraphicsState token, const GraphicsSettings&) {
  if (!plus_) return Ok;
  // The reader saves what the file says now.
  plusSaved_.emplace_back(token, plusWritten_);
  return fail(plus_->save(token));
}

Status RecordingDevice::onRestored(Gdiplus::GraphicsState token, const GraphicsSettings&) {
  if (!plus_) return Ok;
  // A token that was not saved here is ignored and answers Ok.
  auto it = std::find_if(plusSaved_.begin(), plusSaved_.end(), [&](const auto& e) { return e.first == token; });
  if (it == plusSaved_.end()) return Ok;
  plusWritten_ = it->second;
  // The entry goes together with the ones saved after it: with tokens 1, 2 and 3 saved, restoring
  // 2 leaves only 1. The next syncPlus then writes the differences from the restored copy.
  plusSaved_.erase(it, plusSaved_.end());
  return fail(plus_->restore(token));
}

// Brings the GDI clip to the settings' clip and leaves the base transform in force. It returns
// early if the file already has the same pixels, unless gdiClipValid_ was cleared by code that
// changed the clip itself.
Status RecordingDevice::syncGdi(const GraphicsSettings& s) {
  if (gdiClipValid_ && sameRegion(s.clip, gdiClip_)) return Ok;
  // Region data is written in device pixels under the identity, which is
  // what both readings of the record (logical or device units) agree on.
  Status st = emf_.setWorldTransform(emf::Matrix6{});
  // The records that follow can only intersect, so the old clip has to go first or the new one
  // could not be larger.
  if (st == Ok) st = emf_.resetClip();
  if (st == Ok && !s.clip.isInfinite()) {
    int n = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(s.clip.pixman()), &n);
    // Drawing never happens under an empty clip, so there is always one.
    std::vector<emf::RectL> rects(size_t(std::max(n, 0)));
    // Pixman boxes leave out x2 and y2, and the rectangles keep that half-open form. Two boxes
    // from 0 to 10 and from 10 to 20 meet without sharing a pixel.
    for (int i = 0; i < n; ++i) rects[size_t(i)] = {boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    // Copying a region is not honoured by every reader: reset, then AND.
    if (n > 0) st = emf_.extSelectClipRgn(kRgnAnd, rects.data(), rects.size());
    // Readers that take clip paths but not regions get the same pixels
    // again as a path; intersecting twice with one set changes nothing.
    if (st == Ok) st = emf_.setWorldTransform(gdiBaseTransform());
    // The path is written after the base transform is back, because its points are scaled by
    // kGdiScale.
    if (st == Ok && n > 0) {
      std::vector<emf::PointF> pts;
      std::vector<uint8_t> types;
      pts.reserve(rects.size() * 4);
      types.reserve(rects.size() * 4);
      emf::RectL bounds = rects.front();
      for (const emf::RectL& r : rects) {
        float l = float(r.left), t = float(r.top), rr = float(r.right), b = float(r.bottom);
        pts.insert(pts.end(), {{l, t}, {rr, t}, {rr, b}, {l, b}});
        types.insert(types.end(), {0, 1, 1, 0x81});
        bounds.left = std::min(bounds.left, r.left), bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right), bounds.bottom = std::max(bounds.bottom, r.bottom);
      }
      // The record bounds are inclusive, unlike the boxes: an edge at 10 means that pixel 9 is the
      // last one.
      bounds.right -= 1, bounds.bottom -= 1;
      st = emf_.beginPath();
      if (st == Ok) st = emf_.pathFigures(bounds, {pts.data(), types.data(), pts.size()}, kGdiScale);
      if (st == Ok) st = emf_.endPath();
      if (st == Ok) st = emf_.selectClipPath(kRgnAnd);
    }
  } else if (st == Ok) {
    // An infinite clip needs only the reset above, then the usual transform again.
    st = emf_.setWorldTransform(gdiBaseTransform());
  }
  if (st != Ok) return st;
  // Remembered only after the records succeeded, so a failed clip is tried again at the next
  // drawing.
  gdiClip_ = s.clip;
  gdiClipValid_ = true;
  return Ok;
}

// ---- paint ----------------------------------------------------------------

Status RecordingDevice::plusFill(const BrushObject& brush, emf::PlusFill* fill) {
  // A solid colour travels inside the drawing record. A hatch or texture is described here, stored
  // as a brush object and referred to by its slot.
  emf::BrushDesc d;
  switch (brush.kind()) {
    case Kind::BrushSolid:
      *fill = emf::PlusFill::color(static_cast<const SolidBrushObject&>(brush).color);
      return Ok;
    case Kind::BrushHatch: {
      const auto& h = static_cast<const HatchBrushObject&>(brush);
      d.kind = emf::BrushKind::Hatch;
      d.hatchStyle = uint32_t(h.style);
      d.color = h.fore;
      d.backColor = h.back;
      break;
    }
    case Kind::BrushTexture: {
      const auto& t = static_cast<const TextureBrushObject&>(brush);
      d.kind = emf::BrushKind::Texture;
      // The tile's pixels are tightly packed premultiplied ARGB, hence a stride of four bytes per
      // pixel. The transform is the brush's own; the world transform reaches the file through
      // syncPlus.
      d.texture.pixels = reinterpret_cast<const uint8_t*>(t.tile->pargb.data());
      d.texture.width = t.tile->width;
      d.texture.height = t.tile->height;
      d.texture.stride = t.tile->width * 4;
      d.texture.premultiplied = true;
      d.wrapMode = int32_t(t.wrapMode);
      d.transform = matrix6(t.transform);
      break;
    }
    default:
      return Gdiplus::InvalidParameter;  // fail() below reports it
  }
  uint8_t id = 0;
  Status st = plus_->brush(d, &id);
  if (st == Ok) *fill = emf::PlusFill::object(id);
  return st;
}

// Keeps one GDI brush of our own at a time. The key holds what the brush's look depends on, and an
// equal key means that the selected brush can stay.
Status RecordingDevice::gdiSelectBrush(const BrushObject& brush, const GraphicsSettings& s) {
  GdiBrushKey key;
  key.kind = int(brush.kind());
  if (brush.kind() == Kind::BrushSolid) {
    // The alpha is masked off because a GDI brush has none, so 0x80FF0000 and 0xFFFF0000 share one
    // brush.
    key.color = static_cast<const SolidBrushObject&>(brush).color & 0xFFFFFF;
  } else if (brush.kind() == Kind::BrushHatch) {
    const auto& h = static_cast<const HatchBrushObject&>(brush);
    key.color = h.fore;
    key.back = h.back;
    key.style = uint32_t(h.style);
    // The origin is part of the key because it is built into the cell's pixels below. Moving the
    // origin therefore needs a new brush.
    key.originX = s.originX;
    key.originY = s.originY;
  } else if (brush.kind() == Kind::BrushTexture) {
    key.tile = static_cast<const TextureBrushObject&>(brush).tile;
  }
  if (brushIh_ && key == brushKey_) return Ok;
  Status st = Ok;
  // The old brush is deselected before it is deleted. The handle is cleared even if that fails, so
  // that it is not deleted a second time.
  if (brushIh_) {
    st = emf_.selectObject(kNullBrush);
    if (st == Ok) st = emf_.deleteObject(brushIh_);
    brushIh_ = 0;
    if (st != Ok) return st;
  }
  uint32_t ih = 0;
  if (brush.kind() == Kind::BrushSolid) {
    st = emf_.createBrushIndirect({0, emf::colorRefFromArgb(key.color), 0}, &ih);
  } else if (brush.kind() == Kind::BrushHatch) {
    // The exact 8 x 8 cell as a pattern brush, laid from the rendering
    // origin; the six GDI hatch styles cannot show the other 47.
    uint32_t cell[64];
    for (int y = 0; y < 8; ++y) {
      // The remainder of a negative number is negative in C++, so 8 is added and the remainder
      // taken again: y = 0 with an origin of 3 gives -3, then 5, which is row 5 of the pattern.
      uint8_t row = hatchRow(int(key.style), ((y - key.originY) % 8 + 8) % 8);
      for (int x = 0; x < 8; ++x) {
        int bit = ((x - key.originX) % 8 + 8) % 8;
        // A set bit takes the foreground colour and a clear one the background; bit 0 is the
        // leftmost pixel when the origin is 0.
        cell[y * 8 + x] = (row >> bit) & 1 ? key.color : key.back;
      }
    }
    emf::ImageView v;
    v.pixels = reinterpret_cast<const uint8_t*>(cell);
    v.width = v.height = 8;
    v.stride = 32;
    st = emf_.createDibPatternBrush(v, &ih);
  } else {
    const TextureTile& t = *key.tile;
    emf::ImageView v;
    v.pixels = reinterpret_cast<const uint8_t*>(t.pargb.data());
    v.width = t.width;
    v.height = t.height;
    v.stride = t.width * 4;
    v.premultiplied = true;
    st = emf_.createDibPatternBrush(v, &ih);
  }
  if (st == Ok) st = emf_.selectObject(ih);
  if (st != Ok) return st;
  // Handle and key are stored only once the brush is both created and selected, so a match above
  // means that it is in use.
  brushIh_ = ih;
  brushKey_ = key;
  return Ok;
}

// The pen counterpart of gdiSelectBrush. The key is built from the width in device units, so a
// change of the world transform can call for a new pen even when the pen object is the same.
Status RecordingDevice::gdiSelectPen(const PenObject& pen, const DrawContext& ctx) {
  GdiPenKey key;
  key.valid = true;
  double w = penDeviceWidth(pen, ctx);
  uint32_t width = uint32_t(std::lround(w * kGdiScale));
  // 0x10000 is PS_GEOMETRIC, which gives the pen a width in logical units with caps and joins.
  // Such a pen has one cap style for both ends, and the end cap is the one taken.
  key.pen.style = 0x10000 | gdiCap(pen.endCap) | gdiJoin(pen.lineJoin);
  key.pen.width = width;
  key.pen.color = emf::colorRefFromArgb(pen.color);
  // Dashes in pen widths, as the platform's dash styles are.
  static const float kDash[] = {3, 1}, kDot[] = {1, 1}, kDashDot[] = {3, 1, 1, 1}, kDashDotDot[] = {3, 1, 1, 1, 1, 1};
  const float* dashes = nullptr;
  size_t n = 0;
  switch (pen.dashStyle) {
    case Gdiplus::DashStyleDash:
      dashes = kDash, n = 2;
      break;
    case Gdiplus::DashStyleDot:
      dashes = kDot, n = 2;
      break;
    case Gdiplus::DashStyleDashDot:
      dashes = kDashDot, n = 4;
      break;
    case Gdiplus::DashStyleDashDotDot:
      dashes = kDashDotDot, n = 6;
      break;
    // Solid and custom styles leave no dashes and give a solid line.
    default:
      break;
  }
  if (dashes) {
    key.pen.style |= 7;  // PS_USERSTYLE
    // Lengths are in logical units. A pen 2 pixels wide with the dash style gets 3 * 2 * 16 = 96
    // units on and 1 * 2 * 16 = 32 units off.
    for (size_t i = 0; i < n; ++i) key.pen.styleEntries.push_back(uint32_t(std::lround(dashes[i] * w * kGdiScale)));
  }
  if (penIh_ && key == penKey_) return Ok;
  Status st = Ok;
  if (penIh_) {
    st = emf_.selectObject(kNullPen);
    if (st == Ok) st = emf_.deleteObject(penIh_);
    penIh_ = 0;
    if (st != Ok) return st;
  }
  uint32_t ih = 0;
  st = emf_.extCreatePen(key.pen, &ih);
  if (st == Ok) st = emf_.selectObject(ih);
  if (st != Ok) return st;
  penIh_ = ih;
  penKey_ = std::move(key);
  return Ok;
}

// The mean colour of a hatch or texture, for readers that cannot fill with
// a pattern brush.
uint32_t meanColor(const BrushObject& brush) {
  // One sum per byte, from the lowest upwards, which is blue, green, red. The alpha is left out,
  // and the result is made opaque below.
  double sum[3] = {0, 0, 0};
  double n = 0;
  auto add = [&](uint32_t argb) {
    for (int c = 0; c < 3; ++c) sum[c] += (argb >> (8 * c)) & 0xFF;
    n += 1;
  };
  if (brush.kind() == Kind::BrushHatch) {
    const auto& h = static_cast<const HatchBrushObject&>(brush);
    // One cell stands for the whole pattern. The rendering origin only shifts the cell and does
    // not change its mean.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) add((hatchRow(int(h.style), y) >> x) & 1 ? h.fore : h.back);
  } else {
    const TextureTile& t = *static_cast<const TextureBrushObject&>(brush).tile;
    for (uint32_t p : t.pargb) {
      uint32_t a = p >> 24;
      // Premultiplied: back to the colour's own channels.
      uint32_t c = a ? p : 0;
      // For example, a stored channel of 64 under an alpha of 128 gives 64 * 255 / 128 = 127.
      uint32_t r = a ? ((c >> 16) & 0xFF) * 255 / a : 0, g = a ? ((c >> 8) & 0xFF) * 255 / a : 0,
               b = a ? (c & 0xFF) * 255 / a : 0;
      add((r << 16) | (g << 8) | b);
    }
  }
  uint32_t out = 0xFF000000u;
  // The divisor is at least 1, so a tile without pixels gives black and not a division by zero.
  for (int c = 0; c < 3; ++c) out |= uint32_t(std::lround(sum[c] / std::max(n, 1.0))) << (8 * c);
  return out;
}

// Draws a texture of few opaque colours as plain solid fills, which need no pattern brush. False
// means that nothing was written and *st is untouched, so the caller goes on with a pattern brush.
// True means that the fill was handled here, with its outcome in *st, which may be a failure. The
// path to fill must be in points_ and types_.
bool RecordingDevice::gdiTextureAsFills(const emf::RectL& bounds, const GraphicsSettings& s,
                                        const TextureBrushObject& brush, const Matrix2D& geometry, Status* st) {
  constexpr size_t kMaxColors = 8, kMaxFigures = 20000;
  const TextureTile& t = *brush.tile;
  // The tile's colours; any partly transparent pixel: not this form.
  uint32_t colors[kMaxColors];
  size_t nColors = 0;
  for (uint32_t p : t.pargb) {
    uint32_t a = p >> 24;
    // Clear pixels need no figure, since whatever lies underneath shows through. The colours kept
    // are fully opaque, so their premultiplied values are also their plain ones and can go
    // straight into a solid brush.
    if (a == 0) continue;
    if (a != 255) return false;
    size_t k = 0;
    while (k < nColors && colors[k] != p) ++k;
    if (k == nColors) {
      if (nColors == kMaxColors) return false;
      colors[nColors++] = p;
    }
  }
  // A tile without a visible pixel leaves nothing to fill.
  if (nColors == 0) return false;
  // Tile space to device pixels, and the tile copies the bounds reach.
  Matrix2D toDev = brush.transform.then(geometry), toTile;
  // The brush transform applies first, then the drawing's. A transform that flattens the tile has
  // no inverse, so the copies needed cannot be found.
  if (!toDev.invert(&toTile)) return false;
  double u0 = INFINITY, v0 = INFINITY, u1 = -INFINITY, v1 = -INFINITY;
  // The right edge is inclusive, so + 1 reaches its far side and a further pixel is margin,
  // matching the - 1 on the left. All four corners go through the inverse because a turned tile
  // can have its extremes at any of them.
  const double cx[2] = {double(bounds.left) - 1, double(bounds.right) + 2};
  const double cy[2] = {double(bounds.top) - 1, double(bounds.bottom) + 2};
  for (double x : cx)
    for (double y : cy) {
      double u, v;
      toTile.apply(x, y, &u, &v);
      u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
  const bool clamp = brush.wrapMode == Gdiplus::WrapModeClamp;
  const bool flipX = brush.wrapMode == Gdiplus::WrapModeTileFlipX || brush.wrapMode == Gdiplus::WrapModeTileFlipXY;
  const bool flipY = brush.wrapMode == Gdiplus::WrapModeTileFlipY || brush.wrapMode == Gdiplus::WrapModeTileFlipXY;
  // Copies are numbered from the one at the tile origin. With a tile 8 wide and u from -3 to 20,
  // the copies are floor(-0.375) = -1 to floor(2.5) = 2, which makes four. In clamp mode only copy
  // 0 is drawn.
  double i0 = clamp ? 0 : std::floor(u0 / t.width), i1 = clamp ? 0 : std::floor(u1 / t.width);
  double j0 = clamp ? 0 : std::floor(v0 / t.height), j1 = clamp ? 0 : std::floor(v1 / t.height);
  if (!std::isfinite(i0 + i1 + j0 + j1)) return false;
  double copies = (i1 - i0 + 1) * (j1 - j0 + 1);
  // Runs of each colour in one tile, then the copies of them.
  struct Run {
    int32_t x0, x1, y;
  };
  std::vector<std::vector<Run>> runs(nColors);
  size_t total = 0;
  for (int32_t y = 0; y < t.height; ++y)
    for (int32_t x = 0; x < t.width;) {
      uint32_t p = t.pargb[size_t(y) * size_t(t.width) + size_t(x)];
      int32_t x0 = x;
      while (x < t.width && t.pargb[size_t(y) * size_t(t.width) + size_t(x)] == p) ++x;
      // The scan has already moved x past this run, so skipping it still makes progress.
      if (p >> 24 == 0) continue;
      size_t k = size_t(std::find(colors, colors + nColors, p) - colors);
      // A run covers x0 up to but not including x1, on one row.
      runs[k].push_back({x0, x, y});
      ++total;
    }
  // Limits the number of figures before anything is written: 30 runs over 700 copies would be
  // 21000 and is refused. The product is taken in double, so a tiny tile over a large area cannot
  // overflow it.
  if (copies * double(total) > double(kMaxFigures)) return false;
  // Clip to the fill (the current clip and the path), fill each colour's
  // figures, then put the clip back as it was.
  Status r = emf_.beginPath();
  // points_ still holds the caller's path. The tile figures are built in maskPoints_, so the two
  // do not disturb each other.
  if (r == Ok) r = emf_.pathFigures(bounds, deviceView(), kGdiScale);
  if (r == Ok) r = emf_.endPath();
  if (r == Ok) r = emf_.selectClipPath(kRgnAnd);
  // The clip in the file is now narrower than gdiClip_ says. Clearing the flag makes the syncGdi
  // call at the end write the real clip again; without it later drawings would stay confined to
  // this path.
  gdiClipValid_ = false;
  for (size_t k = 0; k < nColors && r == Ok; ++k) {
    maskPoints_.clear();
    maskTypes_.clear();
    for (double j = j0; j <= j1; ++j)
      for (double i = i0; i <= i1; ++i) {
        // Odd copies are mirrored in the flipping modes. The absolute value is needed because fmod
        // keeps the sign: copy -1 would give -1 and never equal 1.
        bool mx = flipX && std::fmod(std::fabs(i), 2.0) == 1, my = flipY && std::fmod(std::fabs(j), 2.0) == 1;
        for (const Run& run : runs[k]) {
          // Mirroring swaps the ends of a run: in a tile 8 wide, 1 to 3 becomes 5 to 7. Rows
          // mirror likewise, so row 0 of 8 becomes row 7.
          double ax0 = mx ? t.width - run.x1 : run.x0, ax1 = mx ? t.width - run.x0 : run.x1;
          double ay0 = my ? t.height - run.y - 1 : run.y, ay1 = ay0 + 1;
          const double xs[4] = {ax0, ax1, ax1, ax0}, ys[4] = {ay0, ay0, ay1, ay1};
          for (int c = 0; c < 4; ++c) {
            double dx, dy;
            toDev.apply(i * t.width + xs[c], j * t.height + ys[c], &dx, &dy);
            maskPoints_.push_back({float(dx), float(dy)});
          }
          maskTypes_.insert(maskTypes_.end(), {0, 1, 1, 0x81});
        }
      }
    if (maskPoints_.empty()) continue;
    SolidBrushObject solid(colors[k]);
    r = gdiSelectBrush(solid, s);
    if (r == Ok) r = emf_.beginPath();
    // The whole colour goes out as one path. Its figures may reach beyond the bounds, and the clip
    // set above cuts them off.
    if (r == Ok) r = emf_.pathFigures(bounds, {maskPoints_.data(), maskTypes_.data(), maskPoints_.size()}, kGdiScale);
    if (r == Ok) r = emf_.endPath();
    if (r == Ok) r = emf_.fillPath(bounds);
  }
  if (r == Ok) r = syncGdi(s);
  *st = r;
  return true;
}

// Fills the path that toDevice left in points_ and types_. `geometry` is given by callers whose
// brush may be a texture, and lets that texture be tried as solid fills; without it a pattern
// brush is used.
Status RecordingDevice::gdiFillDevicePath(const emf::RectL& bounds, const GraphicsSettings& s, const BrushObject& brush,
                                          Gdiplus::FillMode mode, const Matrix2D* geometry) {
  Status st = syncGdi(s);
  // GDI's numbers: 1 is ALTERNATE and 2 is WINDING. The mode last written is remembered, so a run
  // of equal fills writes it once.
  uint32_t fillMode = mode == Gdiplus::FillModeWinding ? 2 : 1;
  if (st == Ok && fillMode != gdiFillMode_) {
    st = emf_.setPolyFillMode(fillMode);
    if (st == Ok) gdiFillMode_ = fillMode;
  }
  if (st == Ok && geometry && brush.kind() == Kind::BrushTexture &&
      gdiTextureAsFills(bounds, s, static_cast<const TextureBrushObject&>(brush), *geometry, &st))
    return st;
  if (st == Ok && brush.kind() != Kind::BrushSolid) {
    // A pattern over its own mean colour: readers without pattern brushes
    // show the mean, the others cover it with the pattern.
    SolidBrushObject mean(meanColor(brush));
    // The nested call has a solid brush and no geometry, so it goes no deeper. It uses the same
    // device points, which it leaves unchanged for the pattern on top.
    st = gdiFillDevicePath(bounds, s, mean, mode);
  }
  if (st == Ok) st = gdiSelectBrush(brush, s);
  // Filling a path uses it up in GDI, so it is written again here even if the mean colour has just
  // filled the same one.
  if (st == Ok) st = emf_.beginPath();
  if (st == Ok) st = emf_.pathFigures(bounds, deviceView(), kGdiScale);
  if (st == Ok) st = emf_.endPath();
  if (st == Ok) st = emf_.fillPath(bounds);
  return st;
}

// ---- drawing --------------------------------------------------------------

Status RecordingDevice::onClear(Gdiplus::ARGB color, const GraphicsSettings& s) {
  // The clear covers the clip, or the whole reference device and frame.
  const emf::ReferenceDevice& d = rec_->device();
  double x0 = 0, y0 = 0, x1 = d.widthPx - 1, y1 = d.heightPx - 1;
  const emf::RectL& f = rec_->header().frame;
  // A frame still to be measured starts as 0, 0, -1, -1 and is passed over here.
  if (f.right >= f.left && f.bottom >= f.top) {
    x0 = std::min(x0, std::floor(f.left * rec_->dpiX() / 2540.0));
    y0 = std::min(y0, std::floor(f.top * rec_->dpiY() / 2540.0));
    // The frame is inclusive, in hundredths of a millimetre: at 96 dpi a right edge of 2539 gives
    // 2540 * 96 / 2540 = 96, so pixel 95 is the last.
    x1 = std::max(x1, std::ceil((f.right + 1) * rec_->dpiX() / 2540.0) - 1);
    y1 = std::max(y1, std::ceil((f.bottom + 1) * rec_->dpiY() / 2540.0) - 1);
  }
  if (!s.clip.isInfinite()) {
    int32_t cx, cy, cw, ch;
    s.clip.bounds(&cx, &cy, &cw, &ch);
    // With a finite clip, its box replaces the device and frame area.
    x0 = cx, y0 = cy, x1 = double(cx) + cw - 1, y1 = double(cy) + ch - 1;
  }
  emf::RectL bounds;
  // The limits are inclusive pixels, and drawBounds wants the far edge, hence the + 1.
  if (!drawBounds(x0, y0, x1 + 1, y1 + 1, 0, false, s, &bounds)) return Ok;
  // The picture's bounds grow with each drawing, and Recording::finish measures the frame from
  // them when none was given.
  emf_.includeBounds(bounds);
  Status st = Ok;
  if (plus_) {
    st = syncPlus(s);
    if (st == Ok) st = plus_->clear(color);
  }
  if (st == Ok && gdi_) {
    // GDI has no alpha: the colour's own channels, opaque.
    SolidBrushObject brush(color);
    PathData box;
    const float l = float(bounds.left), t = float(bounds.top), r = float(bounds.right + 1),
                b = float(bounds.bottom + 1);
    box.points = {{l, t}, {r, t}, {r, b}, {l, b}};
    box.types = {0, 1, 1, 0x81};
    // EMF+ can go first here, since the box is put into points_ only now. It is already in device
    // pixels, so the matrix is the identity.
    toDevice(box, Matrix2D{});
    st = gdiFillDevicePath(bounds, s, brush, Gdiplus::FillModeAlternate);
  }
  return fail(st);
}

Status RecordingDevice::onFillPath(const PathData& path, const BrushObject& brush, const DrawContext& ctx) {
  toDevice(path, geometryToDevice(ctx));
  emf::RectL bounds;
  if (!pathBounds(0, ctx.antialias(), ctx.settings, &bounds)) return Ok;
  emf_.includeBounds(bounds);
  Status st = Ok;
  Matrix2D geometry = geometryToDevice(ctx);
  // GDI goes first because it reads the device points in points_, which syncPlus and worldView may
  // overwrite.
  if (st == Ok && gdi_) st = gdiFillDevicePath(bounds, ctx.settings, brush, path.fillMode, &geometry);
  if (st == Ok && plus_) {
    emf::PlusFill fill;
    st = syncPlus(ctx.settings, ctx.smoothing);
    if (st == Ok) st = plusFill(brush, &fill);
    uint8_t id = 0;
    // EMF+ gets the path in world coordinates, since syncPlus has put the transforms into the
    // file; the GDI path has them applied already.
    if (st == Ok) st = plus_->path(worldView(path), &id);
    if (st == Ok) st = plus_->fillPath(id, fill);
  }
  return fail(st);
}

Status RecordingDevice::onStrokePath(const PathData& path, const PenObject& pen, const DrawContext& ctx) {
  toDevice(path, geometryToDevice(ctx));
  double w = penDeviceWidth(pen, ctx);
  // Miter joins reach out to the limit times half the width; square caps
  // to their corners, half the diagonal.
  double grow = w / 2 * (pen.lineJoin == Gdiplus::LineJoinMiter ? std::max(1.5f, pen.miterLimit) : 1.5);
  emf::RectL bounds;
  // The wider anti-aliased rule is used whatever the smoothing mode, so that a thin line between
  // pixel centres does not end up with an empty box and vanish.
  if (!pathBounds(grow, true, ctx.settings, &bounds)) return Ok;
  emf_.includeBounds(bounds);
  Status st = Ok;
  if (gdi_) {
    st = syncGdi(ctx.settings);
    if (st == Ok) st = gdiSelectPen(pen, ctx);
    if (st == Ok) st = emf_.beginPath();
    if (st == Ok) st = emf_.pathFigures(bounds, deviceView(), kGdiScale);
    if (st == Ok) st = emf_.endPath();
    if (st == Ok) st = emf_.strokePath(bounds);
  }
  if (st == Ok && plus_) {
    emf::PenDesc d;
    // The width goes out in the pen's own unit, for the reader to scale, whereas the GDI pen has
    // its width worked out in device pixels.
    d.width = pen.width;
    d.unit = uint32_t(pen.unit);
    d.startCap = int32_t(pen.startCap);
    d.endCap = int32_t(pen.endCap);
    d.join = uint32_t(pen.lineJoin);
    d.miterLimit = pen.miterLimit;
    // Custom dashes have no pattern on the pen object: drawn solid.
    d.dashStyle = pen.dashStyle == Gdiplus::DashStyleCustom ? 0 : int32_t(pen.dashStyle);
    d.dashCap = int32_t(pen.dashCap);
    d.alignment = int32_t(pen.alignment);
    d.brush.kind = emf::BrushKind::Solid;
    d.brush.color = pen.color;
    st = syncPlus(ctx.settings, ctx.smoothing);
    uint8_t penId = 0, pathId = 0;
    if (st == Ok) st = plus_->pen(d, &penId);
    if (st == Ok) st = plus_->path(worldView(path), &pathId);
    if (st == Ok) st = plus_->drawPath(pathId, penId);
  }
  return fail(st);
}

Status RecordingDevice::onFillRects(const Gdiplus::RectF* rects, int count, const BrushObject& brush,
                                    const DrawContext& ctx) {
  // The rectangles with area, as one path of closed figures in world space.
  PathData box;
  for (int i = 0; i < count; ++i) {
    const Gdiplus::RectF& r = rects[i];
    // The negated tests also drop a rectangle whose size is NaN.
    if (!(r.Width > 0) || !(r.Height > 0)) continue;
    float l = r.X, t = r.Y, rr = r.X + r.Width, b = r.Y + r.Height;
    box.points.insert(box.points.end(), {{l, t}, {rr, t}, {rr, b}, {l, b}});
    box.types.insert(box.types.end(), {0, 1, 1, 0x81});
  }
  if (box.empty()) return Ok;
  toDevice(box, geometryToDevice(ctx));
  emf::RectL bounds;
  if (!pathBounds(0, ctx.antialias(), ctx.settings, &bounds)) return Ok;
  emf_.includeBounds(bounds);
  Status st = Ok;
  Matrix2D geometry = geometryToDevice(ctx);
  if (gdi_) st = gdiFillDevicePath(bounds, ctx.settings, brush, Gdiplus::FillModeAlternate, &geometry);
  if (st == Ok && plus_) {
    // The same test as above picks the rectangles, so both halves draw the same set, and it cannot
    // be empty because box was not.
    std::vector<emf::RectF> rs;
    rs.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
      if (rects[i].Width > 0 && rects[i].Height > 0)
        rs.push_back({rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height});
    emf::PlusFill fill;
    st = syncPlus(ctx.settings, ctx.smoothing);
    if (st == Ok) st = plusFill(brush, &fill);
    if (st == Ok) st = plus_->fillRects(fill, rs.data(), rs.size());
  }
  return fail(st);
}

// `src` is measured in the pixels of `image`, and `dev` holds where its top left, top right and
// bottom left corners land on the device.
Status RecordingDevice::gdiImage(const emf::ImageView& image, const Gdiplus::RectF& src, const Gdiplus::PointF dev[3],
                                 const emf::RectL& bounds) {
  // The image's own pixels as logical units, mapped onto the device
  // parallelogram by a world transform for this one record.
  double m11 = (double(dev[1].X) - dev[0].X) / src.Width, m12 = (double(dev[1].Y) - dev[0].Y) / src.Width;
  double m21 = (double(dev[2].X) - dev[0].X) / src.Height, m22 = (double(dev[2].Y) - dev[0].Y) / src.Height;
  // Maps image pixels to device pixels. A source 10 wide starting at x = 2 and drawn from 100 to
  // 120 has m11 = 2 and an offset of 100 - 2 * 2 = 96, so pixel 2 lands on 100 and pixel 12 on
  // 120.
  Matrix2D a{m11, m12, m21, m22, dev[0].X - src.X * m11 - src.Y * m21, dev[0].Y - src.X * m12 - src.Y * m22};
  emf::BlitGeometry g;
  g.bounds = bounds;
  // Source and destination have the same size, so the blit itself does not scale; the transform
  // does that.
  g.cxDest = g.cxSrc = image.width;
  g.cyDest = g.cySrc = image.height;
  ImageAlpha alpha = imageAlpha(image);
  // opaqueMask also leaves the outline in maskPoints_ and maskTypes_ for the clip path below.
  // Where it finds no opaque pixel or too many rectangles, the image is blended.
  if (alpha == ImageAlpha::Binary && !opaqueMask(image, a)) alpha = ImageAlpha::Partial;
  if (alpha != ImageAlpha::Binary) {
    Status st = emf_.setWorldTransform(matrix6(a));
    if (st == Ok) st = alpha == ImageAlpha::Opaque ? emf_.stretchDIBits(g, image) : emf_.alphaBlend(g, image);
    if (st == Ok) st = emf_.setWorldTransform(gdiBaseTransform());
    return st;
  }
  // Only fully opaque and fully transparent pixels: the opaque pixels as a
  // clip path around an opaque blit, which readers without alpha blending
  // show too. Saved and restored around the one image.
  Status st = emf_.saveDC();
  if (st == Ok) st = emf_.beginPath();
  // The mask is in device pixels times kGdiScale, so it must be written under the base transform,
  // before the image's own is set.
  if (st == Ok) st = emf_.pathFigures(bounds, {maskPoints_.data(), maskTypes_.data(), maskPoints_.size()}, kGdiScale);
  if (st == Ok) st = emf_.endPath();
  if (st == Ok) st = emf_.selectClipPath(kRgnAnd);
  if (st == Ok) st = emf_.setWorldTransform(matrix6(a));
  if (st == Ok) st = emf_.stretchDIBits(g, image);
  // Brings back the clip from before the mask, so gdiClip_ still describes the file and the next
  // drawing needs no new clip.
  if (st == Ok) st = emf_.restoreDC(-1);
  if (st == Ok) st = emf_.setWorldTransform(gdiBaseTransform());
  return st;
}

// Sorts an image by its alpha bytes, the fourth of each pixel. The first value between 0 and 255
// settles it as Partial and ends the scan.
RecordingDevice::ImageAlpha RecordingDevice::imageAlpha(const emf::ImageView& image) {
  bool opaque = true, binary = true;
  for (int32_t y = 0; y < image.height && binary; ++y) {
    const uint8_t* row = image.pixels + size_t(y) * size_t(image.stride);
    for (int32_t x = 0; x < image.width; ++x) {
      uint8_t v = row[size_t(x) * 4 + 3];
      if (v != 255) opaque = false;
      if (v != 0 && v != 255) {
        binary = false;
        break;
      }
    }
  }
  if (opaque) return ImageAlpha::Opaque;
  if (!binary) return ImageAlpha::Partial;
  return ImageAlpha::Binary;
}

// Builds the outline of the pixels with non-zero alpha as device rectangles in maskPoints_ and
// maskTypes_. The caller has already made sure that alpha is 0 or 255, so these are the opaque
// pixels.
bool RecordingDevice::opaqueMask(const emf::ImageView& image, const Matrix2D& a) {
  // The opaque runs of each row, a run merged down the rows while the next
  // row has one of the same extent; each rectangle mapped to the device.
  constexpr size_t kMaxRects = 16384;  // beyond: a blended image is smaller
  std::vector<MaskRun>& open = maskRuns_;
  std::vector<MaskRun>& next = maskNext_;
  maskPoints_.clear();
  maskTypes_.clear();
  size_t rects = 0;
  // Ends a run at row y1, which is not part of it. Opaque pixels 3 to 5 on rows 0 to 2 become the
  // rectangle from (3, 0) to (6, 3), mapped through `a`.
  auto emit = [&](const MaskRun& r, int32_t y1) {
    const double xs[4] = {double(r.x0), double(r.x1), double(r.x1), double(r.x0)};
    const double ys[4] = {double(r.y0), double(r.y0), double(y1), double(y1)};
    for (int i = 0; i < 4; ++i) {
      Gdiplus::PointF p = apply(a, xs[i], ys[i]);
      maskPoints_.push_back({p.X, p.Y});
    }
    maskTypes_.insert(maskTypes_.end(), {0, 1, 1, 0x81});
    ++rects;
  };
  open.clear();
  // The extra pass at y == height has no runs of its own and closes the ones still open. Passing
  // the limit stops the scan early.
  for (int32_t y = 0; y <= image.height && rects <= kMaxRects; ++y) {
    next.clear();
    size_t k = 0;
    if (y < image.height) {
      const uint8_t* row = image.pixels + size_t(y) * size_t(image.stride);
      for (int32_t x = 0; x < image.width;) {
        if (row[size_t(x) * 4 + 3] == 0) {
          ++x;
          continue;
        }
        int32_t x0 = x;
        while (x < image.width && row[size_t(x) * 4 + 3] != 0) ++x;
        // Runs of both rows are in x order: close the open ones left of it.
        while (k < open.size() && open[k].x0 < x0) emit(open[k++], y);
        if (k < open.size() && open[k].x0 == x0 && open[k].x1 == x) {
          // An equal extent carries the old run on with its first row y0, so the rectangle grows
          // downwards.
          next.push_back(open[k++]);
        } else {
          // An open run that starts at the same x but ends elsewhere stays at k, and is closed by
          // the next run's loop or by the one after the row.
          next.push_back({x0, x, y});
        }
      }
    }
    while (k < open.size()) emit(open[k++], y);
    open.swap(next);
  }
  return rects > 0 && rects <= kMaxRects;
}

Status RecordingDevice::onDrawImage(const ImageSource& src, const ImagePlacement& at, const DrawContext& ctx) {
  // The source rectangle's pixels as they appear: recoloured, keyed and
  // faded by the attributes, which readers would not apply themselves.
  Gdiplus::RectF sr = at.source;
  // A source with a negative width or height is a mirrored one, so the limits are sorted before
  // the area is worked out.
  double sx0 = std::min(sr.X, sr.X + sr.Width), sx1 = std::max(sr.X, sr.X + sr.Width);
  double sy0 = std::min(sr.Y, sr.Y + sr.Height), sy1 = std::max(sr.Y, sr.Y + sr.Height);
  int32_t imgW = 0, imgH = 0;
  if (src.bitmap) {
    imgW = src.bitmap->width(), imgH = src.bitmap->height();
  } else if (src.prepared) {
    imgW = src.prepared->width, imgH = src.prepared->height;
  } else {
    return qv::fail(Gdiplus::InvalidParameter);
  }
  // Rounded outwards so that partly covered pixels are included, then held to the image. A source
  // that lies wholly outside gives an empty area and draws nothing.
  int32_t ax0 = int32_t(std::clamp(std::floor(sx0), 0.0, double(imgW)));
  int32_t ay0 = int32_t(std::clamp(std::floor(sy0), 0.0, double(imgH)));
  int32_t ax1 = int32_t(std::clamp(std::ceil(sx1), 0.0, double(imgW)));
  int32_t ay1 = int32_t(std::clamp(std::ceil(sy1), 0.0, double(imgH)));
  if (ax1 <= ax0 || ay1 <= ay0) return Ok;
  Gdiplus::Rect area(ax0, ay0, ax1 - ax0, ay1 - ay0);
  // The view below points into pixels_, so that buffer must stay unchanged until both halves have
  // written the image.
  preparedPixels(src, area, &pixels_);
  emf::ImageView view;
  view.pixels = reinterpret_cast<const uint8_t*>(pixels_.data());
  view.width = area.Width;
  view.height = area.Height;
  view.stride = area.Width * 4;
  view.premultiplied = true;
  // The source rectangle within the prepared pixels.
  Gdiplus::RectF rel(sr.X - ax0, sr.Y - ay0, sr.Width, sr.Height);

  Gdiplus::PointF dev[3];
  for (int i = 0; i < 3; ++i) dev[i] = apply(ctx.worldToDevice, at.corners[i].X, at.corners[i].Y);
  // The three given corners fix a parallelogram, and its fourth corner is needed for the bounding
  // box.
  Gdiplus::PointF far{dev[1].X + dev[2].X - dev[0].X, dev[1].Y + dev[2].Y - dev[0].Y};
  double x0 = std::min({dev[0].X, dev[1].X, dev[2].X, far.X}), x1 = std::max({dev[0].X, dev[1].X, dev[2].X, far.X});
  double y0 = std::min({dev[0].Y, dev[1].Y, dev[2].Y, far.Y}), y1 = std::max({dev[0].Y, dev[1].Y, dev[2].Y, far.Y});
  emf::RectL bounds;
  if (!drawBounds(x0, y0, x1, y1, 0, false, ctx.settings, &bounds)) return Ok;
  emf_.includeBounds(bounds);
  Status st = Ok;
  if (gdi_) {
    st = syncGdi(ctx.settings);
    if (st == Ok) st = gdiImage(view, rel, dev, bounds);
  }
  if (st == Ok && plus_) {
    st = syncPlus(ctx.settings, ctx.smoothing);
    uint8_t id = 0;
    if (st == Ok) st = plus_->image(view, &id);
    emf::PointF corners[3];
    for (int i = 0; i < 3; ++i) corners[i] = {at.corners[i].X, at.corners[i].Y};
    // The attributes are already applied to the pixels, so none are referred to here. The corners
    // are in world coordinates, under the transforms that syncPlus wrote.
    if (st == Ok) st = plus_->drawImagePoints(id, emf::kNoPlusObject, {rel.X, rel.Y, rel.Width, rel.Height}, corners);
  }
  return fail(st);
}

}  // namespace qv
