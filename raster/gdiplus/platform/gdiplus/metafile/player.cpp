/*
 * Drives a picture's records onto a target surface and manages the transform and clip they are
 * drawn under. playMetafile builds a Player: begin() saves the surface's state and makes reusable
 * drawing objects, playAll() sends the records through playRecord, and end() restores the surface.
 * Impl holds what both record families share; useTransform puts a record's own matrix in front of
 * `base`, which maps the frame through the destination to the surface's world. The clip is a
 * linked list of steps, so it can be replayed when a step cannot simply be combined with the
 * surface's clip. One record budget per thread covers a draw and the pictures nested in it.
 */
#include "gdiplus/metafile/player.h"

#include <cmath>
#include <cstring>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplus/geometry/matrix_object.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/geometry/units.h"
#include "gdiplus/metafile/player_impl.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/hatch_brush.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/region/region_object.h"

namespace qv::play {

using Gdiplus::Ok;

namespace {

// Records left to the draw in progress on this thread, nested pictures
// included; set by the outermost player.
thread_local uint64_t tlsBudget = 0;

// Throws when the handle table gives no handle, so begin() needs no check after each object. The
// surface is still restored then, because the Player's destructor calls end().
template <class T, class... A>
OwnedHandle own(A&&... args) {
  Handle h = handles::add(std::make_unique<T>(std::forward<A>(args)...));
  if (!h) throw std::bad_alloc();
  return OwnedHandle(h);
}

}  // namespace

Player::Player(GpGraphics* target, std::shared_ptr<const MetafileData> data, const Gdiplus::RectF& source,
               const Gdiplus::PointF dest[3], bool gdi, int depth)
    : data_(std::move(data)), impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.g = target;
  m.file = data_.get();
  m.depth = depth;
  // The source rectangle onto the parallelogram.
  double sw = source.Width, sh = source.Height;
  // The unit square is the halfway stage: with a 200x100 source at (10, 20), the point (110, 70)
  // becomes (0.5, 0.5), the middle of any parallelogram.
  Matrix2D toUnit = Matrix2D::translation(-source.X, -source.Y).then(Matrix2D::scaling(1 / sw, 1 / sh));
  Matrix2D onto{double(dest[1].X) - dest[0].X,
                double(dest[1].Y) - dest[0].Y,
                double(dest[2].X) - dest[0].X,
                double(dest[2].Y) - dest[0].Y,
                dest[0].X,
                dest[0].Y};
  // Kept exact when the source and the destination are the same size.
  if (onto.m12 == 0 && onto.m21 == 0 && onto.m11 == sw && onto.m22 == sh)
    m.frameToTarget = Matrix2D::translation(onto.dx - source.X, onto.dy - source.Y);
  else
    m.frameToTarget = toUnit.then(onto);
  const emf::EmfFileHeader& h = data_->header;
  // A picture without EMF+ records has only GDI ones to play, whatever the caller asked for.
  gdiPicture_ = !h.plus || gdi;
  m.plusDpiX = h.plus ? h.plusDpiX : data_->dpiX;
  m.plusDpiY = h.plus ? h.plusDpiY : data_->dpiY;
}

Player::~Player() { end(); }

// Checks that need no cleanup come before the save. Once begun_ is set, a later failure is undone
// by end(), which playMetafile and the destructor both call.
Status Player::begin() {
  Impl& m = *impl_;
  GraphicsObject* g = lookup<GraphicsObject>(m.g);
  if (!g) return qv::fail(Gdiplus::InvalidParameter);
  if (!m.frameToTarget.isFinite() || !m.frameToTarget.isInvertible()) return qv::fail(Gdiplus::InvalidParameter);
  m.targetWorld = g->settings.world;
  m.base = m.frameToTarget.then(m.targetWorld);
  if (!m.base.isFinite() || !m.base.isInvertible()) return qv::fail(Gdiplus::InvalidParameter);
  Status s = GdipSaveGraphics(m.g, &m.outer);
  if (s != Ok) return s;
  begun_ = true;
  if (m.depth == 0) tlsBudget = kMaxPlayedRecords;
  // An infinite clip leaves targetClip empty, which the clip methods read as nothing to combine
  // with. Otherwise the copy is in the surface's world coordinates, so it may only be applied
  // again under targetWorld.
  if (!g->settings.clip.isInfinite()) {
    GpRegion* r = nullptr;
    s = GdipCreateRegion(&r);
    if (s == Ok) {
      m.targetClip = OwnedHandle(reinterpret_cast<Handle>(r));
      s = GdipGetClip(m.g, r);
    }
    if (s != Ok) return s;
  }
  m.matrix = own<MatrixObject>();
  m.path = own<PathObject>();
  m.solid = own<SolidBrushObject>(0xFF000000);
  m.pen = own<PenObject>(0xFF000000, 1.0f, Gdiplus::UnitWorld);
  m.hatch = own<HatchBrushObject>(Gdiplus::HatchStyleHorizontal, 0xFF000000, 0);
  m.dc.brush.kind = GdiObject::Kind::Brush;  // the stock white brush
  m.dc.brush.color = 0xFFFFFFFF;
  // One slot more than the header's count, since index 0 is never an object. The cap bounds what a
  // header can make this allocate; slotFor() grows the table when a record needs more.
  m.gdiObjects.resize(std::min<size_t>(size_t(data_->header.handles) + 1, 65536));
  return Ok;
}

void Player::end() {
  if (!begun_) return;
  begun_ = false;
  GdipRestoreGraphics(impl_->g, impl_->outer);
}

bool Player::budgetSpent() {
  if (tlsBudget > 0) return false;
  note(0, qv::fail(Gdiplus::Aborted));
  return true;
}

// Keeps only the first failure's status and type; later ones just raise the count.
void Player::note(uint32_t type, Status s) {
  if (s == Ok) {
    ++report_.played;
    return;
  }
  if (report_.skipped++ == 0) {
    report_.first = s;
    report_.firstType = type;
  }
}

void Player::playAll() {
  forEachRecord([&](uint32_t type, uint32_t flags, const uint8_t* data, size_t n) {
    playRecord(type, flags, data, n);
    return true;
  });
}

// The budget is charged before the record is played, so failing and ignored records cost one as
// well. A record of the family not being played returns Ok and counts as played.
Status Player::playRecord(uint32_t type, uint32_t flags, const uint8_t* data, size_t n) {
  if (!begun_) return qv::fail(Gdiplus::WrongState);
  if (tlsBudget == 0) return qv::fail(Gdiplus::Aborted);
  --tlsBudget;
  Status s;
  try {
    if (type >= 0x4000 && type <= 0x40FF)
      s = gdiPicture_ ? Ok : playPlus(uint16_t(type), uint16_t(flags), data, n);
    else
      s = gdiRecordsLive() ? playGdi(type, data, n) : Ok;
  } catch (const std::bad_alloc&) {
    s = qv::fail(Gdiplus::OutOfMemory);
  }
  note(type, s);
  return s;
}

Status Player::playCopied(uint32_t type, uint32_t flags, const uint8_t* data, size_t n) {
  if (type >= 0x4000 && type <= 0x40FF) return playRecord(type, flags, data, n);
  if (n > emf::kMaxMetafileBytes) return qv::fail(Gdiplus::InvalidParameter);
  // playGdi steps back eight bytes from the data to resolve offsets counted from the record's
  // start, so those bytes have to exist in the same buffer.
  copy_.assign(n + 8, 0);
  uint32_t size = uint32_t(n + 8);
  std::memcpy(copy_.data(), &type, 4);
  std::memcpy(copy_.data() + 4, &size, 4);
  if (n) std::memcpy(copy_.data() + 8, data, n);
  return playRecord(type, flags, copy_.data() + 8, n);
}

// --- transforms ---

double Player::Impl::pixelsPerUnit(Gdiplus::Unit unit) const {
  // One factor for lengths without a direction: the geometric mean of both resolutions, so 100 and
  // 400 dpi count as 200.
  return qv::pixelsPerUnit(unit, std::sqrt(plusDpiX * plusDpiY));
}

Matrix2D Player::Impl::pageMatrix() const {
  double kx = qv::pixelsPerUnit(pageUnit, plusDpiX) * pageScale;
  double ky = qv::pixelsPerUnit(pageUnit, plusDpiY) * pageScale;
  return Matrix2D::scaling(kx, ky);
}

// Skips the call when the matrix equals the last one set. Anything else that changes the surface's
// world transform must therefore clear setValid, or the next record draws under the wrong matrix.
Status Player::Impl::useTransform(const Matrix2D& inner) {
  Matrix2D t = inner.then(base);
  if (setValid && t.m11 == set.m11 && t.m12 == set.m12 && t.m21 == set.m21 && t.m22 == set.m22 && t.dx == set.dx &&
      t.dy == set.dy)
    return Ok;
  if (!t.isFinite() || !t.isInvertible()) return qv::fail(Gdiplus::InvalidParameter);
  lookup<MatrixObject>(matrix.as<void>())->m = t;
  Status s = GdipSetWorldTransform(g, matrix.as<GpMatrix>());
  setValid = s == Ok;
  if (setValid) set = t;
  return s;
}

Status Player::Impl::useTargetTransform() {
  lookup<MatrixObject>(matrix.as<void>())->m = targetWorld;
  setValid = false;
  return GdipSetWorldTransform(g, matrix.as<GpMatrix>());
}

// --- clip ---

Status Player::Impl::intersectTarget() {
  if (!targetClip) return Ok;
  Status s = useTargetTransform();
  return s != Ok ? s : GdipSetClipRegion(g, targetClip.as<GpRegion>(), Gdiplus::CombineModeIntersect);
}

namespace {

// Clip shapes reach no further than this many device pixels from the
// origin: a clip is evaluated over its whole extent, and a picture's
// shapes are not allowed to make that extent unbounded.
constexpr double kClipReach = double(1 << 22);

// The device-space box of a world rectangle.
void deviceBox(const Matrix2D& m, const Gdiplus::RectF& r, double box[4]) {
  // Starts inside out so that the first corner replaces it. Bit 0 of i picks the right edge and
  // bit 1 the bottom one.
  box[0] = box[1] = INFINITY;
  box[2] = box[3] = -INFINITY;
  for (int i = 0; i < 4; ++i) {
    double x, y;
    m.apply(r.X + (i & 1 ? r.Width : 0), r.Y + (i & 2 ? r.Height : 0), &x, &y);
    box[0] = std::fmin(box[0], x), box[1] = std::fmin(box[1], y);
    box[2] = std::fmax(box[2], x), box[3] = std::fmax(box[3], y);
  }
}

bool withinReach(const double box[4]) {
  // Written as a negated <= so that a NaN fails too.
  for (int i = 0; i < 4; ++i)
    if (!(std::fabs(box[i]) <= kClipReach)) return false;
  return true;
}

}  // namespace

// The mode is passed apart from l.mode because addClip applies a replacing step as an intersection
// with the surface's clip.
Status Player::Impl::applyStep(const ClipLink& l, Gdiplus::CombineMode mode) {
  Status s = useTransform(l.inner);
  if (s != Ok) return s;
  GraphicsObject* go = lookup<GraphicsObject>(g);
  if (!go) return qv::fail(Gdiplus::InvalidParameter);
  const Matrix2D toDevice = go->worldToDevice();
  double box[4];
  switch (l.kind) {
    case ClipLink::Kind::Rect: {
      deviceBox(toDevice, l.rect, box);
      if (withinReach(box)) return GdipSetClipRect(g, l.rect.X, l.rect.Y, l.rect.Width, l.rect.Height, mode);
      // An axis-aligned rectangle is cut to the reach, which changes no
      // pixel; a turned one that far out is refused.
      Matrix2D back;
      if (toDevice.m12 != 0 || toDevice.m21 != 0 || !toDevice.invert(&back)) return qv::fail(Gdiplus::InvalidParameter);
      Gdiplus::RectF reach(float(-kClipReach), float(-kClipReach), float(2 * kClipReach), float(2 * kClipReach));
      double w[4];
      deviceBox(back, reach, w);
      // The rectangle may have negative sizes, so its edges are put in order before the cut. If
      // nothing is left, the size becomes zero rather than negative.
      double x0 = std::fmax(w[0], std::fmin(l.rect.X, l.rect.X + l.rect.Width));
      double y0 = std::fmax(w[1], std::fmin(l.rect.Y, l.rect.Y + l.rect.Height));
      double x1 = std::fmin(w[2], std::fmax(l.rect.X, l.rect.X + l.rect.Width));
      double y1 = std::fmin(w[3], std::fmax(l.rect.Y, l.rect.Y + l.rect.Height));
      if (!(x1 > x0 && y1 > y0)) x1 = x0, y1 = y0;
      return GdipSetClipRect(g, float(x0), float(y0), float(x1 - x0), float(y1 - y0), mode);
    }
    case ClipLink::Kind::Path:
    case ClipLink::Kind::Region:
      if (l.unbounded) break;
      deviceBox(toDevice, l.bounds, box);
      if (!withinReach(box)) return qv::fail(Gdiplus::InvalidParameter);
      break;
    case ClipLink::Kind::Offset:
      break;
  }
  switch (l.kind) {
    case ClipLink::Kind::Rect:
      return qv::fail(Gdiplus::InvalidParameter);
    case ClipLink::Kind::Path:
      return GdipSetClipPath(g, l.shape->as<GpPath>(), mode);
    case ClipLink::Kind::Region:
      return GdipSetClipRegion(g, l.shape->as<GpRegion>(), mode);
    case ClipLink::Kind::Offset:
      return GdipTranslateClip(g, l.dx, l.dy);
  }
  return qv::fail(Gdiplus::InvalidParameter);
}

// Forgets the picture's steps but goes back to the surface's own clip, so a picture cannot open up
// more than it was given.
Status Player::Impl::resetClip() {
  clip.reset();
  if (!targetClip) return GdipResetClip(g);
  Status s = useTargetTransform();
  return s != Ok ? s : GdipSetClipRegion(g, targetClip.as<GpRegion>(), Gdiplus::CombineModeReplace);
}

// The list runs from the newest step to the oldest, hence the reverse walk. The surface's clip is
// intersected last, so that no union in between can reach outside it.
Status Player::Impl::rebuildClip() {
  std::vector<const ClipLink*> steps;
  for (const ClipLink* l = clip.get(); l; l = l->prev.get()) steps.push_back(l);
  Status s = GdipResetClip(g);
  for (auto it = steps.rbegin(); s == Ok && it != steps.rend(); ++it) s = applyStep(**it, (*it)->mode);
  return s != Ok ? s : intersectTarget();
}

Status Player::Impl::addClip(ClipLink link) {
  // A replacing step gets no prev: the older steps no longer matter, and the list starts again at
  // length one.
  bool replaces = link.mode == Gdiplus::CombineModeReplace && link.kind != ClipLink::Kind::Offset;
  if (!replaces) {
    size_t length = clip ? clip->length + 1 : 1;
    if (length > kMaxClipSteps) return qv::fail(Gdiplus::OutOfMemory);
    link.prev = clip;
    link.length = length;
  }
  auto next = std::make_shared<const ClipLink>(std::move(link));
  clip = next;
  const ClipLink& l = *next;
  if (replaces) {
    if (!targetClip) return applyStep(l, Gdiplus::CombineModeReplace);
    Status s = resetClip();
    // resetClip() has just emptied the list, so the new step is put back as its only entry.
    clip = next;
    return s != Ok ? s : applyStep(l, Gdiplus::CombineModeIntersect);
  }
  // Steps that only take pixels away commute with the surface's clip.
  bool narrows = l.kind != ClipLink::Kind::Offset &&
                 (l.mode == Gdiplus::CombineModeIntersect || l.mode == Gdiplus::CombineModeExclude);
  if (!targetClip || narrows) return applyStep(l, l.mode);
  return rebuildClip();
}

Gdiplus::RectF unite(const Gdiplus::RectF& a, const Gdiplus::RectF& b) {
  if (!(a.Width > 0 && a.Height > 0)) return b;
  if (!(b.Width > 0 && b.Height > 0)) return a;
  float x0 = std::fmin(a.X, b.X), y0 = std::fmin(a.Y, b.Y);
  float x1 = std::fmax(a.X + a.Width, b.X + b.Width), y1 = std::fmax(a.Y + a.Height, b.Y + b.Height);
  return Gdiplus::RectF(x0, y0, x1 - x0, y1 - y0);
}

// --- scratch objects ---

PathData& Player::Impl::scratchPath() {
  PathData& p = lookup<PathObject>(path.as<void>())->data;
  p.reset();
  return p;
}

GpBrush* Player::Impl::solidBrush(Gdiplus::ARGB color) {
  lookup<SolidBrushObject>(solid.as<void>())->color = color;
  return solid.as<GpBrush>();
}

GpPen* Player::Impl::scratchPen(Gdiplus::ARGB color, float width, Gdiplus::Unit unit, const Matrix2D& inner) {
  PenObject* p = lookup<PenObject>(pen.as<void>());
  // Every setting back to a plain pen: the record's own are set by the caller.
  p->color = color;
  p->width = width;
  p->unit = Gdiplus::UnitWorld;
  p->startCap = p->endCap = Gdiplus::LineCapFlat;
  p->dashCap = Gdiplus::DashCapFlat;
  p->lineJoin = Gdiplus::LineJoinMiter;
  p->miterLimit = 10.0f;
  p->dashStyle = Gdiplus::DashStyleSolid;
  p->dashPattern.clear();
  p->dashOffset = 0;
  p->alignment = Gdiplus::PenAlignmentCenter;
  if (unit != Gdiplus::UnitWorld) {
    // The stroke is scaled again by `inner`, so that scale is divided out. Width 3 in a unit of 4
    // pixels under a determinant of 4 gives 3 * 4 / 2 = 6. A zero determinant ends at the 1e30
    // limit.
    double scale = std::sqrt(std::fabs(inner.determinant()));
    double w = width * pixelsPerUnit(unit) / scale;
    p->width = float(std::isfinite(w) && w < 1e30 ? w : 1e30);
  }
  return pen.as<GpPen>();
}

// The status tells only whether playing could start; records that failed are found in the report.
Status playMetafile(GpGraphics* target, std::shared_ptr<const MetafileData> data, const Gdiplus::RectF& source,
                    const Gdiplus::PointF dest[3], bool gdi, int depth, PlayReport* report) {
  if (depth > kMaxDepth) return qv::fail(Gdiplus::NotImplemented);
  if (depth > 0) {
    if (tlsBudget < kNestedPlayCost) {
      // Emptying the budget also stops the pictures around this one, not just the nested one.
      tlsBudget = 0;
      return qv::fail(Gdiplus::Aborted);
    }
    tlsBudget -= kNestedPlayCost;
  }
  // Negative sizes pass and mirror the picture; zero and NaN fail both comparisons.
  if (!(source.Width > 0 || source.Width < 0) || !(source.Height > 0 || source.Height < 0))
    return Ok;  // nothing of the picture is asked for
  Player p(target, std::move(data), source, dest, gdi, depth);
  Status s = p.begin();
  if (s == Ok) p.playAll();
  p.end();
  if (report) *report = p.report();
  return s;
}

}  // namespace qv::play
