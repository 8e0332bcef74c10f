// GDI records onto the surface: a device context's state (transform and
// mapping mode, selected pen, brush and font, colours and modes, the path
// bracket, the clip, saved contexts) kept by the player, and each drawing
// record drawn through the flat calls under the context's transform.
#include <cmath>

#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/metafile/emf_record_types.h"
#include "gdiplus/metafile/image_decode.h"
#include "gdiplus/metafile/player_impl.h"
#include "gdiplus/metafile/player_plus.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/hatch_brush.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/text/face.h"
#include "gdiplus/text/family.h"
#include "gdiplus/text/text_objects.h"

namespace qv::play {

using emf::Cursor;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Record numbers beyond the writer's.
constexpr uint32_t kPolyBezier = 2, kPolyPolyline = 7, kSetWindowExtEx = 9, kSetWindowOrgEx = 10,
                   kSetViewportExtEx = 11, kSetViewportOrgEx = 12, kSetBrushOrgEx = 13, kSetPixelV = 15,
                   kSetMapperFlags = 16, kSetRop2 = 20, kSetStretchBltMode = 21, kSetColorAdjustment = 23,
                   kSetBkColor = 25, kOffsetClipRgn = 26, kSetMetaRgn = 28, kExcludeClipRect = 29,
                   kScaleViewportExtEx = 31, kScaleWindowExtEx = 32, kAngleArc = 41, kRoundRect = 44,
                   kSelectPalette = 48, kCreatePalette = 49, kRealizePalette = 52, kSetArcDirection = 57,
                   kSetMiterLimit = 58, kFlattenPath = 65, kWidenPath = 66, kAbortPath = 68, kFillRgn = 71,
                   kFrameRgn = 72, kPaintRgn = 74, kBitBlt = 76, kStretchBlt = 77, kSetDIBitsToDevice = 80,
                   kExtTextOutA = 83, kPolyBezier16 = 85, kPolyPolyline16 = 90, kCreateMonoBrush = 93, kSetIcmMode = 98,
                   kSetLayout = 115, kSetTextJustification = 120, kArcTo = 55, kPolyDraw = 56, kPolyDraw16 = 92,
                   kEllipse = 42, kRectangle = 43, kArc = 45, kChord = 46, kPie = 47;

// Keeps the byte count of a point array and the int casts of point counts far from overflow.
constexpr uint32_t kMaxPoints = 1u << 24;

// Swaps red and blue and makes the colour opaque: 0x00112233 becomes 0xFF332211. The top byte of
// the input is ignored.
Gdiplus::ARGB colorOf(uint32_t colorRef) {
  return 0xFF000000u | (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF);
}

// The returned mode means nothing when *ok is false, so callers test the flag before they use it.
Gdiplus::CombineMode regionMode(uint32_t mode, bool* ok) {
  *ok = true;
  switch (mode) {
    case 1:
      return Gdiplus::CombineModeIntersect;
    case 2:
      return Gdiplus::CombineModeUnion;
    case 3:
      return Gdiplus::CombineModeXor;
    case 4:
      return Gdiplus::CombineModeExclude;
    case 5:
      return Gdiplus::CombineModeReplace;
  }
  *ok = false;
  return Gdiplus::CombineModeReplace;
}

// Takes the number without its top bit. The null brush (5) and null pen (8) are real objects whose
// styles draw nothing, so that selecting them replaces the current pen or brush. Kind Other
// matches no branch in the select record and changes nothing there.
GdiObject stockObject(uint32_t n) {
  GdiObject o;
  static const uint32_t grays[] = {0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080, 0xFF404040, 0xFF000000};
  if (n <= 4 || n == 18) {
    o.kind = GdiObject::Kind::Brush;
    o.color = n == 18 ? 0xFFFFFFFF : grays[n];
  } else if (n == 5) {
    o.kind = GdiObject::Kind::Brush;
    o.brushStyle = 1;
  } else if (n == 6 || n == 7 || n == 19) {
    o.kind = GdiObject::Kind::Pen;
    o.color = n == 6 ? 0xFFFFFFFF : 0xFF000000;
  } else if (n == 8) {
    o.kind = GdiObject::Kind::Pen;
    o.penStyle = 5;
  } else if (n >= 10 && n <= 17) {
    o.kind = GdiObject::Kind::Font;
    o.height = -16;
  } else {
    o.kind = GdiObject::Kind::Other;
  }
  return o;
}

PointF pointL(Cursor& c) {
  // x is read in a statement of its own because the order in which function arguments are
  // evaluated is not fixed; two reads inside the constructor call could swap the coordinates.
  float x = float(c.i32());
  return PointF(x, float(c.i32()));
}
PointF pointS(Cursor& c) {
  float x = c.i16();
  return PointF(x, float(c.i16()));
}

// Points of a poly record after its bounds: 16-bit or 32-bit pairs.
bool readPoints(Cursor& c, uint32_t count, bool small, std::vector<PointF>* out) {
  size_t each = small ? 4 : 8;
  // The count is held against the bytes that are left before the resize, so a false count cannot
  // cause a large allocation.
  if (count > kMaxPoints || size_t(count) * each > c.left()) return false;
  out->resize(count);
  for (PointF& p : *out) p = small ? pointS(c) : pointL(c);
  return c.ok();
}

}  // namespace

namespace {

// The context's logical-to-device transform: the world transform, then
// the window-to-viewport mapping of the mapping mode.
Matrix2D gdiInner(const Player::Impl& m, const MetafileData& d) {
  const GdiState& s = m.dc;
  double sx = 1, sy = 1;
  // Pixels per millimetre. At 254 dpi this is 10, so one unit of mode 2 is one pixel. The fixed
  // modes 2 to 6 have y pointing up, hence the negative sy.
  double pxPerMmX = d.dpiX / 25.4, pxPerMmY = d.dpiY / 25.4;
  switch (s.mapMode) {
    case 2:
      sx = pxPerMmX / 10;
      sy = -pxPerMmY / 10;
      break;  // 0.1 mm
    case 3:
      sx = pxPerMmX / 100;
      sy = -pxPerMmY / 100;
      break;  // 0.01 mm
    case 4:
      sx = d.dpiX / 100;
      sy = -d.dpiY / 100;
      break;  // 0.01 in
    case 5:
      sx = d.dpiX / 1000;
      sy = -d.dpiY / 1000;
      break;  // 0.001 in
    case 6:
      sx = d.dpiX / 1440;
      sy = -d.dpiY / 1440;
      break;  // twips
    case 7:
    case 8:
      // A zero window extent leaves the scale at 1 instead of dividing by zero.
      if (s.windowExt[0] != 0 && s.windowExt[1] != 0) {
        sx = s.viewportExt[0] / s.windowExt[0];
        sy = s.viewportExt[1] / s.windowExt[1];
        if (s.mapMode == 7) {  // isotropic: the smaller scale both ways
          // The size of the scale is shared, but each axis keeps its sign. Scales of 2 and -0.5
          // become 0.5 and -0.5, so a flipped axis stays flipped.
          double k = std::fmin(std::fabs(sx), std::fabs(sy));
          sx = std::copysign(k, sx);
          sy = std::copysign(k, sy);
        }
      }
      break;
    default:
      break;
  }
  // The window origin is taken off in logical units and the viewport origin added in device
  // pixels. With window origin 10, scale 2 and viewport origin 5, logical 30 lands on (30 - 10) *
  // 2 + 5 = 45.
  Matrix2D map = Matrix2D::translation(-s.windowOrg[0], -s.windowOrg[1])
                     .then(Matrix2D::scaling(sx, sy))
                     .then(Matrix2D::translation(s.viewportOrg[0], s.viewportOrg[1]));
  return s.xform.then(map);
}

// Made anew for each record around references to the player's state. Whatever has to outlast the
// record, such as the position, path bracket, clip and object table, belongs in Impl.
struct Gdi {
  Player::Impl& m;
  const MetafileData& d;

  Matrix2D inner() const { return gdiInner(m, d); }

  // Null for index 0 and for indices past the table. The pointer goes into a vector, so it holds
  // only until slotFor() next grows it.
  GdiObject* object(uint32_t ih) {
    if (ih == 0 || ih >= m.gdiObjects.size()) return nullptr;
    return &m.gdiObjects[ih];
  }
  // Finds the slot a create record writes to, growing the table if the header announced too few
  // handles. The limit of 0xFFFF bounds that growth. The slot's old object is still in it; callers
  // overwrite it.
  Status slotFor(uint32_t ih, GdiObject** out) {
    if (ih == 0 || ih > 0xFFFF) return qv::fail(InvalidParameter);
    if (ih >= m.gdiObjects.size()) m.gdiObjects.resize(size_t(ih) + 1);
    *out = &m.gdiObjects[ih];
    return Ok;
  }

  // The selected pen for a stroke under the transform; null when it draws nothing.
  GpPen* pen(const Matrix2D& under) {
    const GdiObject& p = m.dc.pen;
    uint32_t style = p.penStyle & 0xF;
    if (style == 5) return nullptr;
    // A pen is geometric by its type bit or by a width above 1. The others get width 0, which GDI+
    // draws as its thinnest line whatever the transform.
    bool geometric = (p.penStyle & 0x10000) != 0 || p.penWidth > 1;
    // Widths are logical units; the stroke is drawn in `under` coordinates.
    double scale = std::sqrt(std::fabs(inner().determinant()) / std::fabs(under.determinant()));
    float width = geometric ? float(p.penWidth * scale) : 0.0f;
    GpPen* h = m.scratchPen(p.color, width, Gdiplus::UnitWorld, under);
    PenObject* o = lookup<PenObject>(h);
    if (geometric) {
      uint32_t cap = p.penStyle & 0xF00, join = p.penStyle & 0xF000;
      o->startCap = o->endCap = cap == 0x100   ? Gdiplus::LineCapSquare
                                : cap == 0x200 ? Gdiplus::LineCapFlat
                                               : Gdiplus::LineCapRound;
      o->dashCap = cap == 0 ? Gdiplus::DashCapRound : Gdiplus::DashCapFlat;
      o->lineJoin = join == 0x1000   ? Gdiplus::LineJoinBevel
                    : join == 0x2000 ? Gdiplus::LineJoinMiter
                                     : Gdiplus::LineJoinRound;
      // A miter limit below 1 is raised to 1.
      o->miterLimit = float(std::fmax(1.0, m.dc.miterLimit));
    }
    // GDI dashes are lengths; the pen's are in pen widths.
    if (style >= 1 && style <= 4) {
      dashPen(h, int32_t(style), {}, 0);
    } else if (style == 7 && !p.styleEntries.empty()) {
      // Entries of 10 and 5 with a pen 5 wide become 2 and 1. A width below 1 counts as 1, which
      // avoids dividing by zero, and a zero entry becomes 0.01 so that no dash has zero length.
      double unit = std::max(1.0, p.penWidth);
      std::vector<float> d;
      for (float e : p.styleEntries) d.push_back(float(std::max(0.01, e / unit)));
      if (d.size() % 2) d.insert(d.end(), d.begin(), d.end());
      dashPen(h, 5, d, 0);
    }
    return h;
  }

  // The selected brush; null when it paints nothing.
  GpBrush* brush() {
    // Returns one of the player's reusable brushes or the selected texture. The solid one is
    // shared with text, pixels and background fills, so its colour holds only until the next
    // solidBrush() call.
    const GdiObject& b = m.dc.brush;
    switch (b.brushStyle) {
      case 0:
        return m.solidBrush(b.color);
      case 2: {
        // The back colour follows the background mode.
        HatchBrushObject* h = lookup<HatchBrushObject>(m.hatch.as<void>());
        // Hatch numbers above 5 fall back to 0.
        h->style = Gdiplus::HatchStyle(b.hatch <= 5 ? b.hatch : 0);
        h->fore = b.color;
        // In mode 2 the gaps between the hatch lines are painted with the background colour; in
        // the others they stay transparent.
        h->back = m.dc.bkMode == 2 ? m.dc.bkColor : 0;
        return m.hatch.as<GpBrush>();
      }
      case 3:
        return b.texture ? b.texture->as<GpBrush>() : nullptr;
      default:
        return nullptr;
    }
  }

  Status fillAndStroke(PathData& path, const Matrix2D& under, bool fill, bool stroke) {
    // Sets the transform, then fills and strokes the same path. An empty path still reports
    // whether the transform could be set.
    Status s = m.useTransform(under);
    if (s != Ok || path.empty()) return s;
    path.fillMode = m.dc.polyFillMode == 2 ? Gdiplus::FillModeWinding : Gdiplus::FillModeAlternate;
    GpPath* h = m.scratchPathHandle();
    PathData& scratch = lookup<PathObject>(h)->data;
    // The caller either built its shape in the scratch path, so that it is already in place, or
    // passes a path of its own, which is copied there.
    if (&scratch != &path) scratch = path;
    // The fill comes first so that the outline lies over its edge. A missing brush or pen is not
    // an error, but a failed fill stops the stroke.
    if (fill)
      if (GpBrush* b = brush()) s = GdipFillPath(m.g, b, h);
    if (stroke && s == Ok)
      if (GpPen* p = pen(under)) s = GdipDrawPath(m.g, p, h);
    return s;
  }

  // Points appended to the path bracket are kept in device pixels.
  void toDevice(std::vector<PointF>& pts) {
    // Points are converted as they are added, with the transform in force at that moment. A later
    // change of mapping mode or world transform inside the bracket leaves the earlier points where
    // they are.
    Matrix2D t = inner();
    for (PointF& p : pts) {
      double x, y;
      t.apply(p.X, p.Y, &x, &y);
      p = PointF(float(x), float(y));
    }
  }

  // Lines or Béziers from the current position (to records), into the
  // bracket or drawn at once.
  Status fromPosition(std::vector<PointF> pts, bool bezier) {
    if (pts.empty()) return Ok;
    // Each curve takes two control points and an end point; its start is the current position or
    // the end of the curve before it.
    if (bezier && pts.size() % 3 != 0) return qv::fail(InvalidParameter);
    // The new position is read before the insert and stored before anything is drawn, so it moves
    // on even when the stroke fails.
    PointF last = pts.back();
    pts.insert(pts.begin(), m.position);
    m.position = last;
    if (m.inPath) {
      toDevice(pts);
      if (bezier)
        path::addBeziers(m.gdiPath, pts.data(), int(pts.size()));
      else
        path::addLines(m.gdiPath, pts.data(), int(pts.size()));
      return Ok;
    }
    PathData& p = m.scratchPath();
    if (bezier)
      path::addBeziers(p, pts.data(), int(pts.size()));
    else
      path::addLines(p, pts.data(), int(pts.size()));
    // Records that continue from the current position are only stroked, never filled.
    return fillAndStroke(p, inner(), false, true);
  }

  // A closed or open shape built in logical coordinates.
  template <class Build>
  Status shape(bool closedFill, Build&& build) {
    // Inside a path bracket nothing is drawn. The shape is built apart in logical units,
    // converted, and appended to the bracket.
    if (m.inPath) {
      PathData tmp;
      build(tmp);
      Matrix2D t = inner();
      for (PointF& p : tmp.points) {
        double x, y;
        t.apply(p.X, p.Y, &x, &y);
        p = PointF(float(x), float(y));
      }
      // Points and types are appended as pairs of equal length. The types carry the figure starts
      // and closings, so the two inserts must stay together.
      m.gdiPath.points.insert(m.gdiPath.points.end(), tmp.points.begin(), tmp.points.end());
      m.gdiPath.types.insert(m.gdiPath.types.end(), tmp.types.begin(), tmp.types.end());
      // Whatever is added next begins a figure of its own instead of being joined to this shape.
      m.gdiPath.startNewFigure = true;
      return Ok;
    }
    PathData& p = m.scratchPath();
    build(p);
    return fillAndStroke(p, inner(), closedFill, true);
  }

  Status clipStep(ClipLink l) { return m.addClip(std::move(l)); }

  Status text(Cursor body, uint32_t type);
  Status blit(Cursor whole, uint32_t type);
  Status play(uint32_t type, Cursor c, Cursor whole);
};

// GDI's radial angles, clockwise from +x as the path calls take them, and
// the sweep in the context's arc direction.
void arcAngles(const RectF& box, PointF start, PointF end, bool clockwise, float* a, float* sweep) {
  // Only the directions from the centre of the box count, so the start and end points need not lie
  // on the ellipse. With y pointing down, atan2 angles grow clockwise.
  double cx = box.X + box.Width / 2, cy = box.Y + box.Height / 2;
  double a1 = std::atan2(start.Y - cy, start.X - cx) * 180 / M_PI;
  double a2 = std::atan2(end.Y - cy, end.X - cx) * 180 / M_PI;
  // Adding 720 keeps the operand of fmod positive. From -10 to 30 degrees the sweep is 40
  // clockwise, and -320 the other way.
  double s = clockwise ? std::fmod(a2 - a1 + 720, 360.0) : -std::fmod(a1 - a2 + 720, 360.0);
  // The same start and end direction means the whole ellipse, not an empty arc.
  if (s == 0) s = clockwise ? 360 : -360;
  *a = float(a1);
  *sweep = float(s);
}

// Reads and checks the string and its advances, fills the background rectangle, picks a font,
// works out the left edge and top of the line from the alignment, and then draws either the whole
// string or one character at a time.
Status Gdi::text(Cursor c, uint32_t type) {
  c.skip(16);  // bounds
  c.u32();     // graphics mode
  c.f32();
  c.f32();
  PointF ref = pointL(c);
  uint32_t chars = c.u32(), offString = c.u32(), options = c.u32();
  RectF rect;
  // With this option set the record has no rectangle, so reading one would shift the offset of the
  // advances that follows.
  bool haveRect = !(options & 0x100);
  if (haveRect) {
    PointF lt = pointL(c), rb = pointL(c);
    rect = RectF(lt.X, lt.Y, rb.X - lt.X, rb.Y - lt.Y);
  }
  uint32_t offDx = c.u32();
  // An offset below 8 would point into the record's own type and size.
  if (!c.ok() || chars > 0x100000 || offString < 8) return qv::fail(InvalidParameter);
  bool wide = type == emf::rec::kExtTextOutW;
  // Offsets count from the record's start, 8 bytes before this body.
  Cursor all(c.base() - 8, c.size() + 8);
  Cursor str = all.at(offString, size_t(chars) * (wide ? 2 : 1));
  if (!str.ok()) return qv::fail(InvalidParameter);
  std::u16string s;
  // Text of the 8-bit record is widened byte by byte, each byte becoming the code unit of the same
  // value.
  for (uint32_t i = 0; i < chars; ++i) s.push_back(wide ? char16_t(str.u16()) : char16_t(str.u8()));
  std::vector<double> dx;
  // Advances are optional: if they are absent or do not fit in the record, dx stays empty and the
  // text is measured and drawn as a whole.
  if (offDx >= 8 && chars > 0) {
    Cursor dc = all.at(offDx, size_t(chars) * 4);
    if (dc.ok()) {
      dx.resize(chars);
      for (double& v : dx) v = dc.i32();
    }
  }
  Status st = m.useTransform(inner());
  if (st != Ok) return st;
  // The background rectangle is drawn before the test for an empty string, because a record
  // without text can still be used to fill a box.
  if ((options & 0x2) && haveRect && rect.Width > 0 && rect.Height > 0) {
    st = GdipFillRectangle(m.g, m.solidBrush(m.dc.bkColor), rect.X, rect.Y, rect.Width, rect.Height);
    if (st != Ok) return st;
  }
  if (s.empty() || (options & 0x10)) return Ok;  // glyph indices are not mapped back to text
  const GdiObject& f = m.dc.font;
  const text::FamilyData* family = text::findFamily(f.face);
  // An unknown face name falls back to the generic sans serif family, so the text is still drawn.
  if (!family) family = text::genericFamily(text::Generic::SansSerif);
  if (!family) return qv::fail(Gdiplus::FontFamilyNotFound);
  int style = (f.weight >= 600 ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) | (f.strikeOut ? 8 : 0);
  const text::Face& face = *family->forStyle(style).face;
  double cell = double(face.cellAscent) + face.cellDescent;
  // A negative height is the em size itself, a positive one the height of the whole cell, which
  // has to be converted. With an em of 2048 and ascent plus descent of 2560 design units, height
  // 20 gives 20 * 2048 / 2560 = 16. Zero also gives 16.
  double em = f.height < 0 ? -f.height : f.height > 0 && cell > 0 ? f.height * face.emHeight / cell : 16;
  if (!(em > 0 && em < 1e6)) return qv::fail(InvalidParameter);
  double ascent = em * face.cellAscent / face.emHeight, descent = em * face.cellDescent / face.emHeight;
  OwnedHandle font(handles::add(std::make_unique<FontObject>(family, float(em), style, Gdiplus::UnitWorld)));
  if (!font) return qv::fail(Gdiplus::OutOfMemory);
  if (m.dc.textAlign & 1) ref = m.position;  // TA_UPDATECP
  // The text's width: its advances when given, else measured.
  double width = 0;
  if (!dx.empty()) {
    for (double v : dx) width += v;
  } else {
    RectF box;
    // An empty layout rectangle sets no limit, so the string is measured as one unwrapped line.
    RectF layout(0, 0, 0, 0);
    GdipMeasureString(m.g, reinterpret_cast<const WCHAR*>(s.data()), INT(s.size()), font.as<GpFont>(), &layout, nullptr,
                      &box, nullptr, nullptr);
    width = box.Width;
  }
  uint32_t h = m.dc.textAlign & 6, v = m.dc.textAlign & 0x18;
  double x0 = h == 6 ? ref.X - width / 2 : h == 2 ? ref.X - width : ref.X;
  // The drawing call wants the top of the line. With the reference at y 100, ascent 12 and descent
  // 4, baseline alignment gives 88, bottom alignment 84 and top alignment 100.
  double top = v == 0x18 ? ref.Y - ascent : v == 8 ? ref.Y - ascent - descent : ref.Y;
  // Right-aligned text leaves the position at its left edge; otherwise it moves to the right edge,
  // where the next piece of text goes on.
  if (m.dc.textAlign & 1) m.position = PointF(float(h == 2 ? x0 : x0 + width), ref.Y);
  // Escapement turns the line about its reference point.
  Matrix2D under = inner();
  if (f.escapement != 0) {
    // Escapement is in tenths of a degree counterclockwise, while positive rotation is clockwise
    // with y pointing down, hence the minus: 900 turns the line by -90 degrees. The turn is made
    // in logical units, before the context's own transform.
    Matrix2D turn = Matrix2D::translation(-ref.X, -ref.Y)
                        .then(Matrix2D::rotation(-f.escapement / 10.0))
                        .then(Matrix2D::translation(ref.X, ref.Y));
    under = turn.then(under);
    if ((st = m.useTransform(under)) != Ok) return st;
  }
  // Fetched only now because the background rectangle used the same brush object with another
  // colour.
  GpBrush* b = m.solidBrush(m.dc.textColor);
  if (dx.empty()) {
    RectF layout(float(x0), float(top), 0, 0);
    return GdipDrawString(m.g, reinterpret_cast<const WCHAR*>(s.data()), INT(s.size()), font.as<GpFont>(), &layout,
                          nullptr, b);
  }
  // Each character at its own advance; a surrogate pair stays together.
  double x = x0;
  for (size_t i = 0; i < s.size() && st == Ok; ++i) {
    // A high surrogate is drawn together with the unit after it. Both units' advances are then
    // added to x, and the index skips the second one.
    size_t n = (s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size()) ? 2 : 1;
    RectF layout(float(x), float(top), 0, 0);
    st = GdipDrawString(m.g, reinterpret_cast<const WCHAR*>(s.data() + i), INT(n), font.as<GpFont>(), &layout, nullptr,
                        b);
    for (size_t k = 0; k < n; ++k) x += dx[i + k];
    i += n - 1;
  }
  return st;
}

// Copies the decoded pixels into a temporary bitmap, which its handle deletes on return, and draws
// that through the flat image call.
Status drawDecoded(Player::Impl& m, const emf::DecodedImage& img, const Matrix2D& under, const PointF dest[3],
                   RectF src) {
  GpBitmap* b = nullptr;
  Status s = GdipCreateBitmapFromScan0(img.width, img.height, 0,
                                       img.premultiplied ? PixelFormat32bppPARGB : PixelFormat32bppARGB, nullptr, &b);
  if (s != Ok) return s;
  OwnedHandle own(reinterpret_cast<Handle>(b));
  BitmapObject* bo = lookup<BitmapObject>(b);
  // Rows are copied one at a time because a row of the bitmap may take more bytes than its pixels.
  for (int32_t y = 0; y < img.height; ++y)
    std::memcpy(bo->view.row(y), img.pixels.data() + size_t(y) * size_t(img.width), size_t(img.width) * 4);
  // Set before the interpolation mode is changed, so that no early return can leave the surface in
  // the wrong mode.
  if ((s = m.useTransform(under)) != Ok) return s;
  // GDI stretches by whole pixels unless the context asks for halftone.
  Gdiplus::InterpolationMode was;
  if ((s = GdipGetInterpolationMode(m.g, &was)) != Ok) return s;
  Gdiplus::InterpolationMode mode =
      m.dc.stretchMode == 4 ? Gdiplus::InterpolationModeHighQualityBilinear : Gdiplus::InterpolationModeNearestNeighbor;
  if ((s = GdipSetInterpolationMode(m.g, mode)) != Ok) return s;
  s = GdipDrawImagePointsRect(m.g, b, dest, 3, src.X, src.Y, src.Width, src.Height, Gdiplus::UnitPixel, nullptr,
                              nullptr, nullptr);
  // The earlier mode is put back even when the drawing failed; the drawing's own error is the one
  // reported first.
  Status r = GdipSetInterpolationMode(m.g, was);
  return s != Ok ? s : r;
}

// The switch brings the different record layouts into one set of variables. After it the record
// either paints without a source bitmap or has its DIB decoded and handed to drawDecoded.
Status Gdi::blit(Cursor c, uint32_t type) {
  Cursor all(c.base() - 8, c.size() + 8);
  c.skip(16);
  int32_t xd = c.i32(), yd = c.i32(), cxd = 0, cyd = 0, xs = 0, ys = 0, cxs = 0, cys = 0;
  uint32_t rop = 0x00CC0020, offBmi = 0, cbBmi = 0, offBits = 0, cbBits = 0;
  uint8_t constantAlpha = 255;
  bool alpha = false;
  switch (type) {
    case emf::rec::kStretchDIBits:
      xs = c.i32();
      ys = c.i32();
      cxs = c.i32();
      cys = c.i32();
      offBmi = c.u32();
      cbBmi = c.u32();
      offBits = c.u32();
      cbBits = c.u32();
      c.u32();
      rop = c.u32();
      cxd = c.i32();
      cyd = c.i32();
      break;
    case kSetDIBitsToDevice:
      xs = c.i32();
      ys = c.i32();
      cxs = c.i32();
      cys = c.i32();
      offBmi = c.u32();
      cbBmi = c.u32();
      offBits = c.u32();
      cbBits = c.u32();
      // This record has no destination size: the source is drawn one pixel to one logical unit.
      cxd = cxs;
      cyd = cys;
      break;
    case kBitBlt:
    case kStretchBlt:
    case emf::rec::kAlphaBlend: {
      cxd = c.i32();
      cyd = c.i32();
      // The four bytes that hold the raster operation in the other two records are the blend
      // settings here: the third is the constant alpha, and the low bit of the fourth says that
      // the pixels have an alpha of their own. The operation is set to a plain copy for the tests
      // below.
      if (type == emf::rec::kAlphaBlend) {
        c.u8();
        c.u8();
        constantAlpha = c.u8();
        alpha = (c.u8() & 1) != 0;
        rop = 0x00CC0020;
      } else {
        rop = c.u32();
      }
      xs = c.i32();
      ys = c.i32();
      c.skip(24 + 4 + 4);  // source transform, background colour, usage
      offBmi = c.u32();
      cbBmi = c.u32();
      offBits = c.u32();
      cbBits = c.u32();
      // Only the stretching records store a source size; for a plain copy it equals the
      // destination size.
      cxs = cxd;
      cys = cyd;
      if (type != kBitBlt) {
        cxs = c.i32();
        cys = c.i32();
      }
      break;
    }
  }
  // Tested once for all the fields above, before any of them is used.
  if (!c.ok()) return qv::fail(InvalidParameter);
  Matrix2D under = inner();
  // File values are 32-bit and may be anything: the arithmetic is in doubles.
  const double dx = xd, dy = yd, dw = cxd, dh = cyd;
  PointF dest[3] = {PointF(float(dx), float(dy)), PointF(float(dx + dw), float(dy)), PointF(float(dx), float(dy + dh))};
  if (cbBmi == 0) {
    // No source: the raster operation paints the pattern or a constant.
    Gdiplus::ARGB color;
    GpBrush* b = nullptr;
    if (rop == 0x00000042)
      color = 0xFF000000, b = m.solidBrush(color);
    else if (rop == 0x00FF0062)
      color = 0xFFFFFFFF, b = m.solidBrush(color);
    else if (rop == 0x00F00021)
      b = brush();
    else
      return rop == 0x00AA0029 ? Ok : qv::fail(Gdiplus::NotImplemented);
    if (!b) return Ok;
    Status s = m.useTransform(under);
    if (s != Ok) return s;
    // Negative sizes mirror a blit, but a fill needs a proper rectangle: x 10 with width -4
    // becomes x 6 with width 4.
    RectF r(float(std::fmin(dx, dx + dw)), float(std::fmin(dy, dy + dh)), float(std::fabs(dw)), float(std::fabs(dh)));
    return GdipFillRectangle(m.g, b, r.X, r.Y, r.Width, r.Height);
  }
  if (rop == 0x00AA0029) return Ok;  // the destination is kept
  emf::DecodedImage img;
  Status s = emf::decodeDib(all.at(offBmi, cbBmi), all.at(offBits, cbBits), alpha, &img);
  if (s != Ok) return s;
  // The colours of a source with its own alpha are already multiplied by it. The flag picks the
  // matching bitmap format, so they are not multiplied again.
  if (alpha) img.premultiplied = true;
  if (constantAlpha != 255) {
    for (uint32_t& px : img.pixels) {
      uint32_t out = 0;
      for (int sh = 0; sh < 32; sh += 8) {
        uint32_t ch = (px >> sh) & 0xFF;
        // Premultiplied pixels have all four channels scaled so that colour and alpha stay in
        // step; for the others only the alpha byte changes. With a constant of 128, a channel of
        // 200 becomes (200 * 128 + 127) / 255 = 100.
        if (!alpha && sh < 24) {
          out |= ch << sh;
          continue;
        }
        out |= ((ch * constantAlpha + 127) / 255) << sh;
      }
      px = out;
    }
  }
  // A bottom-up DIB's source rectangle counts rows from its bottom.
  int32_t rows = img.height;
  bool bottomUp = true;
  Cursor info = all.at(offBmi, cbBmi);
  // Headers of 40 bytes or more have a signed height as their third field, and a positive one
  // means bottom-up rows. Shorter headers count as bottom-up.
  if (info.u32() >= 40) {
    info.i32();
    bottomUp = info.i32() > 0;
  }
  // The decoded image is addressed from its top, so the row is turned round: with 100 rows, a
  // source at 10 that is 20 high starts at 100 - 10 - 20 = 70. The blend and bit-block records use
  // their y as it stands.
  RectF src(float(xs),
            float(bottomUp && type != emf::rec::kAlphaBlend && type != kBitBlt && type != kStretchBlt
                      ? double(rows) - ys - cys
                      : double(ys)),
            float(cxs), float(cys));
  return drawDecoded(m, img, under, dest, src);
}

// Handles one record by its type. `c` starts after the type and size and is read field by field,
// while `whole` starts at the record itself for offsets counted from there. A status other than Ok
// makes the player count the record as skipped and go on with the next.
Status Gdi::play(uint32_t type, Cursor c, Cursor whole) {
  namespace rec = emf::rec;
  std::vector<PointF> pts;
  GdiState& dc = m.dc;
  switch (type) {
    // These records are accepted without effect and count as played, so they do not show up in the
    // report as skipped.
    case rec::kEof:
    case rec::kComment:
    case kSetBrushOrgEx:
    case kSetMapperFlags:
    case kSetRop2:
    case kSetColorAdjustment:
    case kSetMetaRgn:
    case kSelectPalette:
    case kCreatePalette:
    case kRealizePalette:
    case kSetIcmMode:
    case kSetLayout:
    case kSetTextJustification:
    case kFlattenPath:
      return Ok;
    case kWidenPath:
      return qv::fail(Gdiplus::NotImplemented);
    case rec::kSetMapMode: {
      uint32_t mode = c.u32();
      if (!c.ok() || mode < 1 || mode > 8) return qv::fail(InvalidParameter);
      dc.mapMode = mode;
      return Ok;
    }
    case kSetWindowExtEx:
    case kSetWindowOrgEx:
    case kSetViewportExtEx:
    case kSetViewportOrgEx: {
      double x = c.i32(), y = c.i32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      // The four pairs are stored in every mapping mode, but gdiInner uses the extents only in
      // modes 7 and 8, while both origins apply in all modes.
      double* v = type == kSetWindowExtEx     ? dc.windowExt
                  : type == kSetWindowOrgEx   ? dc.windowOrg
                  : type == kSetViewportExtEx ? dc.viewportExt
                                              : dc.viewportOrg;
      v[0] = x;
      v[1] = y;
      return Ok;
    }
    case kScaleViewportExtEx:
    case kScaleWindowExtEx: {
      int32_t xn = c.i32(), xd = c.i32(), yn = c.i32(), yd = c.i32();
      if (!c.ok() || xd == 0 || yd == 0) return qv::fail(InvalidParameter);
      double* v = type == kScaleViewportExtEx ? dc.viewportExt : dc.windowExt;
      // Multiplied before dividing, in doubles: an extent of 300 scaled by 1/3 gives 100.
      v[0] = v[0] * xn / xd;
      v[1] = v[1] * yn / yd;
      return Ok;
    }
    case rec::kSetWorldTransform:
    case rec::kModifyWorldTransform: {
      // Braces guarantee that the six reads happen from left to right, which is their order in the
      // file; parentheses would not.
      Matrix2D t{c.f32(), c.f32(), c.f32(), c.f32(), c.f32(), c.f32()};
      uint32_t mode = type == rec::kSetWorldTransform ? 4 : c.u32();
      if (!c.ok() || !t.isFinite()) return qv::fail(InvalidParameter);
      // Mode 2 applies the new matrix before the current one, mode 3 after it. Mode 1 goes back to
      // the identity and ignores the matrix, though the matrix still has to be finite.
      switch (mode) {
        case 1:
          dc.xform = Matrix2D();
          break;
        case 2:
          dc.xform = t.then(dc.xform);
          break;
        case 3:
          dc.xform = dc.xform.then(t);
          break;
        case 4:
          dc.xform = t;
          break;
        default:
          return qv::fail(InvalidParameter);
      }
      return Ok;
    }
    case rec::kSetBkMode:
      dc.bkMode = c.u32();
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case rec::kSetPolyFillMode:
      dc.polyFillMode = c.u32();
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case rec::kSetTextAlign:
      dc.textAlign = c.u32();
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case rec::kSetTextColor:
      dc.textColor = colorOf(c.u32());
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case kSetBkColor:
      dc.bkColor = colorOf(c.u32());
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case kSetStretchBltMode:
      dc.stretchMode = c.u32();
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case kSetArcDirection:
      dc.clockwiseArcs = c.u32() == 2;
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case kSetMiterLimit: {
      uint32_t v = c.u32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      float f;
      std::memcpy(&f, &v, 4);
      // Written as an integer by some programs and as a float by others.
      dc.miterLimit = v < 0x10000 ? double(v) : (std::isfinite(f) ? f : 10.0);
      return Ok;
    }
    case rec::kMoveToEx:
      m.position = pointL(c);
      // Inside a bracket a move also ends the current figure, so that later lines are not joined
      // to the earlier ones.
      if (m.inPath) path::startFigure(m.gdiPath);
      return c.ok() ? Ok : qv::fail(InvalidParameter);
    case rec::kLineTo: {
      PointF p = pointL(c);
      if (!c.ok()) return qv::fail(InvalidParameter);
      return fromPosition({p}, false);
    }
    // Saves two things together: the context's own state with its clip list, and the surface's
    // state behind the token. The limit bounds how far a file can grow the stack.
    case rec::kSaveDC: {
      if (m.dcStack.size() >= 4096) return qv::fail(Gdiplus::OutOfMemory);
      GdiState saved = dc;
      saved.clip = m.clip;
      Status s = GdipSaveGraphics(m.g, &saved.token);
      if (s != Ok) return s;
      m.dcStack.push_back(std::move(saved));
      return Ok;
    }
    case rec::kRestoreDC: {
      int32_t n = c.i32();
      if (!c.ok() || n == 0) return qv::fail(InvalidParameter);
      // A negative n counts back from the top and a positive one from the bottom: with five saved
      // states, -1 picks index 4 and 2 picks index 1. The states above the chosen one are dropped
      // along with it.
      int64_t keep = n < 0 ? int64_t(m.dcStack.size()) + n : int64_t(n) - 1;
      if (keep < 0 || keep >= int64_t(m.dcStack.size())) return qv::fail(InvalidParameter);
      // Moved out first, because the resize destroys this entry too.
      GdiState saved = std::move(m.dcStack[size_t(keep)]);
      m.dcStack.resize(size_t(keep));
      dc = std::move(saved);
      m.clip = dc.clip;
      // Restoring changes the surface's world transform without useTransform knowing, so the
      // remembered matrix may no longer be the one in force.
      m.setValid = false;
      return GdipRestoreGraphics(m.g, dc.token);
    }
    case rec::kCreatePen: {
      uint32_t ih = c.u32(), style = c.u32();
      int32_t w = c.i32();
      c.i32();
      uint32_t color = c.u32();
      GdiObject* o;
      if (!c.ok()) return qv::fail(InvalidParameter);
      if (Status s = slotFor(ih, &o); s != Ok) return s;
      *o = GdiObject();
      o->kind = GdiObject::Kind::Pen;
      o->penStyle = style & ~0x10000u;  // a plain pen's width decides
      o->penWidth = std::fabs(double(w));
      o->color = colorOf(color);
      return Ok;
    }
    case rec::kExtCreatePen: {
      uint32_t ih = c.u32();
      c.skip(16);
      uint32_t style = c.u32(), w = c.u32(), brushStyle = c.u32(), color = c.u32();
      c.u32();  // hatch
      uint32_t entries = c.u32();
      GdiObject* o;
      // Bounded by the bytes that are left as well as by 64, so the loop below stays inside the
      // record.
      if (!c.ok() || entries > c.left() / 4 || entries > 64) return qv::fail(InvalidParameter);
      if (Status s = slotFor(ih, &o); s != Ok) return s;
      *o = GdiObject();
      o->kind = GdiObject::Kind::Pen;
      for (uint32_t i = 0; i < entries; ++i) o->styleEntries.push_back(float(c.u32()));
      // A pen with a hollow brush becomes the null style, which pen() answers with no pen at all.
      o->penStyle = brushStyle == 1 ? 5 : style;
      o->penWidth = w;
      o->color = colorOf(color);
      return Ok;
    }
    case rec::kCreateBrushIndirect: {
      uint32_t ih = c.u32(), style = c.u32(), color = c.u32(), hatch = c.u32();
      GdiObject* o;
      if (!c.ok()) return qv::fail(InvalidParameter);
      if (Status s = slotFor(ih, &o); s != Ok) return s;
      *o = GdiObject();
      o->kind = GdiObject::Kind::Brush;
      o->brushStyle = style == 1 || style == 2 ? style : 0;
      o->color = colorOf(color);
      o->hatch = hatch;
      return Ok;
    }
    case rec::kCreateDibPatternBrushPt:
    case kCreateMonoBrush: {
      uint32_t ih = c.u32();
      c.u32();
      uint32_t offBmi = c.u32(), cbBmi = c.u32(), offBits = c.u32(), cbBits = c.u32();
      GdiObject* o;
      if (!c.ok()) return qv::fail(InvalidParameter);
      if (Status s = slotFor(ih, &o); s != Ok) return s;
      *o = GdiObject();
      o->kind = GdiObject::Kind::Brush;
      // The slot is a hollow brush until the texture exists. If decoding fails, the object can
      // still be selected and paints nothing, instead of leaving the old brush in use.
      o->brushStyle = 1;
      emf::DecodedImage img;
      Status s = emf::decodeDib(whole.at(offBmi, cbBmi), whole.at(offBits, cbBits), false, &img);
      if (s != Ok) return s;
      GpBitmap* b = nullptr;
      if ((s = GdipCreateBitmapFromScan0(img.width, img.height, 0, PixelFormat32bppARGB, nullptr, &b)) != Ok) return s;
      OwnedHandle bitmap(reinterpret_cast<Handle>(b));
      BitmapObject* bo = lookup<BitmapObject>(b);
      for (int32_t y = 0; y < img.height; ++y)
        std::memcpy(bo->view.row(y), img.pixels.data() + size_t(y) * size_t(img.width), size_t(img.width) * 4);
      GpTexture* t = nullptr;
      if ((s = GdipCreateTexture(b, Gdiplus::WrapModeTile, &t)) != Ok) return s;
      // Shared because objects are copied when selected and when the context is saved; the texture
      // goes when its last copy does.
      o->texture = std::make_shared<OwnedHandle>(reinterpret_cast<Handle>(t));
      o->brushStyle = 3;
      return Ok;
    }
    case rec::kExtCreateFontIndirectW: {
      uint32_t ih = c.u32();
      int32_t height = c.i32();
      c.i32();
      int32_t escapement = c.i32();
      c.i32();
      int32_t weight = c.i32();
      uint8_t italic = c.u8(), underline = c.u8(), strike = c.u8();
      c.skip(5);
      GdiObject* o;
      if (!c.ok()) return qv::fail(InvalidParameter);
      if (Status s = slotFor(ih, &o); s != Ok) return s;
      *o = GdiObject();
      o->kind = GdiObject::Kind::Font;
      o->height = height;
      o->escapement = escapement;
      o->weight = weight;
      o->italic = italic != 0;
      o->underline = underline != 0;
      o->strikeOut = strike != 0;
      // The face name ends at a zero, after 32 units, or where the record ends, so a shortened
      // record still gives a font.
      for (int i = 0; i < 32 && c.left() >= 2; ++i) {
        char16_t u = char16_t(c.u16());
        if (!u) break;
        o->face.push_back(u);
      }
      return Ok;
    }
    case rec::kSelectObject: {
      uint32_t ih = c.u32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      GdiObject o;
      // The top bit marks a stock object, which is not in the table.
      if (ih & 0x80000000u) {
        o = stockObject(ih & 0x7FFFFFFF);
      } else {
        GdiObject* p = object(ih);
        if (!p || p->kind == GdiObject::Kind::None) return qv::fail(InvalidParameter);
        // The context takes a copy, so deleting the slot or filling it again does not change what
        // is selected.
        o = *p;
      }
      if (o.kind == GdiObject::Kind::Pen)
        dc.pen = o;
      else if (o.kind == GdiObject::Kind::Brush)
        dc.brush = o;
      else if (o.kind == GdiObject::Kind::Font)
        dc.font = o;
      return Ok;
    }
    case rec::kDeleteObject: {
      uint32_t ih = c.u32();
      GdiObject* p = object(ih);
      if (!c.ok() || !p) return qv::fail(InvalidParameter);
      *p = GdiObject();  // a selected object stays selected until replaced
      return Ok;
    }
    case rec::kPolygon16:
    case rec::kPolygon:
    case rec::kPolyline16:
    case rec::kPolyline:
    case kPolyBezier16:
    case kPolyBezier:
    case rec::kPolyBezierTo16:
    case rec::kPolyBezierTo:
    case rec::kPolyLineTo16:
    case rec::kPolyLineTo: {
      c.skip(16);
      uint32_t count = c.u32();
      bool small = type == rec::kPolygon16 || type == rec::kPolyline16 || type == kPolyBezier16 ||
                   type == rec::kPolyBezierTo16 || type == rec::kPolyLineTo16;
      if (!c.ok() || !readPoints(c, count, small, &pts)) return qv::fail(InvalidParameter);
      if (type == rec::kPolyBezierTo16 || type == rec::kPolyBezierTo) return fromPosition(pts, true);
      if (type == rec::kPolyLineTo16 || type == rec::kPolyLineTo) return fromPosition(pts, false);
      bool polygon = type == rec::kPolygon16 || type == rec::kPolygon;
      bool bezier = type == kPolyBezier16 || type == kPolyBezier;
      // Fewer than two points draw nothing and are no error. Curves need one start point and three
      // more for each, so 4, 7 or 10 points.
      if (count < 2 || (bezier && (count - 1) % 3 != 0)) return count < 2 ? Ok : qv::fail(InvalidParameter);
      return shape(polygon, [&](PathData& p) {
        if (polygon)
          path::addPolygon(p, pts.data(), int(count));
        else if (bezier)
          path::addBeziers(p, pts.data(), int(count));
        else
          path::addLines(p, pts.data(), int(count));
        path::startFigure(p);
      });
    }
    case rec::kPolyPolygon16:
    case rec::kPolyPolygon:
    case kPolyPolyline16:
    case kPolyPolyline: {
      c.skip(16);
      uint32_t figures = c.u32(), count = c.u32();
      if (!c.ok() || figures > c.left() / 4) return qv::fail(InvalidParameter);
      std::vector<uint32_t> counts(figures);
      // A 64-bit sum cannot wrap round and match `count` by accident. The match is what keeps the
      // walk over the figures inside `pts`.
      uint64_t total = 0;
      for (uint32_t& n : counts) total += (n = c.u32());
      bool small = type == rec::kPolyPolygon16 || type == kPolyPolyline16;
      if (!c.ok() || total != count || !readPoints(c, count, small, &pts)) return qv::fail(InvalidParameter);
      bool polygon = type == rec::kPolyPolygon16 || type == rec::kPolyPolygon;
      // All figures go into one path, so the fill mode decides where they overlap, and inner
      // outlines can become holes.
      return shape(polygon, [&](PathData& p) {
        size_t at = 0;
        for (uint32_t n : counts) {
          if (n >= 2) {
            if (polygon)
              path::addPolygon(p, pts.data() + at, int(n));
            else
              path::addLines(p, pts.data() + at, int(n));
            path::startFigure(p);
          }
          // Advances past figures that are too short as well, or the following ones would start at
          // the wrong point.
          at += n;
        }
      });
    }
    case kRectangle:
    case kEllipse:
    case kRoundRect: {
      PointF lt = pointL(c), rb = pointL(c);
      float cw = 0, ch = 0;
      if (type == kRoundRect) {
        cw = float(c.i32());
        ch = float(c.i32());
      }
      if (!c.ok()) return qv::fail(InvalidParameter);
      // The corners may come in either order, so the rectangle is normalised first. One without
      // width or height draws nothing.
      RectF r(std::min(lt.X, rb.X), std::min(lt.Y, rb.Y), std::fabs(rb.X - lt.X), std::fabs(rb.Y - lt.Y));
      if (r.Width == 0 || r.Height == 0) return Ok;
      return shape(true, [&](PathData& p) {
        if (type == kEllipse) {
          path::addEllipse(p, r);
        } else if (type == kRoundRect && cw > 0 && ch > 0) {
          // The record gives the full width and height of the corner ellipse, cut here to the
          // rectangle. The four quarter arcs then run clockwise from the top right corner, and the
          // path joins them with straight sides.
          float w = std::min(cw, r.Width), h = std::min(ch, r.Height);
          path::addArc(p, RectF(r.X + r.Width - w, r.Y, w, h), 270, 90);
          path::addArc(p, RectF(r.X + r.Width - w, r.Y + r.Height - h, w, h), 0, 90);
          path::addArc(p, RectF(r.X, r.Y + r.Height - h, w, h), 90, 90);
          path::addArc(p, RectF(r.X, r.Y, w, h), 180, 90);
          path::closeFigure(p);
        } else {
          path::addRectangle(p, r);
        }
        path::startFigure(p);
      });
    }
    case kArc:
    case kChord:
    case kPie:
    case kArcTo: {
      PointF lt = pointL(c), rb = pointL(c), s = pointL(c), e = pointL(c);
      if (!c.ok()) return qv::fail(InvalidParameter);
      RectF r(std::min(lt.X, rb.X), std::min(lt.Y, rb.Y), std::fabs(rb.X - lt.X), std::fabs(rb.Y - lt.Y));
      if (r.Width == 0 || r.Height == 0) return Ok;
      float a, sweep;
      arcAngles(r, s, e, dc.clockwiseArcs, &a, &sweep);
      if (type == kArcTo) {
        PathData arc;
        path::addArc(arc, r, a, sweep);
        std::vector<PointF> along(arc.points.begin(), arc.points.end());
        if (along.empty()) return Ok;
        // First a line from the current position to the start of the arc. That moves the position
        // there, so the remaining points, three for each curve, go on from it as Béziers.
        Status st = fromPosition({along.front()}, false);
        along.erase(along.begin());
        return st != Ok ? st : fromPosition(along, true);
      }
      // A plain arc is only stroked. A chord is closed by a straight line and a pie through its
      // centre, and both are filled.
      bool closed = type != kArc;
      return shape(closed, [&](PathData& p) {
        if (type == kPie) {
          path::addPie(p, r, a, sweep);
        } else {
          path::addArc(p, r, a, sweep);
          if (type == kChord) path::closeFigure(p);
        }
        path::startFigure(p);
      });
    }
    // inPath is true while records add to the bracket, havePath once it is finished and waiting to
    // be used. A new bracket discards a finished path that was not used.
    case rec::kBeginPath:
      m.gdiPath.reset();
      m.inPath = true;
      m.havePath = false;
      return Ok;
    case rec::kEndPath:
      if (!m.inPath) return qv::fail(Gdiplus::WrongState);
      m.inPath = false;
      m.havePath = true;
      return Ok;
    case kAbortPath:
      m.gdiPath.reset();
      m.inPath = m.havePath = false;
      return Ok;
    case rec::kCloseFigure:
      if (m.inPath && !m.gdiPath.empty()) path::closeFigure(m.gdiPath);
      return Ok;
    case rec::kFillPath:
    case rec::kStrokePath:
    case rec::kStrokeAndFillPath: {
      if (!m.havePath) return qv::fail(Gdiplus::WrongState);
      // The path is used up even if drawing it fails; a second fill or stroke needs a new bracket.
      m.havePath = false;
      bool fill = type != rec::kStrokePath, stroke = type != rec::kFillPath;
      // Figures filled are closed, as GDI closes them.
      PathData p = std::move(m.gdiPath);
      m.gdiPath.reset();
      // Drawn under the identity because its points became device pixels when they were added.
      return fillAndStroke(p, Matrix2D(), fill, stroke);
    }
    case rec::kSelectClipPath: {
      uint32_t mode = c.u32();
      bool ok;
      Gdiplus::CombineMode cm = regionMode(mode, &ok);
      if (!c.ok() || !ok || !m.havePath) return qv::fail(InvalidParameter);
      m.havePath = false;
      auto path = std::make_unique<PathObject>(m.gdiPath);
      path->data.fillMode = dc.polyFillMode == 2 ? Gdiplus::FillModeWinding : Gdiplus::FillModeAlternate;
      m.gdiPath.reset();
      ClipLink l;
      l.kind = ClipLink::Kind::Path;
      l.mode = cm;
      // The bounds let applyStep refuse a path that reaches too far before it is evaluated. The
      // points are device pixels already, so the step gets no transform of its own.
      l.bounds = path::bounds(path->data);
      l.shape = std::make_shared<OwnedHandle>(handles::add(std::move(path)));
      if (!*l.shape) return qv::fail(Gdiplus::OutOfMemory);
      return clipStep(std::move(l));
    }
    case rec::kExtSelectClipRgn: {
      uint32_t size = c.u32(), mode = c.u32();
      bool ok;
      Gdiplus::CombineMode cm = regionMode(mode, &ok);
      if (!c.ok() || !ok || size > c.left()) return qv::fail(InvalidParameter);
      // No region data with the replacing mode means the clip is removed; with another mode there
      // is nothing to combine with.
      if (size == 0) return cm == Gdiplus::CombineModeReplace ? m.resetClip() : qv::fail(InvalidParameter);
      Cursor r = c.sub(size);
      r.u32();
      r.u32();
      uint32_t n = r.u32();
      r.u32();
      r.skip(16);
      // Each rectangle takes 16 bytes, so the count is checked against what is left of the region
      // data, not of the whole record.
      if (!r.ok() || n > r.left() / 16) return qv::fail(InvalidParameter);
      GpRegion* region = nullptr;
      Status s = GdipCreateRegion(&region);
      if (s != Ok) return s;
      ClipLink l;
      l.kind = ClipLink::Kind::Region;
      l.mode = cm;
      l.shape = std::make_shared<OwnedHandle>(reinterpret_cast<Handle>(region));
      // A new region covers everything, so it is emptied before the rectangles are added;
      // otherwise the unions would change nothing.
      s = GdipSetEmpty(region);
      for (uint32_t i = 0; i < n && s == Ok; ++i) {
        PointF lt = pointL(r), rb = pointL(r);
        RectF rect(lt.X, lt.Y, rb.X - lt.X, rb.Y - lt.Y);
        if (rect.Width > 0 && rect.Height > 0) {
          l.bounds = unite(l.bounds, rect);
          s = GdipCombineRegionRect(region, &rect, Gdiplus::CombineModeUnion);
        }
      }
      return s != Ok ? s : clipStep(std::move(l));
    }
    case rec::kIntersectClipRect:
    case kExcludeClipRect: {
      PointF lt = pointL(c), rb = pointL(c);
      if (!c.ok()) return qv::fail(InvalidParameter);
      ClipLink l;
      l.mode = type == kExcludeClipRect ? Gdiplus::CombineModeExclude : Gdiplus::CombineModeIntersect;
      // The transform is stored with the step because rebuildClip may replay it later, when the
      // context's mapping has changed.
      l.inner = inner();
      l.rect = RectF(lt.X, lt.Y, rb.X - lt.X, rb.Y - lt.Y);
      return clipStep(std::move(l));
    }
    case kOffsetClipRgn: {
      PointF d = pointL(c);
      if (!c.ok()) return qv::fail(InvalidParameter);
      ClipLink l;
      l.kind = ClipLink::Kind::Offset;
      l.mode = Gdiplus::CombineModeIntersect;
      // The distance is in logical units, so this step also keeps the transform it was recorded
      // under.
      l.inner = inner();
      l.dx = d.X;
      l.dy = d.Y;
      return clipStep(std::move(l));
    }
    case rec::kExtTextOutW:
    case kExtTextOutA:
      return text(c, type);
    case rec::kStretchDIBits:
    case kBitBlt:
    case kStretchBlt:
    case kSetDIBitsToDevice:
    case rec::kAlphaBlend:
      return blit(c, type);
    case kSetPixelV: {
      PointF p = pointL(c);
      uint32_t color = c.u32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      Status s = m.useTransform(inner());
      // The pixel is drawn as a square of one logical unit, so it grows with the picture.
      return s != Ok ? s : GdipFillRectangle(m.g, m.solidBrush(colorOf(color)), p.X, p.Y, 1, 1);
    }
    default:
      return qv::fail(Gdiplus::NotImplemented);
  }
}

}  // namespace

Status Player::playGdi(uint32_t type, const uint8_t* data, size_t n) {
  Gdi gdi{*impl_, *data_};
  Cursor body(data, n);
  // Steps back over the type and size in front of the data. That memory must exist: records from
  // the file have it, and playCopied builds it for a record handed in by a caller.
  Cursor whole(data - 8, n + 8);
  return gdi.play(type, body, whole);
}

}  // namespace qv::play
