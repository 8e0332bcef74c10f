// EMF+ objects into platform objects: brushes, pens, paths, regions,
// images, fonts, string formats and image attributes, each checked against
// the bytes of its record.
#include <cmath>
#include <cstring>

#include "gdiplus/core/failure.h"
#include "gdiplus/geometry/path_builder.h"
#include "gdiplus/geometry/path_object.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/metafile/image_decode.h"
#include "gdiplus/metafile/player_impl.h"
#include "gdiplus/metafile/player_plus.h"
#include "gdiplus/paint/brush_object.h"
#include "gdiplus/paint/hatch_brush.h"
#include "gdiplus/paint/pen_object.h"
#include "gdiplus/paint/texture_brush.h"
#include "gdiplus/text/family.h"
#include "gdiplus/text/text_objects.h"

namespace qv::play {

using emf::Cursor;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// At most 16,777,216 points. At eight bytes a point the size product below stays within
// 134,217,728, and a count fits the signed counts the drawing calls take.
constexpr uint32_t kMaxPathPoints = 1u << 24;
// Limits the recursion of regionNode: the root is depth 0, so depth 64 is still read and depth 65
// is refused before deep nesting can exhaust the stack.
constexpr int kMaxRegionDepth = 64;

// The upper 20 bits must be the EMF+ signature. The low 12 bits, the graphics version, are
// ignored, so 0xDBC01001 and 0xDBC01002 both pass.
bool versionOk(uint32_t v) { return (v >> 12) == 0xDBC01; }

// Lets an OwnedHandle take over a pointer that a flat GDI+ call has returned.
Handle adopt(void* h) { return reinterpret_cast<Handle>(h); }

// A relative coordinate: 7 bits in one byte, or 15 bits in two (high byte
// first) when the first byte's top bit is set.
int32_t relative(Cursor& c) {
  // One byte: 0x05 is 5, 0x40 is -64 and 0x7F is -1. Two bytes: 0x81 0x00 is 256, and 0xFF 0xFF
  // gives 0x7FFF, which bit 14 turns into -1.
  uint8_t a = c.u8();
  if (!(a & 0x80)) return (a & 0x40) ? int32_t(a) - 0x80 : int32_t(a);
  uint8_t b = c.u8();
  int32_t v = int32_t((a & 0x7F) << 8 | b);
  return (v & 0x4000) ? v - 0x8000 : v;
}

// Averages the four channels one at a time, alpha included, so no carry runs from one into the
// next; halves round down. 0xFF000000 with 0xFFFFFFFF gives 0xFF7F7F7F.
Gdiplus::ARGB meanColor(Gdiplus::ARGB a, Gdiplus::ARGB b) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= ((((a >> s) & 0xFF) + ((b >> s) & 0xFF)) / 2) << s;
  return out;
}

}  // namespace

// Applies a line style to a finished pen. Styles 1 to 4 are passed on as platform dash styles and
// 5 takes the dash array; another value, or 5 with no dashes, leaves the pattern as the pen had
// it.
Status dashPen(GpPen* pen, int32_t lineStyle, const std::vector<float>& dashes, float offset) {
  Status s = Ok;
  if (lineStyle == 5 && !dashes.empty())
    s = GdipSetPenDashArray(pen, dashes.data(), INT(dashes.size()));
  else if (lineStyle >= 1 && lineStyle <= 4)
    s = GdipSetPenDashStyle(pen, Gdiplus::DashStyle(lineStyle));
  // An offset has no meaning on a solid line, and a non-finite one is dropped without failing the
  // pen.
  if (s == Ok && lineStyle != 0 && std::isfinite(offset)) s = GdipSetPenDashOffset(pen, offset);
  return s;
}

// Reads points in one of three encodings: relative steps, 16-bit integers or floats. The relative
// flag wins when both are set. On false, out may hold part of the points and must be discarded.
bool readPlusPoints(Cursor& c, uint32_t count, uint16_t flags, std::vector<Gdiplus::PointF>* out) {
  out->clear();
  bool rel = (flags & 0x0800) != 0, compressed = (flags & 0x4000) != 0;
  // The smallest size a point can have: a relative one may be two single bytes. Testing this
  // before reserve keeps a false count from claiming memory that the record does not back.
  size_t least = rel ? 2 : compressed ? 4 : 8;
  if (count > kMaxPathPoints || size_t(count) * least > c.left()) return false;
  out->reserve(count);
  // Relative steps add up from (0, 0): the bytes 05 05 7F 01 give (5, 5) and then (4, 6).
  float x = 0, y = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (rel) {
      x += float(relative(c));
      y += float(relative(c));
    } else if (compressed) {
      x = c.i16();
      y = c.i16();
    } else {
      x = c.f32();
      y = c.f32();
    }
    out->push_back(Gdiplus::PointF(x, y));
  }
  // Still needed after the size check, because relative coordinates may take two bytes and run
  // past the end.
  return c.ok();
}

bool readPlusRect(Cursor& c, bool compressed, Gdiplus::RectF* r) {
  if (compressed) {
    r->X = c.i16();
    r->Y = c.i16();
    r->Width = c.i16();
    r->Height = c.i16();
  } else {
    r->X = c.f32();
    r->Y = c.f32();
    r->Width = c.f32();
    r->Height = c.f32();
  }
  return c.ok();
}

// The cursor is taken by value, so the caller's position does not move. The types are first
// unpacked to one byte per point and then normalised in two passes: one settles single types, the
// other whole Bézier runs.
bool parsePlusPath(Cursor c, PathData* out) {
  uint32_t version = c.u32(), count = c.u32(), flags = c.u32();
  if (!c.ok() || !versionOk(version) || count == 0) return false;
  std::vector<Gdiplus::PointF> pts;
  if (!readPlusPoints(c, count, uint16_t(flags), &pts)) return false;
  std::vector<uint8_t> types;
  types.reserve(count);
  if (flags & 0x1000) {
    // Run-length types: a count byte (0x40 set, 0x80 for Béziers) and a type.
    while (types.size() < count) {
      uint8_t run = c.u8(), type = c.u8();
      if (!c.ok()) return false;
      // The run is cut to the points still wanted: with 10 points, 8 types read and a run of 5, 2
      // are taken. The Bézier bit replaces the low four type bits with 3 and keeps the flags above
      // them.
      size_t n = std::min<size_t>(run & 0x3F, count - types.size());
      types.insert(types.end(), n, (run & 0x80) ? uint8_t(3 | (type & 0xF0)) : type);
      // An empty run adds nothing, so refusing it ends the loop at once instead of spinning
      // through the bytes that remain.
      if (n == 0) return false;
    }
  } else {
    const uint8_t* t = c.take(count);
    if (!t) return false;
    types.assign(t, t + count);
  }
  // Platform types: start, line or Bézier, and the close flag. A figure's
  // Béziers come in threes; a broken run is drawn as lines.
  out->reset();
  out->points = std::move(pts);
  out->types.resize(count);
  size_t run = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t kind = types[i] & 0x07;
    // The first point and a point after a closed one must start a figure, whatever type the record
    // gives them.
    if (i == 0 || (out->types[i - 1] & 0x80)) kind = 0;
    if (kind != 0 && kind != 1 && kind != 3) kind = 1;
    run = kind == 3 ? run + 1 : 0;
    // Of the flags just the close bit survives; marker and dash bits are dropped.
    out->types[i] = uint8_t(kind | (types[i] & 0x80));
  }
  // Any figure whose Bézier points do not come in threes: those points are lines.
  for (uint32_t i = 0; i < count;) {
    if ((out->types[i] & 7) != 3) {
      ++i;
      continue;
    }
    // A run ends at another type, or after a point with the close flag. Types 0 3 3 3 stay as they
    // are; in 0 3 3 the run is two long, so both become lines, and a close flag on them is kept.
    uint32_t j = i;
    while (j < count && (out->types[j] & 7) == 3 && (j == i || !(out->types[j - 1] & 0x80))) ++j;
    if ((j - i) % 3 != 0)
      for (uint32_t k = i; k < j; ++k) out->types[k] = uint8_t(1 | (out->types[k] & 0x80));
    i = j;
  }
  // After a closed last figure the next segment added must open its own. The types are not empty
  // here, since a count of 0 was refused.
  out->startNewFigure = (out->types.back() & 0x80) != 0;
  return true;
}

namespace {

// A bitmap object from decoded pixels.
Status publishBitmap(const emf::DecodedImage& img, OwnedHandle* out) {
  GpBitmap* b = nullptr;
  // The channels are copied as they are, so the format has to say whether alpha is already
  // multiplied in.
  Gdiplus::PixelFormat f = img.premultiplied ? PixelFormat32bppPARGB : PixelFormat32bppARGB;
  Status s = GdipCreateBitmapFromScan0(img.width, img.height, 0, f, nullptr, &b);
  if (s != Ok) return s;
  *out = OwnedHandle(adopt(b));
  BitmapObject* bo = lookup<BitmapObject>(b);
  // Copied row by row, because the source rows are packed while the bitmap's view places its own.
  // The slot thus owns its pixels, and the cached image stays unchanged.
  for (int32_t y = 0; y < img.height; ++y)
    std::memcpy(bo->view.row(y), img.pixels.data() + size_t(y) * size_t(img.width), size_t(img.width) * 4);
  return Ok;
}

// An image object: a bitmap, or a picture of its own.
Status parseImage(Cursor c, PlusSlot* slot, int depth, const MetafileData* file) {
  uint32_t version = c.u32(), type = c.u32();
  if (!c.ok() || !versionOk(version)) return qv::fail(InvalidParameter);
  if (type == 1) {
    // Decoded once per file: the bitmap's bytes in the file are its key.
    const uint8_t* at = c.base() + c.pos();
    std::shared_ptr<const emf::DecodedImage> img = file ? file->cachedImage(at) : nullptr;
    if (!img) {
      auto fresh = std::make_shared<emf::DecodedImage>();
      Status s = emf::decodePlusBitmap(c, fresh.get());
      if (s != Ok) return s;
      img = fresh;
      // Kept after a successful decode, so a bitmap that failed is tried again when it is next
      // met.
      if (file) file->keepImage(at, img);
    }
    slot->imageWidth = img->width;
    slot->imageHeight = img->height;
    return publishBitmap(*img, &slot->handle);
  }
  if (type == 2) {
    uint32_t kind = c.u32(), size = c.u32();
    if (!c.ok() || size > c.left()) return qv::fail(InvalidParameter);
    if (kind < 3 || kind > 5) return qv::fail(Gdiplus::NotImplemented);  // WMF pictures
    // Refused before loading, so pictures within pictures end at kMaxDepth. parseBrush passes
    // kMaxDepth itself, which limits texture brushes to bitmaps.
    if (depth >= kMaxDepth) return qv::fail(Gdiplus::NotImplemented);
    const uint8_t* p = c.take(size);
    std::shared_ptr<const MetafileData> d;
    // The loader gets a copy of the bytes, so the inner picture does not depend on this record's
    // buffer.
    Status s = loadMetafile(std::vector<uint8_t>(p, p + size), &d);
    if (s != Ok) return s;
    // The size comes from the picture's frame. slot->handle stays empty, and drawPicture tells the
    // two kinds of image apart by the metafile pointer.
    slot->imageWidth = d->frame.Width;
    slot->imageHeight = d->frame.Height;
    slot->metafile = std::move(d);
    return Ok;
  }
  return qv::fail(InvalidParameter);
}

// A brush object; *color receives the colour a pen of it draws with.
Status parseBrush(Cursor& c, OwnedHandle* out, Gdiplus::ARGB* color, const MetafileData* file) {
  // The cursor comes by reference because a pen record ends with its brush: reading starts
  // wherever the optional pen fields stopped.
  uint32_t version = c.u32(), type = c.u32();
  if (!c.ok() || !versionOk(version)) return qv::fail(InvalidParameter);
  switch (type) {
    case 0: {
      *color = c.u32();
      if (!c.ok()) return qv::fail(InvalidParameter);
      *out = OwnedHandle(handles::add(std::make_unique<SolidBrushObject>(*color)));
      return *out ? Ok : qv::fail(Gdiplus::OutOfMemory);
    }
    case 1: {
      uint32_t style = c.u32();
      Gdiplus::ARGB fore = c.u32(), back = c.u32();
      // Tested before the cast, so the style is one of the 53 platform hatch styles.
      if (!c.ok() || style > 52) return qv::fail(InvalidParameter);
      *color = fore;
      *out = OwnedHandle(handles::add(std::make_unique<HatchBrushObject>(Gdiplus::HatchStyle(style), fore, back)));
      return *out ? Ok : qv::fail(Gdiplus::OutOfMemory);
    }
    case 2: {
      uint32_t flags = c.u32();
      int32_t wrap = c.i32();
      Matrix2D t;
      if (flags & 0x02) {
        t = {c.f32(), c.f32(), c.f32(), c.f32(), c.f32(), c.f32()};
        if (!t.isFinite() || !t.isInvertible()) return qv::fail(InvalidParameter);
      }
      if (!c.ok() || !isWrapMode(wrap)) return qv::fail(InvalidParameter);
      PlusSlot image;
      Status s = parseImage(c.sub(c.left()), &image, kMaxDepth, file);
      if (s != Ok) return s;
      GpTexture* tex = nullptr;
      s = GdipCreateTexture(image.handle.as<GpImage>(), Gdiplus::WrapMode(wrap), &tex);
      if (s != Ok) return s;
      *out = OwnedHandle(adopt(tex));
      lookup<TextureBrushObject>(tex)->transform = t;
      *color = 0xFF808080;
      return Ok;
    }
    case 3:
    case 4: {
      // Gradients are drawn in the mean of their end colours.
      Gdiplus::ARGB a = 0, b = 0;
      if (type == 4) {
        c.u32();     // flags
        c.i32();     // wrap
        c.skip(16);  // rectangle
        a = c.u32();
        b = c.u32();
      } else {
        // A path gradient averages its centre colour with the first surround colour; with none
        // listed the centre colour stands for both ends.
        c.u32();
        c.i32();
        a = c.u32();  // centre colour
        c.skip(8);    // centre point
        uint32_t n = c.u32();
        b = n > 0 ? c.u32() : a;
      }
      if (!c.ok()) return qv::fail(InvalidParameter);
      *color = meanColor(a, b);
      *out = OwnedHandle(handles::add(std::make_unique<SolidBrushObject>(*color)));
      return *out ? Ok : qv::fail(Gdiplus::OutOfMemory);
    }
  }
  return qv::fail(InvalidParameter);
}

// A value outside the listed caps is drawn flat, which also keeps numbers that are no LineCap out
// of the cast.
Gdiplus::LineCap lineCap(int32_t v) {
  switch (v) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14:
      return Gdiplus::LineCap(v);
    default:
      return Gdiplus::LineCapFlat;
  }
}

// The record holds a flag word, then the optional fields whose bits are set, then the brush. The
// fields carry no tags, so each must be consumed in this order even when its value goes unused;
// otherwise the brush would be read from the wrong place.
Status parsePen(Cursor c, PlusSlot* slot, const MetafileData* file) {
  uint32_t version = c.u32();
  c.u32();  // type
  uint32_t flags = c.u32(), unit = c.u32();
  float width = c.f32();
  if (!c.ok() || !versionOk(version) || unit > 6 || !std::isfinite(width) || width < 0)
    return qv::fail(InvalidParameter);
  // Black for now: the colour is known once the brush behind the optional fields has been read.
  auto pen = std::make_unique<PenObject>(0xFF000000, width, Gdiplus::Unit(unit));
  if (flags & 0x0001) c.skip(24);  // the pen transform is not applied
  if (flags & 0x0002) pen->startCap = lineCap(c.i32());
  if (flags & 0x0004) pen->endCap = lineCap(c.i32());
  if (flags & 0x0008) {
    uint32_t j = c.u32();
    pen->lineJoin = j <= 3 ? Gdiplus::LineJoin(j) : Gdiplus::LineJoinMiter;
  }
  if (flags & 0x0010) {
    float m = c.f32();
    // Held between 1 and 1,000,000, so 0.5 becomes 1. An infinite or NaN limit becomes 10.
    pen->miterLimit = std::isfinite(m) ? std::fmax(1.0f, std::fmin(m, 1e6f)) : 10.0f;
  }
  int32_t lineStyle = 0;
  float dashOffset = 0;
  std::vector<float> dashes;
  if (flags & 0x0020) lineStyle = c.i32();
  if (flags & 0x0040) {
    int32_t cap = c.i32();
    pen->dashCap = cap == 2 || cap == 3 ? Gdiplus::DashCap(cap) : Gdiplus::DashCapFlat;
  }
  if (flags & 0x0080) dashOffset = c.f32();
  if (flags & 0x0100) {
    uint32_t n = c.u32();
    // Checked against the bytes left before the loop, so a false count cannot grow the array.
    if (n > c.left() / 4 || n > 1024) return qv::fail(InvalidParameter);
    for (uint32_t i = 0; i < n; ++i) dashes.push_back(c.f32());
  }
  if (flags & 0x0200) {
    int32_t a = c.i32();
    pen->alignment = a == 1 ? Gdiplus::PenAlignmentInset : Gdiplus::PenAlignmentCenter;
  }
  if (flags & 0x0400) {
    uint32_t n = c.u32();
    if (n > c.left() / 4) return qv::fail(InvalidParameter);
    c.skip(size_t(n) * 4);
  }
  for (uint32_t bit : {0x0800u, 0x1000u}) {
    if (flags & bit) {
      // The start cap comes first, then the end cap, each behind its own byte length.
      uint32_t n = c.u32();
      if (n > c.left()) return qv::fail(InvalidParameter);
      c.skip(n);  // custom caps are drawn flat
    }
  }
  if (!c.ok()) return qv::fail(InvalidParameter);
  OwnedHandle brush;
  Gdiplus::ARGB color = 0xFF000000;
  Status s = parseBrush(c, &brush, &color, file);
  if (s != Ok) return s;
  pen->color = color;
  // The recorded width and unit are kept beside the pen, because penOf overwrites the pen's own to
  // suit the transform in force at a draw.
  slot->penWidth = width;
  slot->penUnit = Gdiplus::Unit(unit);
  slot->handle = OwnedHandle(handles::add(std::move(pen)));
  if (!slot->handle) return qv::fail(Gdiplus::OutOfMemory);
  // Comes last, since the dash calls work on a pen handle. A failure here fails the record, and
  // definePlusObject then drops the slot.
  return dashPen(slot->handle.as<GpPen>(), lineStyle, dashes, dashOffset);
}

// One region node and its subtrees as a platform region.
Status regionNode(Cursor& c, int depth, OwnedHandle* out, PlusSlot* slot) {
  // Nodes lie in the record parent first, then the whole left subtree, then the right one. Leaves
  // add their boxes to slot->shapeBounds whatever operation joins them, so the box can be larger
  // than the region.
  if (depth > kMaxRegionDepth) return qv::fail(InvalidParameter);
  uint32_t type = c.u32();
  if (!c.ok()) return qv::fail(InvalidParameter);
  GpRegion* r = nullptr;
  Status s = Ok;
  switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
      OwnedHandle left, right;
      // The right subtree starts where the left one stopped, so it cannot be found after a failure
      // on the left.
      s = regionNode(c, depth + 1, &left, slot);
      if (s == Ok) s = regionNode(c, depth + 1, &right, slot);
      if (type == 5) slot->shapeUnbounded = true;  // a complement reaches past its parts
      if (s != Ok) return s;
      static const Gdiplus::CombineMode modes[] = {Gdiplus::CombineModeIntersect, Gdiplus::CombineModeUnion,
                                                   Gdiplus::CombineModeXor, Gdiplus::CombineModeExclude,
                                                   Gdiplus::CombineModeComplement};
      // Combines into left, which then becomes the result. The mode table follows the node types:
      // type 1 intersects, type 4 excludes.
      s = GdipCombineRegionRegion(left.as<GpRegion>(), right.as<GpRegion>(), modes[type - 1]);
      if (s == Ok) *out = std::move(left);
      return s;
    }
    case 0x10000000: {
      Gdiplus::RectF rect(c.f32(), c.f32(), c.f32(), c.f32());
      if (!c.ok()) return qv::fail(InvalidParameter);
      slot->shapeBounds = unite(slot->shapeBounds, rect);
      s = GdipCreateRegionRect(&rect, &r);
      break;
    }
    case 0x10000001: {
      uint32_t n = c.u32();
      if (!c.ok() || n > c.left()) return qv::fail(InvalidParameter);
      auto path = std::make_unique<PathObject>();
      if (!parsePlusPath(c.sub(n), &path->data)) return qv::fail(InvalidParameter);
      slot->shapeBounds = unite(slot->shapeBounds, path::bounds(path->data));
      OwnedHandle ph(handles::add(std::move(path)));
      if (!ph) return qv::fail(Gdiplus::OutOfMemory);
      s = GdipCreateRegionPath(ph.as<GpPath>(), &r);
      break;
    }
    case 0x10000002:
      // A new platform region is infinite, so this node has to be emptied, while the infinite node
      // below needs no more than creation.
      s = GdipCreateRegion(&r);
      if (s == Ok) s = GdipSetEmpty(r);
      break;
    case 0x10000003:
      slot->shapeUnbounded = true;
      s = GdipCreateRegion(&r);
      break;
    default:
      return qv::fail(InvalidParameter);
  }
  // Adopted even if a later call failed, so that a region already created has an owner to release
  // it.
  if (r) *out = OwnedHandle(adopt(r));
  return s;
}

Status parseFont(Cursor c, PlusSlot* slot) {
  uint32_t version = c.u32();
  float em = c.f32();
  uint32_t unit = c.u32();
  int32_t style = c.i32();
  c.u32();
  uint32_t length = c.u32();
  if (!c.ok() || !versionOk(version) || !std::isfinite(em) || em <= 0 || em > 1e6f || unit > 6 || length > c.left() / 2)
    return qv::fail(InvalidParameter);
  std::u16string name;
  for (uint32_t i = 0; i < length; ++i) name.push_back(char16_t(c.u16()));
  const text::FamilyData* family = text::findFamily(name);
  // A family name that is not found falls back to sans serif, so the text still appears.
  if (!family) family = text::genericFamily(text::Generic::SansSerif);
  if (!family) return qv::fail(Gdiplus::FontFamilyNotFound);
  // Size and unit are stored as recorded while the font object is made in world units; the
  // kDrawString record works out the object's size anew.
  slot->fontEm = em;
  slot->fontUnit = Gdiplus::Unit(unit);
  slot->handle = OwnedHandle(handles::add(std::make_unique<FontObject>(family, em, style & 15, Gdiplus::UnitWorld)));
  return slot->handle ? Ok : qv::fail(Gdiplus::OutOfMemory);
}

Status parseStringFormat(Cursor c, PlusSlot* slot) {
  uint32_t version = c.u32(), flags = c.u32(), language = c.u32(), align = c.u32(), lineAlign = c.u32();
  if (!c.ok() || !versionOk(version)) return qv::fail(InvalidParameter);
  auto f = std::make_unique<StringFormatObject>();
  f->flags = INT(flags & 0x7FFF);
  f->language = uint16_t(language);
  // Alignments above 2 fall back to near instead of failing the record.
  f->align = align <= 2 ? Gdiplus::StringAlignment(align) : Gdiplus::StringAlignmentNear;
  f->lineAlign = lineAlign <= 2 ? Gdiplus::StringAlignment(lineAlign) : Gdiplus::StringAlignmentNear;
  slot->handle = OwnedHandle(handles::add(std::move(f)));
  return slot->handle ? Ok : qv::fail(Gdiplus::OutOfMemory);
}

Status parseImageAttributes(Cursor c, PlusSlot* slot) {
  uint32_t version = c.u32();
  c.u32();
  uint32_t wrap = c.u32();
  Gdiplus::ARGB clamp = c.u32();
  int32_t objectClamp = c.i32();
  if (!c.ok() || !versionOk(version) || wrap > 4) return qv::fail(InvalidParameter);
  GpImageAttributes* a = nullptr;
  Status s = GdipCreateImageAttributes(&a);
  if (s != Ok) return s;
  // Owned before the next call, so a failure there still releases it.
  slot->handle = OwnedHandle(adopt(a));
  return GdipSetImageAttributesWrapMode(a, Gdiplus::WrapMode(wrap), clamp, objectClamp == 1);
}

}  // namespace

Status definePlusObject(Player::Impl& m, uint16_t flags, const uint8_t* data, size_t n) {
  // Bit 15 is left out of the type: it marks an object split over several records, and the bytes
  // given here are already joined.
  uint8_t id = flags & 0xFF, type = (flags >> 8) & 0x7F;
  if (id >= m.slots.size()) return qv::fail(InvalidParameter);
  // Built aside and moved into the table at the end, so a half-read object is not seen there.
  PlusSlot slot;
  slot.type = type;
  Cursor c(data, n);
  Status s;
  switch (type) {
    case 1: {
      // The colour matters to pens; for a plain brush it is thrown away.
      Gdiplus::ARGB color;
      s = parseBrush(c, &slot.handle, &color, m.file);
      break;
    }
    case 2:
      s = parsePen(c, &slot, m.file);
      break;
    case 3: {
      auto path = std::make_unique<PathObject>();
      if (!parsePlusPath(c, &path->data)) {
        s = qv::fail(InvalidParameter);
        break;
      }
      slot.shapeBounds = path::bounds(path->data);
      slot.shape = std::make_shared<OwnedHandle>(handles::add(std::move(path)));
      s = *slot.shape ? Ok : qv::fail(Gdiplus::OutOfMemory);
      break;
    }
    case 4: {
      uint32_t version = c.u32();
      c.u32();  // node count: the tree's own structure is what is read
      if (!c.ok() || !versionOk(version)) {
        s = qv::fail(InvalidParameter);
        break;
      }
      OwnedHandle r;
      s = regionNode(c, 0, &r, &slot);
      if (s == Ok) slot.shape = std::make_shared<OwnedHandle>(std::move(r));
      break;
    }
    case 5:
      s = parseImage(c, &slot, m.depth, m.file);
      break;
    case 6:
      s = parseFont(c, &slot);
      break;
    case 7:
      s = parseStringFormat(c, &slot);
      break;
    case 8:
      s = parseImageAttributes(c, &slot);
      break;
    default:
      s = qv::fail(Gdiplus::NotImplemented);  // custom line caps
  }
  // A slot that fails to parse is emptied: later records that use it skip.
  m.slots[id] = s == Ok ? std::move(slot) : PlusSlot();
  return s;
}

}  // namespace qv::play
