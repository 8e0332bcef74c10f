// Plain, serialisable descriptions a recording device hands to the metafile
// writers. A device converts its own objects into these: nothing here points
// back into Graphics, paint/ or raster/ state. Views (PathView, ImageView)
// borrow the caller's memory for the duration of one writer call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::emf {

struct PointF {
  float x = 0, y = 0;
};
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
};
// Inclusive-inclusive integer rectangle (EMF RectL).
struct RectL {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct PointL {
  int32_t x = 0, y = 0;
};

// m11 m12 m21 m22 dx dy: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
struct Matrix6 {
  float m[6] = {1, 0, 0, 1, 0, 0};
  bool isIdentity() const { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0; }
};

// Path point types as the platform stores them: low bits 0 start, 1 line,
// 3 Bézier; 0x80 closes the subpath after this point.
enum PathPointType : uint8_t {
  kPathStart = 0,
  kPathLine = 1,
  kPathBezier = 3,
  kPathTypeMask = 0x07,
  kPathCloseSubpath = 0x80,
};

struct PathView {
  const PointF* points = nullptr;
  const uint8_t* types = nullptr;
  size_t count = 0;
};

// 32-bit pixels, B G R A in memory (0xAARRGGBB words), rows top-down,
// `stride` bytes apart.
struct ImageView {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  bool premultiplied = false;
};

// How EMF+ image objects carry their pixels. LibreOffice decodes only the
// PNG form; raw 32bppARGB rows are kept for exact round trips.
enum class ImageEncoding { Png, Raw32bppArgb };

enum class BrushKind { Solid, Hatch, Texture };

struct BrushDesc {
  BrushKind kind = BrushKind::Solid;
  uint32_t color = 0xFF000000;  // solid colour, or the hatch fore colour (ARGB)
  uint32_t backColor = 0;       // hatch back colour (ARGB)
  uint32_t hatchStyle = 0;      // 0..52
  // Texture: the image, its wrap mode (0 tile .. 4 clamp) and brush transform.
  ImageView texture;
  int32_t wrapMode = 0;
  Matrix6 transform;
};

struct PenDesc {
  float width = 1;
  uint32_t unit = 2;                 // UnitType: 0 world, 2 pixel, 3 point, ...
  int32_t startCap = 0, endCap = 0;  // LineCapType: 0 flat, 1 square, 2 round, 3 triangle
  uint32_t join = 0;                 // LineJoinType: 0 miter, 1 bevel, 2 round, 3 miter clipped
  float miterLimit = 10;
  int32_t dashStyle = 0;  // 0 solid .. 4 dash-dot-dot, 5 custom (dashes)
  int32_t dashCap = 0;    // 0 flat, 2 round, 3 triangle
  float dashOffset = 0;
  std::vector<float> dashes;  // in pen widths, for dash style 5
  int32_t alignment = 0;      // 0 centre, 1 inset
  Matrix6 transform;
  BrushDesc brush;
};

struct FontDesc {
  float emSize = 12;
  uint32_t unit = 3;  // UnitType of emSize
  int32_t style = 0;  // 1 bold, 2 italic, 4 underline, 8 strikeout
  std::u16string family;
};

struct StringFormatDesc {
  uint32_t flags = 0;
  uint32_t language = 0;
  uint32_t alignment = 0;  // 0 near, 1 centre, 2 far
  uint32_t lineAlignment = 0;
  uint32_t digitSubstitution = 0;
  uint32_t digitLanguage = 0;
  float firstTabOffset = 0;
  int32_t hotkeyPrefix = 0;
  float leadingMargin = 0, trailingMargin = 0;  // em units
  float tracking = 1;
  uint32_t trimming = 0;
  std::vector<float> tabStops;
  std::vector<std::pair<int32_t, int32_t>> ranges;  // first, length
};

struct ImageAttributesDesc {
  uint32_t wrapMode = 0;
  uint32_t clampColor = 0;  // ARGB
  int32_t objectClamp = 0;  // 0 rect, 1 bitmap
};

// A region as a tree in pre-order: a combine node (And .. Complement) is
// followed by its left subtree, then its right subtree.
enum class RegionNodeType : uint32_t {
  And = 1,
  Or = 2,
  Xor = 3,
  Exclude = 4,
  Complement = 5,
  Rect = 0x10000000,
  Path = 0x10000001,
  Empty = 0x10000002,
  Infinite = 0x10000003,
};

struct RegionNode {
  RegionNodeType type = RegionNodeType::Infinite;
  RectF rect;     // Rect nodes
  PathView path;  // Path nodes
};

}  // namespace qv::emf
