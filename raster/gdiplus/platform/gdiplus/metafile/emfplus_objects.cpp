/*
 * Turns descriptions of brushes, pens, paths, regions, images, fonts and formats into EMF+ object
 * data appended to a ByteWriter. Each serializer returns false for input it can't express and
 * leaves the writer at its former length: it either checks everything first or runs inside
 * atomically(). The body helpers are shared, so a pen embeds a brush, a texture brush embeds an
 * image and a region node embeds a path, each with its own version field.
 */
#include "gdiplus/metafile/emfplus_objects.h"

#include <cmath>
#include <cstring>

#include "gdiplus/image/pixel_format.h"
#include "gdiplus/metafile/dib.h"
#include "gdiplus/metafile/png_encode.h"

namespace qv::emf {

namespace {

// At this limit a path takes 12 + 9 * 16777216 bytes, about 151 million, so its counts and length
// fit their 32-bit fields.
constexpr size_t kMaxCount = size_t(1) << 24;
// This format means straight alpha, which is why premultiplied pixels are converted before they
// are stored raw.
constexpr uint32_t kPixelFormat32bppArgb = 0x0026200A;

bool finite(float v) { return std::isfinite(v); }

bool finiteMatrix(const Matrix6& m) {
  for (float v : m.m) {
    if (!finite(v)) return false;
  }
  return true;
}

void matrix(ByteWriter& w, const Matrix6& m) {
  for (float v : m.m) w.f32(v);
}

// Runs `body`; on false, takes back what it appended.
template <class F>
bool atomically(ByteWriter& w, F&& body) {
  // Calls may nest: an inner failure cuts back to its own mark, and the outer one then cuts back
  // to its earlier mark.
  size_t at = w.size();
  if (body()) return true;
  w.bytes().resize(at);
  return false;
}

// Writes the version before it checks anything, so it must run inside atomically(), as both
// callers do.
bool brushBody(ByteWriter& w, const BrushDesc& b, ImageEncoding enc) {
  w.u32(kPlusVersion);
  switch (b.kind) {
    case BrushKind::Solid:
      w.u32(0);
      w.u32(b.color);
      return true;
    case BrushKind::Hatch:
      if (b.hatchStyle > 52) return false;
      w.u32(1);
      w.u32(b.hatchStyle);
      w.u32(b.color);
      w.u32(b.backColor);
      return true;
    case BrushKind::Texture: {
      if (b.wrapMode < 0 || b.wrapMode > 4 || !finiteMatrix(b.transform)) return false;
      // An identity matrix is left out together with its flag, which saves 24 bytes.
      bool hasTransform = !b.transform.isIdentity();
      w.u32(2);
      w.u32(hasTransform ? 0x02 : 0);
      w.i32(b.wrapMode);
      if (hasTransform) matrix(w, b.transform);
      return serializeImage(w, b.texture, enc);
    }
  }
  return false;
}

// Checks nothing; callers run validPath() first. From an aligned start, 5 points take 12 bytes of
// header, 40 of coordinates, 5 of types and 3 of padding.
void pathBody(ByteWriter& w, const PathView& p) {
  w.u32(kPlusVersion);
  w.u32(uint32_t(p.count));
  w.u32(0);  // float points, plain types
  for (size_t i = 0; i < p.count; ++i) {
    w.f32(p.points[i].x);
    w.f32(p.points[i].y);
  }
  w.raw(p.types, p.count);
  w.pad4();
}

// One node and its subtrees from nodes[*at]; false on a malformed tree.
bool regionNode(ByteWriter& w, const RegionNode* nodes, size_t count, size_t* at, int depth) {
  // Nodes come in prefix order, and *at moves on by one per node: And, Rect, Rect takes it from 0
  // to 3. Running out of nodes means an operator lacks a child. The depth limit bounds the
  // recursion.
  if (*at >= count || depth > 256) return false;
  const RegionNode& n = nodes[(*at)++];
  w.u32(uint32_t(n.type));
  switch (n.type) {
    case RegionNodeType::And:
    case RegionNodeType::Or:
    case RegionNodeType::Xor:
    case RegionNodeType::Exclude:
    case RegionNodeType::Complement:
      // The left subtree must be written in full before the right one, which && guarantees.
      return regionNode(w, nodes, count, at, depth + 1) && regionNode(w, nodes, count, at, depth + 1);
    case RegionNodeType::Rect:
      if (!finite(n.rect.x) || !finite(n.rect.y) || !finite(n.rect.width) || !finite(n.rect.height)) return false;
      w.f32(n.rect.x);
      w.f32(n.rect.y);
      w.f32(n.rect.width);
      w.f32(n.rect.height);
      return true;
    case RegionNodeType::Path: {
      if (!validPath(n.path)) return false;
      // The path's length isn't known yet, so a placeholder is patched afterwards. It excludes its
      // own 4 bytes: 60 for a path of 5 points.
      size_t lengthAt = w.size();
      w.i32(0);
      pathBody(w, n.path);
      w.patchU32(lengthAt, uint32_t(w.size() - lengthAt - 4));
      return true;
    }
    case RegionNodeType::Empty:
    case RegionNodeType::Infinite:
      return true;
  }
  return false;
}

}  // namespace

bool validPath(const PathView& p) {
  if (p.count == 0 || p.count > kMaxCount || !p.points || !p.types) return false;
  for (size_t i = 0; i < p.count; ++i) {
    if (!finite(p.points[i].x) || !finite(p.points[i].y)) return false;
  }
  // The mask removes flag bits, so only the kind of the first point counts; a figure has to begin
  // with a start point.
  return (p.types[0] & kPathTypeMask) == kPathStart;
}

bool serializeBrush(ByteWriter& w, const BrushDesc& brush, ImageEncoding enc) {
  return atomically(w, [&] { return brushBody(w, brush, enc); });
}

bool serializePen(ByteWriter& w, const PenDesc& p, ImageEncoding enc) {
  return atomically(w, [&] {
    if (!finite(p.width) || p.width < 0 || !finite(p.miterLimit) || !finite(p.dashOffset) ||
        !finiteMatrix(p.transform) || p.dashStyle < 0 || p.dashStyle > 5 || p.dashes.size() > 1024) {
      return false;
    }
    // Style 5 is the custom pattern and needs at least one dash. Dash lengths are checked below
    // for the other styles too, though they are written only for style 5.
    if (p.dashStyle == 5 && p.dashes.empty()) return false;
    for (float d : p.dashes) {
      if (!finite(d) || d <= 0) return false;
    }
    // Only fields that differ from the defaults are written, each behind its flag.
    uint32_t flags = 0;
    if (!p.transform.isIdentity()) flags |= 0x0001;
    if (p.startCap != 0) flags |= 0x0002;
    if (p.endCap != 0) flags |= 0x0004;
    if (p.join != 0) flags |= 0x0008;
    if (p.miterLimit != 10) flags |= 0x0010;
    if (p.dashStyle != 0) flags |= 0x0020;
    // Dash cap and offset mean nothing on a solid line, so they are dropped there even when set.
    if (p.dashStyle != 0 && p.dashCap != 0) flags |= 0x0040;
    if (p.dashStyle != 0 && p.dashOffset != 0) flags |= 0x0080;
    if (p.dashStyle == 5) flags |= 0x0100;
    if (p.alignment != 0) flags |= 0x0200;
    w.u32(kPlusVersion);
    w.u32(0);
    w.u32(flags);
    w.u32(p.unit);
    w.f32(p.width);
    // The optional fields carry no tags; a reader finds them from the flags alone, so they must be
    // written in rising flag order. A solid pen whose only change is its join has flags 0x0008 and
    // one extra field.
    if (flags & 0x0001) matrix(w, p.transform);
    if (flags & 0x0002) w.i32(p.startCap);
    if (flags & 0x0004) w.i32(p.endCap);
    if (flags & 0x0008) w.u32(p.join);
    if (flags & 0x0010) w.f32(p.miterLimit);
    if (flags & 0x0020) w.i32(p.dashStyle);
    if (flags & 0x0040) w.i32(p.dashCap);
    if (flags & 0x0080) w.f32(p.dashOffset);
    if (flags & 0x0100) {
      w.u32(uint32_t(p.dashes.size()));
      for (float d : p.dashes) w.f32(d);
    }
    if (flags & 0x0200) w.i32(p.alignment);
    // The brush follows the last optional field directly, and if it fails the whole pen is taken
    // back.
    return brushBody(w, p.brush, enc);
  });
}

bool serializePath(ByteWriter& w, const PathView& path) {
  if (!validPath(path)) return false;
  pathBody(w, path);
  return true;
}

bool serializeRegion(ByteWriter& w, const RegionNode* nodes, size_t count) {
  if (!nodes || count == 0 || count > kMaxCount) return false;
  return atomically(w, [&] {
    w.u32(kPlusVersion);
    w.u32(uint32_t(count - 1));  // the root is not counted
    size_t at = 0;
    // Nodes left over after the root's tree is complete make the region invalid, just as missing
    // ones do. And, Rect, Rect is written with a count of 2.
    return regionNode(w, nodes, count, &at, 0) && at == count;
  });
}

bool serializeImage(ByteWriter& w, const ImageView& image, ImageEncoding enc) {
  if (!validImage(image)) return false;
  return atomically(w, [&] {
    w.u32(kPlusVersion);
    w.u32(1);  // bitmap
    w.i32(image.width);
    w.i32(image.height);
    // Output rows are packed, whatever the source stride: 300 pixels give 1200.
    w.i32(image.width * 4);
    w.u32(kPixelFormat32bppArgb);
    if (enc == ImageEncoding::Png) {
      w.u32(1);  // compressed
      if (!encodePng(image, &w.bytes())) return false;
    } else {
      w.u32(0);  // raw pixels: top-down rows of straight ARGB
      size_t at = w.size();
      size_t rowBytes = size_t(image.width) * 4;
      w.zeros(rowBytes * size_t(image.height));
      // Taken after zeros(), which may move the buffer. Nothing is appended in the loop, so the
      // pointer stays valid.
      uint8_t* out = w.bytes().data() + at;
      for (int32_t y = 0; y < image.height; ++y, out += rowBytes) {
        const uint8_t* src = image.pixels + size_t(y) * size_t(image.stride);
        if (!image.premultiplied) {
          // Only the visible pixels are copied; bytes between the row's end and the stride are
          // left behind.
          std::memcpy(out, src, rowBytes);
          continue;
        }
        for (int32_t x = 0; x < image.width; ++x) {
          uint32_t px;
          std::memcpy(&px, src + size_t(x) * 4, 4);
          px = unpremultiply(px);
          std::memcpy(out + size_t(x) * 4, &px, 4);
        }
      }
    }
    w.pad4();
    return true;
  });
}

bool serializeFont(ByteWriter& w, const FontDesc& f) {
  // Everything that can fail is checked before the first write, so no rollback is needed.
  if (!finite(f.emSize) || f.emSize <= 0 || f.family.empty() || f.family.size() > 1024) return false;
  w.u32(kPlusVersion);
  w.f32(f.emSize);
  w.u32(f.unit);
  w.i32(f.style);
  w.u32(0);
  // The length is in UTF-16 units, not bytes: 5 units are 10 bytes, which bring the 24 fixed bytes
  // to 34, padded to 36.
  w.u32(uint32_t(f.family.size()));
  w.utf16(f.family.data(), f.family.size());
  w.pad4();
  return true;
}

bool serializeStringFormat(ByteWriter& w, const StringFormatDesc& s) {
  if (s.tabStops.size() > 1024 || s.ranges.size() > 1024) return false;
  w.u32(kPlusVersion);
  w.u32(s.flags);
  w.u32(s.language);
  w.u32(s.alignment);
  w.u32(s.lineAlignment);
  w.u32(s.digitSubstitution);
  w.u32(s.digitLanguage);
  w.f32(s.firstTabOffset);
  w.i32(s.hotkeyPrefix);
  w.f32(s.leadingMargin);
  w.f32(s.trailingMargin);
  w.f32(s.tracking);
  w.u32(s.trimming);
  // Both counts precede both arrays. The fixed part is 60 bytes, so two tab stops and one range
  // make 76.
  w.i32(int32_t(s.tabStops.size()));
  w.i32(int32_t(s.ranges.size()));
  for (float t : s.tabStops) w.f32(t);
  for (const auto& r : s.ranges) {
    w.i32(r.first);
    w.i32(r.second);
  }
  return true;
}

bool serializeImageAttributes(ByteWriter& w, const ImageAttributesDesc& a) {
  if (a.wrapMode > 4 || a.objectClamp < 0 || a.objectClamp > 1) return false;
  w.u32(kPlusVersion);
  // The two zero fields are reserved but keep the others in place; the object is 24 bytes long.
  w.u32(0);
  w.u32(a.wrapMode);
  w.u32(a.clampColor);
  w.i32(a.objectClamp);
  w.u32(0);
  return true;
}

}  // namespace qv::emf
