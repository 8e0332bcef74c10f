// EMF+ records onto the surface: objects into the slot table, drawing
// records through the flat drawing calls under the picture's transform,
// state, transform and clip records into the player's state.
#include "gdiplus/metafile/player_plus.h"

#include <cmath>

#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/text/text_objects.h"

namespace qv::play {

using emf::Cursor;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;
using Gdiplus::PointF;
using Gdiplus::RectF;
namespace rec = emf::plus;

namespace {

// Ids come straight from records, so the range is tested before the table is touched. An empty
// slot has type 0, which no caller here asks for.
bool isSlot(const Player::Impl& m, uint32_t id, uint8_t type) {
  return id < m.slots.size() && m.slots[id].type == type;
}

// A fill: an ARGB colour in the record (flag S) or a brush slot.
GpBrush* fillOf(Player::Impl& m, uint16_t flags, uint32_t brushId) {
  // With the flag set brushId is the colour itself: 0x80FF0000 is half-transparent red. Otherwise
  // it must name a brush slot, and null tells the caller to refuse the record.
  if (flags & 0x8000) return m.solidBrush(brushId);
  return isSlot(m, brushId, 1) ? m.slots[brushId].handle.as<GpBrush>() : nullptr;
}

// The pen of a slot with its width in picture units under the transform.
GpPen* penOf(Player::Impl& m, uint32_t id) {
  if (!isSlot(m, id, 2)) return nullptr;
  PlusSlot& s = m.slots[id];
  // Changes the slot's pen in place for this draw. The width is computed from the recorded
  // s.penWidth and not from p->width, or repeated draws would scale it again and again.
  PenObject* p = lookup<PenObject>(s.handle.as<void>());
  p->unit = Gdiplus::UnitWorld;
  p->width = s.penWidth;
  if (s.penUnit != Gdiplus::UnitWorld) {
    // The mean scale of the transform, from its area factor: 4 for a stretch of 2 by 8. Dividing
    // by it cancels the scaling still to be applied: width 2 at 6 pixels a unit is 12 pixels,
    // stored as 3 and drawn as 12.
    double scale = std::sqrt(std::fabs(m.plusInner().determinant()));
    double w = s.penWidth * m.pixelsPerUnit(s.penUnit) / scale;
    // A transform that flattens the picture has scale 0 and gives infinity or NaN; the width is
    // then capped.
    p->width = float(std::isfinite(w) && w < 1e30 ? w : 1e30);
  }
  return s.handle.as<GpPen>();
}

// A cardinal spline through the points as Béziers.
void addCurve(PathData& p, const PointF* pts, int n, float tension, bool closed, int first, int segments) {
  // The tangent at a point follows the line between its neighbours. With tension 0.5, t is 1/6:
  // for points at x = 0, 6 and 12 the first segment of an open curve gets control points at 1 and
  // 4.
  double t = tension / 3.0;
  auto at = [&](int i) {
    // A closed curve wraps around, so index -1 is the last point and n the first. An open one
    // repeats its end points, which gives the first and last segments the neighbour they lack.
    if (closed) return pts[((i % n) + n) % n];
    return pts[std::max(0, std::min(n - 1, i))];
  };
  std::vector<PointF> bez;
  bez.push_back(at(first));
  for (int i = first; i < first + segments; ++i) {
    PointF a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
    bez.push_back(PointF(float(b.X + t * (c.X - a.X)), float(b.Y + t * (c.Y - a.Y))));
    bez.push_back(PointF(float(c.X - t * (d.X - b.X)), float(c.Y - t * (d.Y - b.Y))));
    bez.push_back(c);
  }
  path::addBeziers(p, bez.data(), int(bez.size()));
  // With as many segments as points the last Bézier already ends on the first point; closing joins
  // the ends so that a pen draws a join there and no caps.
  if (closed) path::closeFigure(p);
}

// A braced list is evaluated from left to right, so the six elements are taken in record order.
Matrix2D readMatrix(Cursor& c) { return {c.f32(), c.f32(), c.f32(), c.f32(), c.f32(), c.f32()}; }

Gdiplus::CombineMode combineOf(uint16_t flags, bool* ok) {
  // The mode sits in bits 8 to 11, so 0x0300 is mode 3. Above 5 *ok turns false, and the returned
  // mode must not be used.
  uint32_t mode = (flags >> 8) & 0xF;
  *ok = mode <= 5;
  return Gdiplus::CombineMode(mode);
}

Status drawPicture(Player::Impl& m, const PlusSlot& s, const RectF& src, const PointF dest[3], GpImageAttributes* a) {
  // An inner picture plays on the same surface and is handed a depth one greater, the count
  // parseImage compares with kMaxDepth. Image attributes reach bitmaps, not pictures.
  if (s.metafile) return playMetafile(m.g, s.metafile, src, dest, false, m.depth + 1, nullptr);
  return GdipDrawImagePointsRect(m.g, s.handle.as<GpImage>(), dest, 3, src.X, src.Y, src.Width, src.Height,
                                 Gdiplus::UnitPixel, a, nullptr, nullptr);
}

}  // namespace

Status Player::playPlus(uint16_t type, uint16_t flags, const uint8_t* data, size_t n) {
  // Plays one record. Transform records change m alone; drawing records read their fields, look up
  // slots, call transform and then draw. In the flags the low byte is often a slot id, 0x4000
  // marks 16-bit coordinates and 0x8000 a colour in place of a brush id. A failed status concerns
  // this record; slots and state set earlier remain.
  Impl& m = *impl_;
  Cursor c(data, n);
  // The records of a split object must follow one another; another record type in between discards
  // the part collected so far.
  if (type != rec::kObject) m.assembler.drop();
  std::vector<PointF> pts;
  // Several transform records may come between two draws, so the combined matrix is formed when
  // something is drawn.
  auto transform = [&]() { return m.useTransform(m.plusInner()); };
  Status s = Ok;
  switch (type) {
    case rec::kHeader:
    case rec::kEndOfFile:
    case rec::kComment:
    case rec::kGetDC:
      return Ok;
    case rec::kObject: {
      const uint8_t* whole = nullptr;
      size_t size = 0;
      // Complete hands back the bytes of the whole object, which may be joined from several
      // records. Until then nothing is defined, and the record counts as played.
      switch (m.assembler.feed(emf::PlusRecord{type, flags, uint32_t(n), data}, &whole, &size)) {
        case emf::PlusObjectAssembler::Result::Pending:
          return Ok;
        case emf::PlusObjectAssembler::Result::Refused:
          return qv::fail(InvalidParameter);
        case emf::PlusObjectAssembler::Result::Complete:
          return definePlusObject(m, flags, whole, size);
      }
      return Ok;
    }
    case rec::kClear: {
      Gdiplus::ARGB color = c.u32();
      return c.ok() ? GdipGraphicsClear(m.g, color) : qv::fail(InvalidParameter);
    }
    case rec::kFillRects:
    case rec::kDrawRects: {
      bool fill = type == rec::kFillRects;
      uint32_t brush = fill ? c.u32() : 0;
      uint32_t count = c.u32();
      // Four 16-bit values or four floats to a rectangle. Dividing the bytes left by this size
      // avoids a product that could overflow.
      size_t each = (flags & 0x4000) ? 8 : 16;
      if (!c.ok() || count > c.left() / each) return qv::fail(InvalidParameter);
      std::vector<RectF> rects(count);
      // The results can be ignored, as the count was just checked against the bytes left.
      for (RectF& r : rects) readPlusRect(c, (flags & 0x4000) != 0, &r);
      if ((s = transform()) != Ok) return s;
      if (fill) {
        GpBrush* b = fillOf(m, flags, brush);
        if (!b) return qv::fail(InvalidParameter);
        return count ? GdipFillRectangles(m.g, b, rects.data(), INT(count)) : Ok;
      }
      GpPen* p = penOf(m, flags & 0xFF);
      if (!p) return qv::fail(InvalidParameter);
      // The first failure stops the remaining rectangles and is what the record returns.
      for (const RectF& r : rects)
        if (s == Ok) s = GdipDrawRectangle(m.g, p, r.X, r.Y, r.Width, r.Height);
      return s;
    }
    case rec::kFillPolygon: {
      uint32_t brush = c.u32(), count = c.u32();
      if (!c.ok() || !readPlusPoints(c, count, flags, &pts)) return qv::fail(InvalidParameter);
      GpBrush* b = fillOf(m, flags, brush);
      if (!b) return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      // Fewer than three points enclose no area. The test comes after the brush lookup, so a bad
      // brush is still reported.
      if (count < 3) return Ok;
      return GdipFillPolygon(m.g, b, pts.data(), INT(count), Gdiplus::FillModeAlternate);
    }
    case rec::kDrawLines:
    case rec::kDrawBeziers: {
      uint32_t count = c.u32();
      if (!c.ok() || !readPlusPoints(c, count, flags, &pts)) return qv::fail(InvalidParameter);
      // penOf works from the player's matrices and not the surface's, so it may run before or
      // after transform.
      GpPen* p = penOf(m, flags & 0xFF);
      if (!p) return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      PathData& path = m.scratchPath();
      if (type == rec::kDrawLines) {
        if (count < 2) return Ok;
        path::addLines(path, pts.data(), int(count));
        if (flags & 0x2000) path::closeFigure(path);
      } else {
        // A chain of n Béziers has 1 + 3n points: 4, 7, 10 and so on.
        if (count < 4 || (count - 1) % 3 != 0) return qv::fail(InvalidParameter);
        path::addBeziers(path, pts.data(), int(count));
      }
      return GdipDrawPath(m.g, p, m.scratchPathHandle());
    }
    case rec::kFillClosedCurve:
    case rec::kDrawClosedCurve:
    case rec::kDrawCurve: {
      uint32_t brush = type == rec::kFillClosedCurve ? c.u32() : 0;
      float tension = c.f32();
      uint32_t offset = 0, segments = 0;
      if (type == rec::kDrawCurve) {
        offset = c.u32();
        segments = c.u32();
      }
      uint32_t count = c.u32();
      if (!c.ok() || !std::isfinite(tension) || !readPlusPoints(c, count, flags, &pts))
        return qv::fail(InvalidParameter);
      if (count < 2) return Ok;
      bool closed = type != rec::kDrawCurve;
      // The offset is tested first so that the unsigned subtraction cannot wrap. With 5 points and
      // offset 1, up to 3 segments are left.
      if (!closed && (offset >= count || segments == 0 || segments > count - 1 - offset))
        return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      PathData& path = m.scratchPath();
      // The complete point list is passed, so points outside a partial curve still shape its ends.
      // A closed curve has as many segments as points, the last leading back to the start.
      addCurve(path, pts.data(), int(count), tension, closed, int(offset), closed ? int(count) : int(segments));
      if (type == rec::kFillClosedCurve) {
        GpBrush* b = fillOf(m, flags, brush);
        if (!b) return qv::fail(InvalidParameter);
        // The scratch path is shared between records, so the fill mode is set explicitly for this
        // one.
        path.fillMode = (flags & 0x2000) ? Gdiplus::FillModeWinding : Gdiplus::FillModeAlternate;
        return GdipFillPath(m.g, b, m.scratchPathHandle());
      }
      GpPen* p = penOf(m, flags & 0xFF);
      return p ? GdipDrawPath(m.g, p, m.scratchPathHandle()) : qv::fail(InvalidParameter);
    }
    case rec::kFillEllipse:
    case rec::kFillPie: {
      uint32_t brush = c.u32();
      float start = 0, sweep = 0;
      if (type == rec::kFillPie) {
        start = c.f32();
        sweep = c.f32();
      }
      RectF r;
      // This result also covers the brush id and the angles read before the rectangle.
      if (!readPlusRect(c, (flags & 0x4000) != 0, &r)) return qv::fail(InvalidParameter);
      GpBrush* b = fillOf(m, flags, brush);
      if (!b) return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      if (type == rec::kFillEllipse) return GdipFillEllipse(m.g, b, r.X, r.Y, r.Width, r.Height);
      return GdipFillPie(m.g, b, r.X, r.Y, r.Width, r.Height, start, sweep);
    }
    case rec::kDrawEllipse:
    case rec::kDrawPie:
    case rec::kDrawArc: {
      float start = 0, sweep = 0;
      if (type != rec::kDrawEllipse) {
        start = c.f32();
        sweep = c.f32();
      }
      RectF r;
      if (!readPlusRect(c, (flags & 0x4000) != 0, &r)) return qv::fail(InvalidParameter);
      GpPen* p = penOf(m, flags & 0xFF);
      if (!p) return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      if (type == rec::kDrawEllipse) return GdipDrawEllipse(m.g, p, r.X, r.Y, r.Width, r.Height);
      if (type == rec::kDrawPie) return GdipDrawPie(m.g, p, r.X, r.Y, r.Width, r.Height, start, sweep);
      return GdipDrawArc(m.g, p, r.X, r.Y, r.Width, r.Height, start, sweep);
    }
    case rec::kFillPath:
    case rec::kDrawPath: {
      // For a fill, other is a brush id or a colour; for an outline it is a pen id.
      uint32_t id = flags & 0xFF, other = c.u32();
      if (!c.ok() || !isSlot(m, id, 3)) return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      // A slot gets type 3 after its path has parsed, so shape is set here.
      GpPath* path = m.slots[id].shape->as<GpPath>();
      if (type == rec::kFillPath) {
        GpBrush* b = fillOf(m, flags, other);
        return b ? GdipFillPath(m.g, b, path) : qv::fail(InvalidParameter);
      }
      GpPen* p = penOf(m, other);
      return p ? GdipDrawPath(m.g, p, path) : qv::fail(InvalidParameter);
    }
    case rec::kFillRegion: {
      uint32_t id = flags & 0xFF, brush = c.u32();
      if (!c.ok() || !isSlot(m, id, 4)) return qv::fail(InvalidParameter);
      GpBrush* b = fillOf(m, flags, brush);
      if (!b) return qv::fail(InvalidParameter);
      if ((s = transform()) != Ok) return s;
      // The region as a clip around a fill of its bounds.
      // Filled through a clip of it, which must stay within reach.
      if (m.slots[id].shapeUnbounded) return qv::fail(Gdiplus::NotImplemented);
      RectF bounds = m.slots[id].shapeBounds;
      // Written as a negated test so that NaN sizes, too, end here with nothing drawn.
      if (!(bounds.Width > 0 && bounds.Height > 0)) return Ok;
      // The same kind of step as in the picture's clip, but applied straight to the surface and
      // not added to m.clip, so a later rebuild does not bring it back.
      ClipLink probe;
      probe.kind = ClipLink::Kind::Region;
      probe.inner = m.plusInner();
      probe.bounds = bounds;
      probe.shape = m.slots[id].shape;
      Gdiplus::GraphicsState state;
      // The temporary clip must vanish after the fill. The restore therefore runs even when the
      // step or the fill failed, and the earlier error is the one returned.
      if ((s = GdipSaveGraphics(m.g, &state)) != Ok) return s;
      s = m.applyStep(probe, Gdiplus::CombineModeIntersect);
      if (s == Ok) s = GdipFillRectangle(m.g, b, bounds.X, bounds.Y, bounds.Width, bounds.Height);
      Status r = GdipRestoreGraphics(m.g, state);
      return s != Ok ? s : r;
    }
    case rec::kDrawImage:
    case rec::kDrawImagePoints: {
      uint32_t id = flags & 0xFF, attributes = c.u32();
      int32_t unit = c.i32();
      RectF src;
      // Not checked here; the c.ok() test below takes this read in.
      readPlusRect(c, false, &src);
      PointF dest[3];
      if (type == rec::kDrawImage) {
        RectF d;
        if (!readPlusRect(c, (flags & 0x4000) != 0, &d)) return qv::fail(InvalidParameter);
        // Upper left, upper right and lower left corners: a rectangle at (10, 20) of 30 by 40
        // gives (10, 20), (40, 20) and (10, 60).
        dest[0] = PointF(d.X, d.Y);
        dest[1] = PointF(d.X + d.Width, d.Y);
        dest[2] = PointF(d.X, d.Y + d.Height);
      } else {
        uint32_t count = c.u32();
        if (!c.ok() || count != 3 || !readPlusPoints(c, 3, flags, &pts)) return qv::fail(InvalidParameter);
        std::copy(pts.begin(), pts.end(), dest);
      }
      if (!c.ok() || !isSlot(m, id, 5) || unit != Gdiplus::UnitPixel) return qv::fail(InvalidParameter);
      // An id that names no attributes slot means that none were given; it is not an error.
      GpImageAttributes* a = isSlot(m, attributes, 8) ? m.slots[attributes].handle.as<GpImageAttributes>() : nullptr;
      if ((s = transform()) != Ok) return s;
      return drawPicture(m, m.slots[id], src, dest, a);
    }
    case rec::kDrawString: {
      uint32_t font = flags & 0xFF, brush = c.u32(), format = c.u32(), length = c.u32();
      RectF layout;
      readPlusRect(c, false, &layout);
      if (!c.ok() || length > c.left() / 2 || !isSlot(m, font, 6)) return qv::fail(InvalidParameter);
      std::vector<WCHAR> text(length);
      for (WCHAR& u : text) u = WCHAR(c.u16());
      GpBrush* b = fillOf(m, flags, brush);
      if (!b) return qv::fail(InvalidParameter);
      PlusSlot& f = m.slots[font];
      FontObject* fo = lookup<FontObject>(f.handle.as<void>());
      fo->emSize = f.fontEm;
      if (f.fontUnit != Gdiplus::UnitWorld) {
        // Unlike the scale for a pen's width, this one leaves m.world out, so a world transform
        // still enlarges text sized in a unit. Size 12 at 2 pixels a unit under a scale of 4 gives
        // an em of 6.
        double scale = std::sqrt(std::fabs(m.container.then(m.pageMatrix()).determinant()));
        double em = f.fontEm * m.pixelsPerUnit(f.fontUnit) / scale;
        if (!std::isfinite(em) || em <= 0 || em > 1e6) return qv::fail(InvalidParameter);
        fo->emSize = float(em);
      }
      GpStringFormat* sf = isSlot(m, format, 7) ? m.slots[format].handle.as<GpStringFormat>() : nullptr;
      if ((s = transform()) != Ok) return s;
      if (length == 0) return Ok;
      return GdipDrawString(m.g, text.data(), INT(length), f.handle.as<GpFont>(), &layout, sf, b);
    }
    case rec::kSetRenderingOrigin: {
      int32_t x = c.i32(), y = c.i32();
      return c.ok() ? GdipSetRenderingOrigin(m.g, x, y) : qv::fail(InvalidParameter);
    }
    case rec::kSetAntiAliasMode: {
      // The mode occupies bits 1 to 7, so 0x0009 gives mode 4.
      int mode = (flags >> 1) & 0x7F;
      if (mode > 5) return qv::fail(InvalidParameter);
      return GdipSetSmoothingMode(m.g, Gdiplus::SmoothingMode(mode));
    }
    case rec::kSetTextRenderingHint:
      return GdipSetTextRenderingHint(m.g, Gdiplus::TextRenderingHint(flags & 0xFF));
    // Division rounds down, so 1450 gives 4. Below 1000 the result is held at 0, above 2200 at 12.
    case rec::kSetTextContrast:
      // Gamma times 1000 (1000 to 2200) to the surface's 0 to 12.
      return GdipSetTextContrast(m.g, UINT(std::max(0, std::min(12, (int(flags & 0xFFF) - 1000) / 100))));
    case rec::kSetInterpolationMode:
      return GdipSetInterpolationMode(m.g, Gdiplus::InterpolationMode(flags & 0xFF));
    case rec::kSetPixelOffsetMode:
      return GdipSetPixelOffsetMode(m.g, Gdiplus::PixelOffsetMode(flags & 0xFF));
    case rec::kSetCompositingMode:
      return GdipSetCompositingMode(m.g, Gdiplus::CompositingMode(flags & 0xFF));
    case rec::kSetCompositingQuality: {
      int q = int(flags & 0xFF) - 1;  // the record counts from 1
      return GdipSetCompositingQuality(m.g, Gdiplus::CompositingQuality(q));
    }
    case rec::kSave:
    case rec::kBeginContainer:
    case rec::kBeginContainerNoParams: {
      RectF dst, src;
      if (type == rec::kBeginContainer) {
        readPlusRect(c, false, &dst);
        readPlusRect(c, false, &src);
      }
      uint32_t index = c.u32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      // Limits the map to 4096 states, though an index already in use may still be overwritten.
      if (m.saves.size() >= 4096 && !m.saves.count(index)) return qv::fail(Gdiplus::OutOfMemory);
      Impl::Saved saved{0, m.world, m.container, m.pageUnit, m.pageScale, m.clip};
      if ((s = GdipSaveGraphics(m.g, &saved.token)) != Ok) return s;
      m.saves[index] = saved;
      if (type == rec::kSave) return Ok;
      // A container starts with the identity inside the mapping of its source
      // rectangle (in the page unit of its flags) onto its destination.
      Matrix2D inside;
      if (type == rec::kBeginContainer) {
        Gdiplus::Unit unit = Gdiplus::Unit((flags >> 8) & 0xFF);
        double k = m.pixelsPerUnit(unit) / std::sqrt(std::fabs(m.pageMatrix().determinant()));
        if (!(src.Width != 0 && src.Height != 0) || !std::isfinite(k)) return qv::fail(InvalidParameter);
        // Maps src onto dst: with src (0, 0, 100, 50) and dst (10, 20, 200, 50) the point (100,
        // 50) lands on (210, 70).
        inside = Matrix2D::translation(-src.X * k, -src.Y * k)
                     .then(Matrix2D::scaling(dst.Width / (src.Width * k), dst.Height / (src.Height * k)))
                     .then(Matrix2D::translation(dst.X, dst.Y));
        inside = Matrix2D::scaling(k, k).then(inside);
      }
      // Points inside the container go through the new mapping, then the world transform in force
      // at its start, then the outer container. World restarts as the identity, so transforms set
      // within the container act before these.
      m.container = inside.then(m.world).then(m.container);
      m.world = Matrix2D();
      return Ok;
    }
    case rec::kRestore:
    case rec::kEndContainer: {
      uint32_t index = c.u32();
      auto it = m.saves.find(index);
      if (!c.ok() || it == m.saves.end()) return qv::fail(InvalidParameter);
      // A copy, because the loop below erases the entry that it points to.
      Impl::Saved saved = it->second;
      // States saved after this one are gone with it.
      for (auto j = m.saves.begin(); j != m.saves.end();) {
        // Relies on later saves having larger tokens. The entry itself matches as well, so its
        // index cannot be restored again without a new save.
        j = j->second.token >= saved.token ? m.saves.erase(j) : std::next(j);
      }
      m.world = saved.world;
      m.container = saved.container;
      m.pageUnit = saved.pageUnit;
      m.pageScale = saved.pageScale;
      // One pointer brings back the whole clip, since links are const and hold on to their
      // predecessors.
      m.clip = saved.clip;
      // The restore below changes the surface's transform, so the remembered one must no longer be
      // taken as current.
      m.setValid = false;
      return GdipRestoreGraphics(m.g, saved.token);
    }
    case rec::kSetWorldTransform:
    case rec::kMultiplyWorldTransform: {
      Matrix2D t = readMatrix(c);
      if (!c.ok() || !t.isFinite()) return qv::fail(InvalidParameter);
      if (type == rec::kSetWorldTransform) {
        m.world = t;
      } else {
        // Flag 0x2000 applies t after the world transform; without it t acts first. With a world
        // scale of 2 and a move by 10, x = 0 ends at 10 with the flag and at 20 without.
        m.world = (flags & 0x2000) ? m.world.then(t) : t.then(m.world);
      }
      return Ok;
    }
    case rec::kResetWorldTransform:
      m.world = Matrix2D();
      return Ok;
    case rec::kTranslateWorldTransform:
    case rec::kScaleWorldTransform:
    case rec::kRotateWorldTransform: {
      float a = c.f32(), b = type == rec::kRotateWorldTransform ? 0 : c.f32();
      if (!c.ok() || !std::isfinite(a) || !std::isfinite(b)) return qv::fail(InvalidParameter);
      Matrix2D t = type == rec::kTranslateWorldTransform ? Matrix2D::translation(a, b)
                   : type == rec::kScaleWorldTransform   ? Matrix2D::scaling(a, b)
                                                         : Matrix2D::rotation(a);
      m.world = (flags & 0x2000) ? m.world.then(t) : t.then(m.world);
      return Ok;
    }
    case rec::kSetPageTransform: {
      float scale = c.f32();
      uint32_t unit = flags & 0xFF;
      // A scale of 0 would give the page matrix no area, and penOf and the font sizing divide by a
      // scale taken from it.
      if (!c.ok() || !std::isfinite(scale) || scale <= 0 || unit > 6 || unit == Gdiplus::UnitWorld)
        return qv::fail(InvalidParameter);
      m.pageUnit = unit == Gdiplus::UnitDisplay ? Gdiplus::UnitPixel : Gdiplus::Unit(unit);
      m.pageScale = scale;
      return Ok;
    }
    case rec::kResetClip:
      return m.resetClip();
    case rec::kSetClipRect:
    case rec::kSetClipPath:
    case rec::kSetClipRegion: {
      bool ok;
      ClipLink l;
      l.mode = combineOf(flags, &ok);
      // The transform is captured now: a later change of world or page must not move a clip
      // already set.
      l.inner = m.plusInner();
      if (!ok) return qv::fail(InvalidParameter);
      if (type == rec::kSetClipRect) {
        if (!readPlusRect(c, false, &l.rect)) return qv::fail(InvalidParameter);
      } else {
        uint8_t want = type == rec::kSetClipPath ? 3 : 4;
        if (!isSlot(m, flags & 0xFF, want)) return qv::fail(InvalidParameter);
        l.kind = want == 3 ? ClipLink::Kind::Path : ClipLink::Kind::Region;
        // Ownership of the shape is shared, so the clip keeps it when a new object replaces the
        // slot.
        l.shape = m.slots[flags & 0xFF].shape;
        l.bounds = m.slots[flags & 0xFF].shapeBounds;
        l.unbounded = m.slots[flags & 0xFF].shapeUnbounded;
      }
      return m.addClip(std::move(l));
    }
    case rec::kOffsetClip: {
      ClipLink l;
      l.kind = ClipLink::Kind::Offset;
      l.mode = Gdiplus::CombineModeIntersect;
      // The offsets are in picture coordinates, so the step carries the transform that gives them
      // a size in pixels.
      l.inner = m.plusInner();
      l.dx = c.f32();
      l.dy = c.f32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      return m.addClip(std::move(l));
    }
    default:
      // Driver strings, serialisable objects and terminal-server records.
      return qv::fail(Gdiplus::NotImplemented);
  }
}

}  // namespace qv::play
