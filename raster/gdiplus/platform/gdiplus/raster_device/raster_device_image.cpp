// Image transfer of the raster device, through pixman. The source rectangle
// is prepared as premultiplied pixels (attributes applied), the wrap mode
// becomes a pixman repeat, and pixman samples each destination pixel at its
// centre mapped back into the source (pixel (i, j) covers [i, i+1) x
// [j, j+1) here), so unscaled draws at integer positions copy exactly and
// a 2x nearest draw doubles every pixel.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "common/thread_scratch.h"
#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/flatten.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/image_attributes.h"
#include "gdiplus/image/pixel_format.h"
#include "gdiplus/image/premultiply.h"
#include "gdiplus/image/prepared_cache.h"
#include "gdiplus/raster/over_kernels.h"
#include "gdiplus/raster_device/nearest_scale.h"
#include "gdiplus/raster_device/raster_device.h"

namespace qv {

namespace {

using Gdiplus::Ok;
using Gdiplus::Status;

// pixman keeps transformed coordinates in 16.16 fixed point.
constexpr double kFixedLimit = 32000.0;

// Owns a pixman image or region for the length of one draw.
struct ImageRef {
  pixman_image_t* p = nullptr;
  ImageRef() = default;
  explicit ImageRef(pixman_image_t* i) : p(i) {}
  ~ImageRef() {
    if (p) pixman_image_unref(p);
  }
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
};

struct RegionRef {
  pixman_region32_t r;
  RegionRef() { pixman_region32_init(&r); }
  ~RegionRef() { pixman_region32_fini(&r); }
  RegionRef(const RegionRef&) = delete;
  RegionRef& operator=(const RegionRef&) = delete;
};

// Integer pixel bounds, half open.
struct Box {
  int x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};

int clampToInt(double v, int lo, int hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return int(v);
}

// What the prepared source samples past its edges.
enum class Edge { Pad, Tile, Reflect, TileFlipX, TileFlipY, Border };

Edge edgeOf(const ImageAttributesObject* a) {
  if (!a || !a->wrapSet) return Edge::Pad;
  switch (a->wrapMode) {
    case Gdiplus::WrapModeTile:
      return Edge::Tile;
    case Gdiplus::WrapModeTileFlipX:
      return Edge::TileFlipX;
    case Gdiplus::WrapModeTileFlipY:
      return Edge::TileFlipY;
    case Gdiplus::WrapModeTileFlipXY:
      return Edge::Reflect;
    default:
      return Edge::Border;
  }
}

// The prepared source: premultiplied rows and the source pixel that its
// (0, 0) stands for.
struct Prepared {
  // Pixels made for this draw, in a buffer this thread keeps between draws
  // (its size is kept, so refilling it costs no allocation or clearing).
  std::vector<uint32_t>& own = buffer();
  const uint32_t* bits = nullptr;
  int width = 0, height = 0, stride = 0;  // stride in bytes
  double originX = 0, originY = 0;
  bool opaque = false;
  // Every word is premultiplied (no channel above alpha): made here, or an
  // opaque straight image read in place.
  bool premultiplied = false;
  uint32_t maskAlpha = 255;  // a constant opacity applied while compositing

  Prepared() = default;
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;
  // A buffer that grew for one huge image is not kept.
  ~Prepared() {
    if (own.capacity() > kKeepPixels) std::vector<uint32_t>().swap(own);
  }

 private:
  static constexpr size_t kKeepPixels = size_t(1) << 22;
  static std::vector<uint32_t>& buffer() {
    struct Buffer;
    return threadScratch<std::vector<uint32_t>, Buffer>();
  }
};

// An adjustment that only scales alpha by s in [0, 1] (the usual opacity
// matrix): pixman applies it as a constant mask, which gives the same
// pixels as adjusting the source first for opaque pixels, and the source
// is not copied. Translucent pixels may differ by one unit of alpha.
bool isOpacityOnly(const ImageAttributesObject::Adjust& a, uint32_t* alpha) {
  if ((a.remapEnabled && !a.remap.empty()) || a.keyEnabled || !a.matrixEnabled ||
      a.flags != Gdiplus::ColorMatrixFlagsDefault)
    return false;
  const Gdiplus::ColorMatrix& m = a.matrix;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(r == c && r == 3) && m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  const double s = m.m[3][3];
  if (!(s >= 0 && s <= 1)) return false;
  *alpha = uint32_t(s * 255.0 + 0.5);
  return true;
}

// Mirrored copies for the one-axis flips: the tile becomes the image and
// its mirror side by side (or stacked), repeated as a plain tile.
void addMirror(Prepared* p, bool horizontal) {
  const int w = p->width, h = p->height;
  std::vector<uint32_t> out;
  if (horizontal) {
    out.resize(size_t(w) * 2 * size_t(h));
    for (int y = 0; y < h; ++y) {
      const uint32_t* src = p->own.data() + size_t(y) * w;
      uint32_t* dst = out.data() + size_t(y) * 2 * w;
      std::copy(src, src + w, dst);
      std::reverse_copy(src, src + w, dst + w);
    }
    p->width = 2 * w;
  } else {
    out.resize(size_t(w) * 2 * size_t(h));
    std::copy(p->own.begin(), p->own.end(), out.begin());
    for (int y = 0; y < h; ++y)
      std::copy(p->own.begin() + size_t(h - 1 - y) * w, p->own.begin() + size_t(h - y) * w,
                out.begin() + size_t(h + y) * w);
    p->height = 2 * h;
  }
  p->own.swap(out);
}

// A one-pixel frame of the border colour: past it, padding repeats the
// border, and filtering at the image's edge blends into it.
void addBorder(Prepared* p, uint32_t borderArgb) {
  const int w = p->width + 2, h = p->height + 2;
  std::vector<uint32_t> out(size_t(w) * size_t(h), premultiply(borderArgb));
  for (int y = 0; y < p->height; ++y)
    std::copy(p->own.begin() + size_t(y) * p->width, p->own.begin() + size_t(y + 1) * p->width,
              out.begin() + size_t(y + 1) * w + 1);
  p->own.swap(out);
  p->width = w;
  p->height = h;
  p->originX -= 1;
  p->originY -= 1;
}

// The part of the image the draw reads: the source rectangle's pixels inside
// the image (the whole image when a tiling wrap mode reads a rectangle
// lying wholly outside it).
Box sourceCover(const Gdiplus::RectF& s, int w, int h, bool wrap) {
  double ax = std::min(double(s.X), double(s.X) + s.Width), bx = std::max(double(s.X), double(s.X) + s.Width);
  double ay = std::min(double(s.Y), double(s.Y) + s.Height), by = std::max(double(s.Y), double(s.Y) + s.Height);
  Box b{clampToInt(std::floor(ax), 0, w), clampToInt(std::floor(ay), 0, h), clampToInt(std::ceil(bx), 0, w),
        clampToInt(std::ceil(by), 0, h)};
  if (b.empty() && wrap) b = Box{0, 0, w, h};
  return b;
}

// Every pixel of the area has alpha 255: its straight words are already
// premultiplied.
bool areaIsOpaque(const PixelView& v, const Gdiplus::Rect& area) {
  for (int y = area.Y; y < area.Y + area.Height; ++y)
    if (!rowIsOpaque(v.row(y) + area.X, size_t(area.Width))) return false;
  return true;
}

Status prepare(const ImageSource& src, const Gdiplus::RectF& rect, Edge edge, Prepared* p) {
  if (!src.bitmap) {
    const PixelView& v = *src.prepared;
    p->bits = reinterpret_cast<const uint32_t*>(v.scan0);
    p->width = v.width;
    p->height = v.height;
    p->stride = v.stride;
    p->opaque = src.preparedOpaque;
    return Ok;
  }
  const BitmapObject& b = *src.bitmap;
  Box cover = sourceCover(rect, b.width(), b.height(), edge != Edge::Pad);
  if (cover.empty()) return Gdiplus::Aborted;  // nothing of the image is read: a signal, no failure
  Gdiplus::Rect area(cover.x0, cover.y0, cover.width(), cover.height());
  const ImageAttributesObject* a = src.attributes;
  bool adjusted = a && a->effective(Gdiplus::ColorAdjustTypeBitmap).isSet();
  if (adjusted && edge != Edge::Border && isOpacityOnly(a->effective(Gdiplus::ColorAdjustTypeBitmap), &p->maskAlpha)) {
    adjusted = false;
    a = nullptr;
  }
  if (!adjusted && b.view.stride > 0 && (edge == Edge::Pad || edge == Edge::Tile || edge == Edge::Reflect) &&
      (b.format == PixelFormat32bppPARGB || b.format == PixelFormat32bppRGB ||
       (b.format == PixelFormat32bppARGB && areaIsOpaque(b.view, area)))) {
    // Already premultiplied (or opaque, alpha ignored or all 255): read in
    // place. The alpha scan reads the pixels once and writes nothing, far
    // less than a converted copy; the pixels are looked at on every draw,
    // since callers may write the bitmap's memory between draws.
    p->bits = b.view.row(area.Y) + area.X;
    p->width = area.Width;
    p->height = area.Height;
    p->stride = b.view.stride;
    p->originX = area.X;
    p->originY = area.Y;
    p->opaque = b.format != PixelFormat32bppPARGB;  // RGB, or ARGB found opaque
    p->premultiplied = b.format == PixelFormat32bppARGB;
    return Ok;
  }
  // Opaque prepared pixels are drawn as such: over them is a copy.
  p->opaque = cachedPreparedPixels(b, a, area, &p->own);
  p->width = area.Width;
  p->height = area.Height;
  p->originX = area.X;
  p->originY = area.Y;
  if (edge == Edge::TileFlipX || edge == Edge::TileFlipY) addMirror(p, edge == Edge::TileFlipX);
  if (edge == Edge::Border) {
    addBorder(p, a->borderColor);
    p->opaque = false;
  }
  p->bits = p->own.data();
  p->stride = p->width * 4;
  p->premultiplied = true;
  return Ok;
}

// Source over of premultiplied pixels moved by whole pixels onto a
// premultiplied target, row by row through the raster module's loops: the
// same words pixman's over gives (its byte products round alike, and with
// channels never above alpha no sum passes 255). False when the draw is
// not such a draw or the clip is more than one rectangle; nothing is then
// drawn.
// box inside a clip of at most one rectangle; false for a clip of more.
bool insideSimpleClip(const DeviceRegion& clip, const Box& box, Box* out) {
  *out = box;
  if (clip.isInfinite()) return true;
  const pixman_region32_t* r = clip.pixman();
  if (pixman_region32_n_rects(const_cast<pixman_region32_t*>(r)) > 1) return false;
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(r));
  *out = Box{std::max(box.x0, e->x1), std::max(box.y0, e->y1), std::min(box.x1, e->x2), std::min(box.y1, e->y2)};
  return true;
}

bool overWholePixels(const Prepared& p, const PixelView& target, const DeviceRegion& clip, const Box& box, int srcX,
                     int srcY) {
  if (!p.premultiplied || srcX < 0 || srcY < 0 || srcX + box.width() > p.width || srcY + box.height() > p.height)
    return false;
  Box b;
  if (!insideSimpleClip(clip, box, &b)) return false;
  if (b.empty()) return true;
  const raster::OverLoops& loops = raster::bestOverLoops();
  const int n = b.width();
  for (int y = b.y0; y < b.y1; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(p.bits) +
                                                            ptrdiff_t(srcY + y - box.y0) * p.stride) +
                          (srcX + b.x0 - box.x0);
    uint32_t* dst = target.row(y) + b.x0;
    if (p.opaque && p.maskAlpha == 255)
      std::copy(src, src + n, dst);
    else
      loops.sourceUniform(dst, n, src, p.maskAlpha);
  }
  return true;
}

pixman_repeat_t repeatOf(Edge e) {
  switch (e) {
    case Edge::Tile:
    case Edge::TileFlipX:
    case Edge::TileFlipY:
      return PIXMAN_REPEAT_NORMAL;
    case Edge::Reflect:
      return PIXMAN_REPEAT_REFLECT;
    default:
      return PIXMAN_REPEAT_PAD;
  }
}

// The filter of the surface's interpolation mode; the high-quality modes
// also average when the image shrinks. scaleX/Y are source pixels per
// device pixel.
Status setFilter(pixman_image_t* img, Gdiplus::InterpolationMode mode, double scaleX, double scaleY) {
  using namespace Gdiplus;
  const bool shrinking = scaleX > 1.0 || scaleY > 1.0;
  pixman_kernel_t reconstruct;
  switch (mode) {
    case InterpolationModeNearestNeighbor:
      pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
      return Ok;
    case InterpolationModeHighQualityBilinear:
      if (!shrinking) {
        pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        return Ok;
      }
      reconstruct = PIXMAN_KERNEL_LINEAR;
      break;
    case InterpolationModeBicubic:
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBicubic:
      reconstruct = PIXMAN_KERNEL_CUBIC;
      break;
    default:  // Default, LowQuality, Bilinear
      pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      return Ok;
  }
  const bool average = shrinking && mode != InterpolationModeBicubic;
  const pixman_kernel_t sample = average ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE;
  // Very strong shrinks are averaged over at most 16 source pixels a tap.
  auto scale = [&](double s) { return pixman_double_to_fixed(average ? std::min(std::max(s, 1.0), 16.0) : 1.0); };
  int n = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(&n, scale(scaleX), scale(scaleY), reconstruct,
                                                                      reconstruct, sample, sample, 4, 4);
  if (!params) return qv::fail(Gdiplus::OutOfMemory);
  pixman_bool_t ok = pixman_image_set_filter(img, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  free(params);
  return ok ? Ok : qv::fail(Gdiplus::OutOfMemory);
}

// Sutherland-Hodgman clip of a convex polygon to a box, so that the mask's
// fixed-point coordinates stay small.
std::vector<PointD> clipToBox(std::vector<PointD> poly, double x0, double y0, double x1, double y1) {
  auto pass = [&](auto inside, auto cross) {
    std::vector<PointD> out;
    for (size_t i = 0; i < poly.size(); ++i) {
      const PointD& a = poly[i];
      const PointD& b = poly[(i + 1) % poly.size()];
      bool ia = inside(a), ib = inside(b);
      if (ia) out.push_back(a);
      if (ia != ib) out.push_back(cross(a, b));
    }
    poly.swap(out);
  };
  auto atX = [](double x) {
    return [x](const PointD& a, const PointD& b) { return PointD{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto atY = [](double y) {
    return [y](const PointD& a, const PointD& b) { return PointD{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  pass([&](const PointD& p) { return p.x >= x0; }, atX(x0));
  pass([&](const PointD& p) { return p.x <= x1; }, atX(x1));
  pass([&](const PointD& p) { return p.y >= y0; }, atY(y0));
  pass([&](const PointD& p) { return p.y <= y1; }, atY(y1));
  return poly;
}

// An A8 coverage mask of the polygon over the box (exact area coverage).
pixman_image_t* polygonMask(const std::vector<PointD>& poly, const Box& box) {
  std::vector<pixman_triangle_t> tris;
  auto fx = [&](const PointD& p) {
    return pixman_point_fixed_t{pixman_double_to_fixed(p.x - box.x0), pixman_double_to_fixed(p.y - box.y0)};
  };
  for (size_t i = 1; i + 1 < poly.size(); ++i) tris.push_back({fx(poly[0]), fx(poly[i]), fx(poly[i + 1])});
  pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, box.width(), box.height(), nullptr, 0);
  if (mask && !tris.empty()) pixman_add_triangles(mask, 0, 0, int(tris.size()), tris.data());
  return mask;
}

}  // namespace

Status RasterDevice::onDrawImage(const ImageSource& src, const ImagePlacement& at, const DrawContext& ctx) {
  try {
    const Edge edge = src.bitmap ? edgeOf(src.attributes) : Edge::Pad;
    Prepared prep;
    Status s = prepare(src, at.source, edge, &prep);
    if (s == Gdiplus::Aborted) return Ok;
    if (s != Ok) return s;
    const bool copy = ctx.settings.compositingMode == Gdiplus::CompositingModeSourceCopy;
    // Fully transparent over the target changes nothing.
    if (prep.maskAlpha == 0 && !copy) return Ok;

    // Source pixels to device: the rectangle's corners land on the three
    // points, under the surface's transforms.
    PointD d[3];
    for (int k = 0; k < 3; ++k) ctx.worldToDevice.apply(at.corners[k].X, at.corners[k].Y, &d[k].x, &d[k].y);
    const Gdiplus::RectF& r = at.source;
    Matrix2D toDevice;
    toDevice.m11 = (d[1].x - d[0].x) / r.Width;
    toDevice.m12 = (d[1].y - d[0].y) / r.Width;
    toDevice.m21 = (d[2].x - d[0].x) / r.Height;
    toDevice.m22 = (d[2].y - d[0].y) / r.Height;
    toDevice.dx = d[0].x - r.X * toDevice.m11 - r.Y * toDevice.m21;
    toDevice.dy = d[0].y - r.X * toDevice.m12 - r.Y * toDevice.m22;
    // From the prepared pixels' own coordinates.
    const Matrix2D fromPrepared = Matrix2D::translation(prep.originX, prep.originY).then(toDevice);
    Matrix2D toPrepared;
    if (!fromPrepared.invert(&toPrepared)) return Ok;

    // What is painted: the whole destination under a wrap mode, else only
    // where the source rectangle lies inside the image.
    double sx0 = std::min(double(r.X), double(r.X) + r.Width), sx1 = std::max(double(r.X), double(r.X) + r.Width);
    double sy0 = std::min(double(r.Y), double(r.Y) + r.Height), sy1 = std::max(double(r.Y), double(r.Y) + r.Height);
    if (edge == Edge::Pad) {
      const double w = src.bitmap ? src.bitmap->width() : prep.width;
      const double h = src.bitmap ? src.bitmap->height() : prep.height;
      sx0 = std::max(sx0, 0.0), sy0 = std::max(sy0, 0.0), sx1 = std::min(sx1, w), sy1 = std::min(sy1, h);
      if (sx0 >= sx1 || sy0 >= sy1) return Ok;
    }
    PointD quad[4];
    toDevice.apply(sx0, sy0, &quad[0].x, &quad[0].y);
    toDevice.apply(sx1, sy0, &quad[1].x, &quad[1].y);
    toDevice.apply(sx1, sy1, &quad[2].x, &quad[2].y);
    toDevice.apply(sx0, sy1, &quad[3].x, &quad[3].y);
    double minX = quad[0].x, maxX = minX, minY = quad[0].y, maxY = minY;
    for (const PointD& q : quad) {
      minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    const bool axisAligned = toDevice.m12 == 0 && toDevice.m21 == 0;
    Box box;
    if (axisAligned) {
      // Pixels whose centres lie inside.
      box = Box{
          clampToInt(std::ceil(minX - 0.5), 0, target_.width), clampToInt(std::ceil(minY - 0.5), 0, target_.height),
          clampToInt(std::ceil(maxX - 0.5), 0, target_.width), clampToInt(std::ceil(maxY - 0.5), 0, target_.height)};
    } else {
      box = Box{clampToInt(std::floor(minX), 0, target_.width), clampToInt(std::floor(minY), 0, target_.height),
                clampToInt(std::ceil(maxX), 0, target_.width), clampToInt(std::ceil(maxY), 0, target_.height)};
    }
    if (box.empty()) return Ok;

    const double tx = fromPrepared.dx, ty = fromPrepared.dy;
    const bool wholePixels = fromPrepared.isTranslation() && tx == std::floor(tx) && ty == std::floor(ty) &&
                             std::fabs(tx) < 1e9 && std::fabs(ty) < 1e9;
    if (wholePixels && edge == Edge::Pad && !copy && format_ == PixelFormat32bppPARGB &&
        overWholePixels(prep, target_, ctx.settings.clip, box, int(box.x0 - tx), int(box.y0 - ty)))
      return Ok;

    // The clip, in the coordinates of the window composited into.
    RegionRef clip;
    if (!ctx.settings.clip.clippedTo(target_.width, target_.height, &clip.r)) return qv::fail(Gdiplus::OutOfMemory);
    if (!pixman_region32_intersect_rect(&clip.r, &clip.r, box.x0, box.y0, unsigned(box.width()),
                                        unsigned(box.height())))
      return qv::fail(Gdiplus::OutOfMemory);
    if (!pixman_region32_not_empty(&clip.r)) return Ok;
    pixman_region32_translate(&clip.r, -box.x0, -box.y0);

    // The source image, its sampling and its edges.
    ImageRef source(pixman_image_create_bits(prep.opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, prep.width, prep.height,
                                             const_cast<uint32_t*>(prep.bits), prep.stride));
    if (!source.p) return qv::fail(Gdiplus::OutOfMemory);
    pixman_image_set_repeat(source.p, repeatOf(edge));
    int srcX = box.x0, srcY = box.y0;
    if (wholePixels) {
      // Whole-pixel moves copy pixels, whatever the filter.
      srcX = int(box.x0 - tx);
      srcY = int(box.y0 - ty);
    } else {
      if (prep.width > kFixedLimit || prep.height > kFixedLimit) return qv::fail(Gdiplus::ValueOverflow);
      pixman_f_transform ft;
      pixman_f_transform_init_identity(&ft);
      // pixman maps column vectors: source = T * device.
      ft.m[0][0] = toPrepared.m11, ft.m[0][1] = toPrepared.m21, ft.m[0][2] = toPrepared.dx;
      ft.m[1][0] = toPrepared.m12, ft.m[1][1] = toPrepared.m22, ft.m[1][2] = toPrepared.dy;
      pixman_transform t;
      if (!pixman_transform_from_pixman_f_transform(&t, &ft) || !pixman_image_set_transform(source.p, &t))
        return qv::fail(Gdiplus::ValueOverflow);
      Box inside;
      if (axisAligned && ctx.settings.interpolationMode == Gdiplus::InterpolationModeNearestNeighbor &&
          edge == Edge::Pad && !copy && format_ == PixelFormat32bppPARGB && prep.premultiplied &&
          insideSimpleClip(ctx.settings.clip, box, &inside)) {
        if (inside.empty()) return Ok;
        const NearestDraw nd{prep.bits, prep.width, prep.height, prep.stride, prep.opaque, prep.maskAlpha, &t};
        if (!drawNearest(nd, target_.row(0), target_.stride, inside.x0, inside.y0, inside.x1, inside.y1))
          return qv::fail(Gdiplus::OutOfMemory);
        return Ok;
      }
      s = setFilter(source.p, ctx.settings.interpolationMode, std::hypot(toPrepared.m11, toPrepared.m12),
                    std::hypot(toPrepared.m21, toPrepared.m22));
      if (s != Ok) return s;
    }

    // The window of the target: the target's own memory, or for straight
    // alpha a premultiplied copy that is divided back afterwards.
    std::vector<uint32_t> scratch;
    uint32_t* windowBits;
    int windowStride;
    if (format_ == PixelFormat32bppARGB) {
      scratch.resize(size_t(box.width()) * size_t(box.height()));
      for (int y = 0; y < box.height(); ++y) {
        const uint32_t* row = target_.row(box.y0 + y) + box.x0;
        for (int x = 0; x < box.width(); ++x) scratch[size_t(y) * box.width() + x] = premultiply(row[x]);
      }
      windowBits = scratch.data();
      windowStride = box.width() * 4;
    } else {
      windowBits = target_.row(box.y0) + box.x0;
      windowStride = target_.stride;
    }
    ImageRef window(pixman_image_create_bits(format_ == PixelFormat32bppRGB ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8,
                                             box.width(), box.height(), windowBits, windowStride));
    if (!window.p || !pixman_image_set_clip_region32(window.p, &clip.r)) return qv::fail(Gdiplus::OutOfMemory);

    ImageRef opacity;
    if (prep.maskAlpha != 255) {
      const uint16_t a16 = uint16_t(prep.maskAlpha * 257);
      pixman_color_t c = {a16, a16, a16, a16};
      opacity.p = pixman_image_create_solid_fill(&c);
      if (!opacity.p) return qv::fail(Gdiplus::OutOfMemory);
    }
    if (axisAligned) {
      pixman_image_composite32(copy ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, source.p, opacity.p, window.p, srcX, srcY, 0, 0,
                               0, 0, box.width(), box.height());
    } else {
      std::vector<PointD> poly =
          clipToBox(std::vector<PointD>(quad, quad + 4), box.x0 - 1.0, box.y0 - 1.0, box.x1 + 1.0, box.y1 + 1.0);
      ImageRef mask(polygonMask(poly, box));
      if (!mask.p) return qv::fail(Gdiplus::OutOfMemory);
      if (copy) {
        // Source copy inside the shape, blended by coverage at its edges:
        // take the covered share out, then add the covered source.
        pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, mask.p, nullptr, window.p, 0, 0, 0, 0, 0, 0, box.width(),
                                 box.height());
        if (opacity.p)
          pixman_image_composite32(PIXMAN_OP_IN, opacity.p, nullptr, mask.p, 0, 0, 0, 0, 0, 0, box.width(),
                                   box.height());
        pixman_image_composite32(PIXMAN_OP_ADD, source.p, mask.p, window.p, srcX, srcY, 0, 0, 0, 0, box.width(),
                                 box.height());
      } else {
        if (opacity.p)
          pixman_image_composite32(PIXMAN_OP_IN, opacity.p, nullptr, mask.p, 0, 0, 0, 0, 0, 0, box.width(),
                                   box.height());
        pixman_image_composite32(PIXMAN_OP_OVER, source.p, mask.p, window.p, srcX, srcY, 0, 0, 0, 0, box.width(),
                                 box.height());
      }
    }

    if (format_ == PixelFormat32bppARGB) {
      for (int y = 0; y < box.height(); ++y) {
        uint32_t* row = target_.row(box.y0 + y) + box.x0;
        for (int x = 0; x < box.width(); ++x) {
          uint32_t v = scratch[size_t(y) * box.width() + x];
          if (v != premultiply(row[x])) row[x] = unpremultiply(v);
        }
      }
    } else if (format_ == PixelFormat32bppRGB) {
      // Opaque targets store alpha 255 (what a source copy showed over
      // black) in the pixels that could have been written.
      int n = 0;
      const pixman_box32_t* rects = pixman_region32_rectangles(&clip.r, &n);
      for (int i = 0; i < n; ++i)
        for (int y = rects[i].y1; y < rects[i].y2; ++y) {
          uint32_t* row = target_.row(box.y0 + y) + box.x0;
          for (int x = rects[i].x1; x < rects[i].x2; ++x) row[x] |= 0xFF000000u;
        }
    }
    return Ok;
  } catch (const std::bad_alloc&) {
    return qv::fail(Gdiplus::OutOfMemory);
  }
}

}  // namespace qv
