#include "gdiplus/region/region_shape.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/raster/aliased_boxes.h"

namespace qv {

using Gdiplus::CombineMode;
using Gdiplus::Ok;
using Gdiplus::Status;

struct RegionNode {
  enum class Type : uint8_t { Rect, Path, Pixels, Combine, Transformed };
  explicit RegionNode(Type t) : type(t) {}

  // The node of s and the matrix it is evaluated under when s is evaluated
  // under *m, through translations and Transformed wrappers (which cost no
  // recursion); null when s is infinite or empty.
  static const RegionNode* open(const RegionShape& s, Matrix2D* m) {
    if (s.kind_ != RegionShape::Kind::Node) return nullptr;
    *m = Matrix2D::translation(s.dx_, s.dy_).then(*m);
    const RegionNode* n = s.node_.get();
    while (n->type == Type::Transformed) {
      const RegionShape& in = n->left;
      *m = Matrix2D::translation(in.dx_, in.dy_).then(n->by.then(*m));
      n = in.node_.get();
    }
    return n;
  }

  Type type;
  // Rect: [x0, x1) x [y0, y1), world coordinates.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Path.
  PathData path;
  // Pixels, and the matrix that maps them back into world space; or, when
  // `source` is set, the pixels that description has under the identity.
  DeviceRegion pixels = DeviceRegion::empty();
  Matrix2D from, toWorld;
  bool hasSource = false;
  RegionShape source;
  // Transformed: `left` mapped by `by`.
  Matrix2D by;
  // Combine: left <mode> right.
  CombineMode mode = Gdiplus::CombineModeReplace;
  RegionShape left, right;
  uint32_t leaves = 1;
  uint32_t nesting = 0;
};

namespace {

// The infinite region's pixels: the square its bounds report.
const raster::PixelBox kInfiniteBox{DeviceRegion::kInfiniteMin, DeviceRegion::kInfiniteMin,
                                    DeviceRegion::kInfiniteMin + DeviceRegion::kInfiniteSize,
                                    DeviceRegion::kInfiniteMin + DeviceRegion::kInfiniteSize};
// Where finite shapes keep their pixels: beyond the square on every side,
// so that a shape outside it keeps its place and a shape 2^24 pixels across
// its size, while a full evaluation still visits at most 2^25 rows.
constexpr int32_t kReach = int32_t(1) << 24;
const raster::PixelBox kReachBox{-kReach, -kReach, kReach, kReach};

bool sameMatrix(const Matrix2D& a, const Matrix2D& b) {
  return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.dx == b.dx && a.dy == b.dy;
}

bool axisAligned(const Matrix2D& m) { return m.m12 == 0 && m.m21 == 0; }

// A product of a matrix and its inverse comes back within rounding of the
// exact one; snapping lets pixels evaluated under the transform they were
// made under stay exact.
Matrix2D snapped(Matrix2D m) {
  auto snap = [](double* v, double tolerance) {
    double r = std::round(*v);
    if (std::fabs(*v - r) < tolerance) *v = r;
  };
  snap(&m.m11, 1e-12);
  snap(&m.m12, 1e-12);
  snap(&m.m21, 1e-12);
  snap(&m.m22, 1e-12);
  snap(&m.dx, 1e-9);
  snap(&m.dy, 1e-9);
  return m;
}

// Rectangles built for one leaf: kept per thread between evaluations (a
// leaf is finished before the next one starts), given back when large.
std::vector<pixman_box32_t>& boxBuffer() {
  struct Boxes;
  return threadScratch<std::vector<pixman_box32_t>, Boxes>();
}

class BoxBuffer {
 public:
  BoxBuffer() : boxes_(boxBuffer()) { boxes_.clear(); }
  ~BoxBuffer() {
    if (boxes_.capacity() > (size_t(1) << 16)) std::vector<pixman_box32_t>().swap(boxes_);
  }
  BoxBuffer(const BoxBuffer&) = delete;
  BoxBuffer& operator=(const BoxBuffer&) = delete;
  std::vector<pixman_box32_t>& operator*() { return boxes_; }
  std::vector<pixman_box32_t>* operator->() { return &boxes_; }

 private:
  std::vector<pixman_box32_t>& boxes_;
};

Status regionOfBoxes(const std::vector<pixman_box32_t>& boxes, DeviceRegion* out) {
  if (boxes.empty()) {
    out->setEmpty();
    return Ok;
  }
  if (boxes.size() > size_t(INT32_MAX)) return qv::fail(Gdiplus::OutOfMemory);
  try {
    *out = DeviceRegion::fromRects(boxes.data(), int(boxes.size()));
  } catch (const std::bad_alloc&) {
    return qv::fail(Gdiplus::OutOfMemory);
  }
  return Ok;
}

Status scanConverted(const Contours& shape, raster::FillRule rule, DeviceRegion* out) {
  BoxBuffer boxes;
  Status s = raster::aliasedBoxes(shape, rule, kReachBox, RegionShape::kMaxBoxes, &*boxes);
  if (s != Ok) return s;
  return regionOfBoxes(*boxes, out);
}

void mapRect(const Matrix2D& m, double x0, double y0, double x1, double y1, PointD corners[4]) {
  m.apply(x0, y0, &corners[0].x, &corners[0].y);
  m.apply(x1, y0, &corners[1].x, &corners[1].y);
  m.apply(x1, y1, &corners[2].x, &corners[2].y);
  m.apply(x0, y1, &corners[3].x, &corners[3].y);
}

// An axis-aligned map keeps a rectangle one: its pixels are those whose
// centre it holds.
raster::PixelBox alignedBox(const Matrix2D& m, double x0, double y0, double x1, double y1) {
  double ax, ay, bx, by;
  m.apply(x0, y0, &ax, &ay);
  m.apply(x1, y1, &bx, &by);
  return raster::centreBox(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), kReachBox);
}

uint32_t saturatingSum(uint32_t a, uint32_t b) { return a > UINT32_MAX - b ? UINT32_MAX : a + b; }

}  // namespace

void normaliseInfinite(DeviceRegion* region) {
  if (region->isInfinite() || region->isEmpty()) return;
  int n = 0;
  pixman_region32_rectangles(const_cast<pixman_region32_t*>(region->pixman()), &n);
  if (n != 1) return;
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(region->pixman()));
  if (e->x1 == kInfiniteBox.x0 && e->y1 == kInfiniteBox.y0 && e->x2 == kInfiniteBox.x1 && e->y2 == kInfiniteBox.y1)
    region->setInfinite();
}

void clampToReach(DeviceRegion* region) {
  if (region->isInfinite() || region->isEmpty()) return;
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(region->pixman()));
  if (e->x1 < kReachBox.x0 || e->y1 < kReachBox.y0 || e->x2 > kReachBox.x1 || e->y2 > kReachBox.y1)
    region->combine(
        DeviceRegion::fromRect(kReachBox.x0, kReachBox.y0, kReachBox.x1 - kReachBox.x0, kReachBox.y1 - kReachBox.y0),
        Gdiplus::CombineModeIntersect);
  normaliseInfinite(region);
}

Status mapPixels(const DeviceRegion& in, const Matrix2D& t, DeviceRegion* out) {
  if (in.isInfinite() || in.isEmpty() || t.isIdentity()) {
    *out = in;
    return Ok;
  }
  constexpr double kShift = double(1 << 24);
  if (t.isTranslation() && t.dx == std::round(t.dx) && t.dy == std::round(t.dy) && std::fabs(t.dx) <= kShift &&
      std::fabs(t.dy) <= kShift) {
    DeviceRegion moved = in;
    moved.translate(int32_t(t.dx), int32_t(t.dy));
    clampToReach(&moved);
    *out = std::move(moved);
    return Ok;
  }
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(in.pixman()), &n);
  if (axisAligned(t)) {
    BoxBuffer mapped;
    mapped->reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      raster::PixelBox b = alignedBox(t, boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2);
      if (!b.empty()) mapped->push_back({b.x0, b.y0, b.x1, b.y1});
    }
    return regionOfBoxes(*mapped, out);
  }
  raster::ScratchContours c;
  c->points.reserve(size_t(n) * 4);
  for (int i = 0; i < n; ++i) {
    PointD corners[4];
    mapRect(t, boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2, corners);
    uint32_t begin = uint32_t(c->points.size());
    c->points.insert(c->points.end(), corners, corners + 4);
    c->figures.push_back({begin, begin + 4, true});
  }
  // The rectangles do not overlap, so either rule gives their union.
  return scanConverted(*c, raster::FillRule::Winding, out);
}

Gdiplus::RectF worldBounds(const DeviceRegion& region, const Matrix2D& m) {
  if (region.isInfinite())
    return Gdiplus::RectF(Gdiplus::REAL(DeviceRegion::kInfiniteMin), Gdiplus::REAL(DeviceRegion::kInfiniteMin),
                          Gdiplus::REAL(DeviceRegion::kInfiniteSize), Gdiplus::REAL(DeviceRegion::kInfiniteSize));
  if (region.isEmpty()) return Gdiplus::RectF(0, 0, 0, 0);
  int32_t x, y, w, h;
  region.bounds(&x, &y, &w, &h);
  Matrix2D back;
  if (!m.invert(&back)) back = Matrix2D();
  PointD c[4];
  mapRect(back, x, y, double(x) + w, double(y) + h, c);
  double x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const PointD& p : c) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Gdiplus::RectF(Gdiplus::REAL(x0), Gdiplus::REAL(y0), Gdiplus::REAL(x1 - x0), Gdiplus::REAL(y1 - y0));
}

Gdiplus::Rect enclosingRect(const Gdiplus::RectF& r) {
  auto clamp = [](double v) { return int32_t(std::fmin(std::fmax(v, double(INT32_MIN)), double(INT32_MAX))); };
  const double x0 = std::floor(r.X), y0 = std::floor(r.Y);
  const double x1 = std::ceil(double(r.X) + r.Width), y1 = std::ceil(double(r.Y) + r.Height);
  return Gdiplus::Rect(clamp(x0), clamp(y0), clamp(x1 - x0), clamp(y1 - y0));
}

RegionShape RegionShape::empty() {
  RegionShape s;
  s.kind_ = Kind::Empty;
  return s;
}

RegionShape RegionShape::rect(double x, double y, double width, double height) {
  if (!(width > 0) || !(height > 0)) return empty();
  auto n = std::make_shared<RegionNode>(RegionNode::Type::Rect);
  n->x0 = x;
  n->y0 = y;
  n->x1 = x + width;
  n->y1 = y + height;
  RegionShape s;
  s.kind_ = Kind::Node;
  s.node_ = std::move(n);
  return s;
}

RegionShape RegionShape::path(const PathData& path) {
  auto n = std::make_shared<RegionNode>(RegionNode::Type::Path);
  n->path = path;
  RegionShape s;
  s.kind_ = Kind::Node;
  s.node_ = std::move(n);
  return s;
}

RegionShape RegionShape::pixels(const DeviceRegion& region, const Matrix2D& from) {
  if (region.isInfinite()) return infinite();
  if (region.isEmpty()) return empty();
  auto n = std::make_shared<RegionNode>(RegionNode::Type::Pixels);
  n->pixels = region;
  n->from = from;
  if (!from.invert(&n->toWorld)) n->toWorld = Matrix2D();
  RegionShape s;
  s.kind_ = Kind::Node;
  s.node_ = std::move(n);
  return s;
}

RegionShape RegionShape::pixels(const RegionShape& device, const Matrix2D& from) {
  if (device.kind_ != Kind::Node) return device;
  auto n = std::make_shared<RegionNode>(RegionNode::Type::Pixels);
  n->hasSource = true;
  n->source = device;
  n->from = from;
  if (!from.invert(&n->toWorld)) n->toWorld = Matrix2D();
  // Evaluating the source is one more level of recursion.
  n->leaves = device.leaves();
  n->nesting = device.nesting() + 1;
  RegionShape s;
  s.kind_ = Kind::Node;
  s.node_ = std::move(n);
  return s;
}

RegionShape RegionShape::transformed(const RegionShape& inner, const Matrix2D& by) {
  if (inner.kind_ != Kind::Node) return inner;
  auto n = std::make_shared<RegionNode>(RegionNode::Type::Transformed);
  n->left = inner;
  n->by = by;
  n->leaves = inner.leaves();
  n->nesting = inner.nesting();
  RegionShape s;
  s.kind_ = Kind::Node;
  s.node_ = std::move(n);
  return s;
}

bool RegionShape::unionOperands(const Matrix2D& m, std::vector<std::pair<RegionShape, Matrix2D>>* out) const {
  out->clear();
  if (kind_ != Kind::Node) return false;
  // Each entry: a description and the matrix it is evaluated under.
  std::vector<std::pair<const RegionShape*, Matrix2D>> todo{{this, m}};
  while (!todo.empty()) {
    Matrix2D inner = todo.back().second;
    const RegionShape* s = todo.back().first;
    todo.pop_back();
    const RegionNode* n = RegionNode::open(*s, &inner);
    if (!n) return false;
    if (n->type != RegionNode::Type::Combine) {
      RegionShape leaf;
      leaf.kind_ = Kind::Node;
      leaf.node_ = std::shared_ptr<const RegionNode>(s->node_, n);
      out->emplace_back(std::move(leaf), inner);
      if (out->size() > kMaxLeaves) return false;
      continue;
    }
    if (n->mode != Gdiplus::CombineModeUnion) return false;
    todo.push_back({&n->right, inner});
    todo.push_back({&n->left, inner});
  }
  return true;
}

uint32_t RegionShape::leaves() const { return kind_ == Kind::Node ? node_->leaves : 1; }
uint32_t RegionShape::nesting() const { return kind_ == Kind::Node ? node_->nesting : 0; }

Status RegionShape::combine(const RegionShape& otherRef, CombineMode mode) {
  using namespace Gdiplus;
  const RegionShape other = otherRef;  // the operand may be this region
  const bool aI = isInfinite(), aE = isEmpty(), bI = other.isInfinite(), bE = other.isEmpty();
  // Combinations with the infinite and empty states that need no node.
  switch (mode) {
    case CombineModeReplace:
      *this = other;
      return Ok;
    case CombineModeIntersect:
      if (bI || aE) return Ok;
      if (aI || bE) {
        *this = bE ? empty() : other;
        return Ok;
      }
      break;
    case CombineModeUnion:
      if (aI || bE) return Ok;
      if (bI || aE) {
        *this = other;
        return Ok;
      }
      break;
    case CombineModeXor:
      if (bE) return Ok;
      if (aE) {
        *this = other;
        return Ok;
      }
      if (aI && bI) {
        *this = empty();
        return Ok;
      }
      break;
    case CombineModeExclude:  // this minus other
      if (bE || aE) return Ok;
      if (bI) {
        *this = empty();
        return Ok;
      }
      break;
    case CombineModeComplement:  // other minus this
      if (aE || bE || aI) {
        *this = aE ? other : empty();
        return Ok;
      }
      break;
    default:
      return qv::fail(InvalidParameter);
  }
  const uint32_t leaves = saturatingSum(this->leaves(), other.leaves());
  const uint32_t nesting = std::max(this->nesting(), other.nesting() + 1);
  if (leaves > kMaxLeaves || nesting > kMaxNesting) return qv::fail(OutOfMemory);
  auto n = std::make_shared<RegionNode>(RegionNode::Type::Combine);
  n->mode = mode;
  n->left = *this;
  n->right = other;
  n->leaves = leaves;
  n->nesting = nesting;
  kind_ = Kind::Node;
  node_ = std::move(n);
  dx_ = dy_ = 0;
  return Ok;
}

void RegionShape::translate(double dx, double dy) {
  if (kind_ != Kind::Node) return;
  dx_ += dx;
  dy_ += dy;
}

// Evaluation walks the left operands of a chain of combinations in a loop
// (a region built by many combinations is a long left chain) and recurses
// only into right operands, whose depth the nesting bound limits. Runs of
// unions with paths and rectangles are scan-converted together in one
// sweep, so that a union of N shapes costs one pass over their edges and
// rows rather than N region combinations of growing size. Everything is
// computed inside a window only: the rasterizer visits no row outside it.
class RegionEvaluator {
 public:
  RegionEvaluator(const raster::PixelBox& window) : window_(window.intersect(kReachBox)) {
    full_ = window_.x0 == kReachBox.x0 && window_.y0 == kReachBox.y0 && window_.x1 == kReachBox.x1 &&
            window_.y1 == kReachBox.y1;
    const raster::PixelBox square = window_.intersect(kInfiniteBox);
    wholeSquare_ = square.x0 == kInfiniteBox.x0 && square.y0 == kInfiniteBox.y0 && square.x1 == kInfiniteBox.x1 &&
                   square.y1 == kInfiniteBox.y1;
  }

  Status run(const RegionShape& s, const Matrix2D& m, DeviceRegion* out) {
    if (window_.empty()) {
      out->setEmpty();
      return Ok;
    }
    Matrix2D inner = m;
    const RegionNode* n = RegionNode::open(s, &inner);
    if (!n) {
      if (s.isInfinite())
        whole(out);
      else
        out->setEmpty();
      return Ok;
    }
    struct Step {
      const RegionNode* node;
      Matrix2D inner;  // the matrix its operands are evaluated under
    };
    std::vector<Step> chain;
    bool haveOut = false;
    while (n && n->type == RegionNode::Type::Combine) {
      chain.push_back({n, inner});
      const RegionShape& l = n->left;
      n = RegionNode::open(l, &inner);
      if (!n) {
        if (l.isInfinite())
          whole(out);
        else
          out->setEmpty();
        haveOut = true;
        break;
      }
    }
    Batch batch;
    if (n) {
      if (!batch.take(*n, inner)) {
        Status st = leaf(*n, inner, out);
        if (st != Ok) return st;
        haveOut = true;
      }
    }
    DeviceRegion operand;
    for (size_t i = chain.size(); i-- > 0;) {
      const RegionNode& c = *chain[i].node;
      if (c.mode == Gdiplus::CombineModeUnion) {
        Matrix2D rightInner = chain[i].inner;
        const RegionNode* r = RegionNode::open(c.right, &rightInner);
        if (r && batch.take(*r, rightInner)) continue;
      }
      Status st = flush(&batch, out, &haveOut);
      if (st != Ok) return st;
      // Results that no operand can change any more.
      if (out->isEmpty() && (c.mode == Gdiplus::CombineModeIntersect || c.mode == Gdiplus::CombineModeExclude))
        continue;
      if (out->isInfinite() && c.mode == Gdiplus::CombineModeUnion) continue;
      st = run(c.right, chain[i].inner, &operand);
      if (st != Ok) return st;
      out->combine(operand, c.mode);
      normaliseInfinite(out);
    }
    return flush(&batch, out, &haveOut);
  }

 private:
  // Paths and rectangles waiting to be united in one sweep, flattened.
  struct Batch {
    std::vector<Contours> shapes;
    std::vector<raster::FillRule> rules;
    size_t used = 0;

    bool take(const RegionNode& n, const Matrix2D& m) {
      if (n.type != RegionNode::Type::Path && !(n.type == RegionNode::Type::Rect && !axisAligned(m))) return false;
      if (used == shapes.size()) shapes.emplace_back();
      Contours& c = shapes[used++];
      c.clear();
      if (n.type == RegionNode::Type::Path) {
        flattenPath(n.path, m, kFlatness, &c);
        rules.push_back(n.path.fillMode == Gdiplus::FillModeWinding ? raster::FillRule::Winding
                                                                    : raster::FillRule::Alternate);
      } else {
        PointD corners[4];
        mapRect(m, n.x0, n.y0, n.x1, n.y1, corners);
        c.points.assign(corners, corners + 4);
        c.figures.push_back({0, 4, true});
        rules.push_back(raster::FillRule::Alternate);
      }
      return true;
    }
  };

  // out := out united with the batch (out is the batch when nothing came
  // before it).
  Status flush(Batch* batch, DeviceRegion* out, bool* haveOut) {
    if (batch->used == 0) {
      if (!*haveOut) out->setEmpty();
      *haveOut = true;
      return Ok;
    }
    std::vector<const Contours*> shapes;
    for (size_t i = 0; i < batch->used; ++i) shapes.push_back(&batch->shapes[i]);
    BoxBuffer boxes;
    Status st = raster::aliasedUnionBoxes(shapes, batch->rules, window_, RegionShape::kMaxBoxes, &*boxes);
    batch->used = 0;
    batch->rules.clear();
    if (st != Ok) return st;
    if (!*haveOut) {
      *haveOut = true;
      return regionOfBoxes(*boxes, out);
    }
    DeviceRegion united;
    st = regionOfBoxes(*boxes, &united);
    if (st != Ok) return st;
    out->combine(united, Gdiplus::CombineModeUnion);
    normaliseInfinite(out);
    return Ok;
  }

  // The infinite region inside the window: the part of the square there.
  void whole(DeviceRegion* out) const {
    if (wholeSquare_) {
      out->setInfinite();
      return;
    }
    const raster::PixelBox b = window_.intersect(kInfiniteBox);
    *out = b.empty() ? DeviceRegion::empty() : DeviceRegion::fromRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
  }

  void cut(DeviceRegion* out) const {
    if (full_ || out->isEmpty()) return;
    out->combine(DeviceRegion::fromRect(window_.x0, window_.y0, window_.x1 - window_.x0, window_.y1 - window_.y0),
                 Gdiplus::CombineModeIntersect);
  }

  Status leaf(const RegionNode& n, const Matrix2D& m, DeviceRegion* out) {
    switch (n.type) {
      case RegionNode::Type::Rect: {
        // Rotated rectangles go through the batch; these are aligned.
        raster::PixelBox b = alignedBox(m, n.x0, n.y0, n.x1, n.y1).intersect(window_);
        *out = DeviceRegion::fromRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        return Ok;
      }
      case RegionNode::Type::Pixels: {
        Status st = Ok;
        if (n.hasSource) {
          // Under its own matrix the description gives the pixels inside
          // the window; under another, those that can land in it are mapped.
          if (sameMatrix(m, n.from)) return RegionEvaluator(window_).run(n.source, Matrix2D(), out);
          const Matrix2D t = snapped(n.toWorld.then(m));
          DeviceRegion some;
          st = RegionEvaluator(sourceWindow(t)).run(n.source, Matrix2D(), &some);
          if (st != Ok) return st;
          normaliseInfinite(&some);
          st = mapPixels(some, t, out);
          if (st == Ok) cut(out);
          return st;
        }
        if (sameMatrix(m, n.from)) {
          *out = n.pixels;
        } else {
          const Matrix2D t = snapped(n.toWorld.then(m));
          if (full_) {
            st = mapPixels(n.pixels, t, out);
          } else {
            const raster::PixelBox w = sourceWindow(t);
            DeviceRegion some = n.pixels;
            some.combine(DeviceRegion::fromRect(w.x0, w.y0, w.x1 - w.x0, w.y1 - w.y0), Gdiplus::CombineModeIntersect);
            st = mapPixels(some, t, out);
          }
        }
        if (st == Ok) cut(out);
        return st;
      }
      case RegionNode::Type::Path:
      case RegionNode::Type::Combine:
      case RegionNode::Type::Transformed:
        break;
    }
    return qv::fail(Gdiplus::GenericError);
  }

  // The source pixels that t (source to device) can bring into the window:
  // the box of the window, 2 pixels wider on every side, mapped back. Parts
  // of rectangles cut away there land beyond those 2 pixels, so the pixel
  // centres of the window see the same shapes.
  raster::PixelBox sourceWindow(const Matrix2D& t) const {
    Matrix2D back;
    if (full_ || !t.invert(&back)) return kReachBox;
    const double xs[2] = {double(window_.x0) - 2, double(window_.x1) + 2};
    const double ys[2] = {double(window_.y0) - 2, double(window_.y1) + 2};
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (double x : xs)
      for (double y : ys) {
        double u, v;
        back.apply(x, y, &u, &v);
        x0 = std::min(x0, u), y0 = std::min(y0, v), x1 = std::max(x1, u), y1 = std::max(y1, v);
      }
    if (!(x0 <= x1) || !(y0 <= y1)) return kReachBox;
    auto clamp = [](double v) { return int32_t(std::fmin(std::fmax(v, double(-kReach)), double(kReach))); };
    return raster::PixelBox{clamp(std::floor(x0) - 1), clamp(std::floor(y0) - 1), clamp(std::ceil(x1) + 1),
                            clamp(std::ceil(y1) + 1)};
  }

  raster::PixelBox window_;
  bool full_ = false;         // the window is all the reach
  bool wholeSquare_ = false;  // the window holds the whole square
};

// Bounds walk the tree as evaluation does: the left chain in a loop, right
// operands by recursion.
class RegionBounds {
 public:
  static raster::PixelBox of(const RegionShape& s, const Matrix2D& m) {
    if (s.kind_ == RegionShape::Kind::Infinite) return kInfiniteBox;
    if (s.kind_ == RegionShape::Kind::Empty) return raster::PixelBox{};
    std::vector<std::pair<const RegionNode*, Matrix2D>> chain;
    Matrix2D inner = m;
    const RegionNode* n = RegionNode::open(s, &inner);
    raster::PixelBox b;
    while (n && n->type == RegionNode::Type::Combine) {
      chain.push_back({n, inner});
      const RegionShape& l = n->left;
      n = RegionNode::open(l, &inner);
      if (!n) {
        b = l.isInfinite() ? kInfiniteBox : raster::PixelBox{};
        break;
      }
    }
    if (n) b = leaf(*n, inner);
    for (size_t i = chain.size(); i-- > 0;) {
      const RegionNode& c = *chain[i].first;
      const raster::PixelBox r = of(c.right, chain[i].second);
      switch (c.mode) {
        case Gdiplus::CombineModeIntersect:
          b = b.intersect(r);
          break;
        case Gdiplus::CombineModeUnion:
        case Gdiplus::CombineModeXor:
          b = hull(b, r);
          break;
        case Gdiplus::CombineModeExclude:
          break;
        case Gdiplus::CombineModeComplement:
          b = r;
          break;
        default:
          b = r;  // Replace
          break;
      }
    }
    return b;
  }

 private:
  static raster::PixelBox hull(const raster::PixelBox& a, const raster::PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  }

  // Pixels whose centre lies in the closed box of the points, with a pixel
  // to spare, inside the square.
  template <class Points>
  static raster::PixelBox ofPoints(const Points& points, size_t count, const Matrix2D& m) {
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (size_t i = 0; i < count; ++i) {
      double x, y;
      m.apply(points(i).first, points(i).second, &x, &y);
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
    if (!(x0 <= x1) || !(y0 <= y1)) return raster::PixelBox{};
    return raster::centreBox(x0 - 1, y0 - 1, x1 + 1, y1 + 1, kReachBox);
  }

  static raster::PixelBox leaf(const RegionNode& n, const Matrix2D& m) {
    switch (n.type) {
      case RegionNode::Type::Rect: {
        if (axisAligned(m)) return alignedBox(m, n.x0, n.y0, n.x1, n.y1);
        const double xs[4] = {n.x0, n.x1, n.x1, n.x0}, ys[4] = {n.y0, n.y0, n.y1, n.y1};
        return ofPoints([&](size_t i) { return std::make_pair(xs[i], ys[i]); }, 4, m);
      }
      case RegionNode::Type::Path:
        // A Bezier curve stays inside the hull of its control points.
        return ofPoints(
            [&](size_t i) { return std::make_pair(double(n.path.points[i].X), double(n.path.points[i].Y)); },
            n.path.points.size(), m);
      case RegionNode::Type::Pixels: {
        int32_t x, y, w, h;
        if (n.hasSource) {
          const raster::PixelBox sb = of(n.source, Matrix2D());
          if (sameMatrix(m, n.from)) return sb;
          x = sb.x0, y = sb.y0, w = sb.x1 - sb.x0, h = sb.y1 - sb.y0;
          if (sb.empty()) return raster::PixelBox{};
        } else {
          n.pixels.bounds(&x, &y, &w, &h);
        }
        if (sameMatrix(m, n.from)) return raster::PixelBox{x, y, x + w, y + h}.intersect(kReachBox);
        const Matrix2D t = snapped(n.toWorld.then(m));
        const double xs[4] = {double(x), double(x) + w, double(x) + w, double(x)};
        const double ys[4] = {double(y), double(y), double(y) + h, double(y) + h};
        return ofPoints([&](size_t i) { return std::make_pair(xs[i], ys[i]); }, 4, t);
      }
      case RegionNode::Type::Combine:
      case RegionNode::Type::Transformed:
        break;
    }
    return kInfiniteBox;
  }
};

raster::PixelBox RegionShape::squareWindow() { return kInfiniteBox; }
raster::PixelBox RegionShape::reachWindow() { return kReachBox; }

raster::PixelBox RegionShape::deviceBounds(const Matrix2D& m) const { return RegionBounds::of(*this, m); }

Status RegionShape::evaluate(const Matrix2D& m, const raster::PixelBox& window, DeviceRegion* out) const {
  Status s = RegionEvaluator(window).run(*this, m, out);
  if (s == Ok) normaliseInfinite(out);
  return s;
}

}  // namespace qv
