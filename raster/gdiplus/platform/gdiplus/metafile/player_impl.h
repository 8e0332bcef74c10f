// Inside the metafile player: the state both record players share (the
// transform set on the surface, the clip steps, the scratch objects) and
// the state of each (the EMF+ object table, the GDI device context).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "gdiplus/geometry/path_data.h"
#include "gdiplus/metafile/emf_inputs.h"
#include "gdiplus/metafile/player.h"

namespace qv::play {

using Gdiplus::Status;

// One step of the picture's clip, with the transform it was set under.
struct ClipLink {
  enum class Kind : uint8_t { Rect, Path, Region, Offset } kind = Kind::Rect;
  Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace;
  Matrix2D inner;  // picture coordinates to reference-device pixels
  Gdiplus::RectF rect;
  std::shared_ptr<OwnedHandle> shape;  // GpPath or GpRegion
  // A box around the shape in its own coordinates; unbounded: none (an
  // infinite part).
  Gdiplus::RectF bounds;
  bool unbounded = false;
  float dx = 0, dy = 0;
  std::shared_ptr<const ClipLink> prev;
  size_t length = 1;
};
using ClipChain = std::shared_ptr<const ClipLink>;

// An EMF+ object slot.
struct PlusSlot {
  uint8_t type = 0;                    // emf::PlusObjectType, 0: empty
  OwnedHandle handle;                  // brush, font, string format, image attributes, bitmap, pen
  std::shared_ptr<OwnedHandle> shape;  // path or region
  Gdiplus::RectF shapeBounds;          // a box around the path or region
  bool shapeUnbounded = false;         // the region has an infinite part
  float penWidth = 1;
  Gdiplus::Unit penUnit = Gdiplus::UnitPixel;
  std::shared_ptr<const MetafileData> metafile;  // an image that is a picture
  int32_t imageWidth = 0, imageHeight = 0;
  bool fontPageUnits = false;  // the font's size is in a unit, not world units
  float fontEm = 12;
  Gdiplus::Unit fontUnit = Gdiplus::UnitWorld;
};

// A GDI object in the handle table.
struct GdiObject {
  enum class Kind : uint8_t { None, Pen, Brush, Font, Other } kind = Kind::None;
  // Pen
  uint32_t penStyle = 0;
  double penWidth = 0;
  std::vector<float> styleEntries;  // PS_USERSTYLE dash and gap lengths, logical units
  Gdiplus::ARGB color = 0xFF000000;
  // Brush: 0 solid, 1 null, 2 hatched, 3 pattern
  uint32_t brushStyle = 0;
  uint32_t hatch = 0;
  std::shared_ptr<OwnedHandle> texture;  // a pattern brush's texture brush
  // Font
  std::u16string face;
  double height = -12;
  int32_t escapement = 0;
  int32_t weight = 400;
  bool italic = false, underline = false, strikeOut = false;
};

struct GdiState {
  Matrix2D xform;
  uint32_t mapMode = 1;
  double windowOrg[2] = {0, 0}, windowExt[2] = {1, 1};
  double viewportOrg[2] = {0, 0}, viewportExt[2] = {1, 1};
  GdiObject pen, brush, font;
  Gdiplus::ARGB textColor = 0xFF000000, bkColor = 0xFFFFFFFF;
  uint32_t bkMode = 2;        // opaque
  uint32_t polyFillMode = 1;  // alternate
  uint32_t textAlign = 0;
  double miterLimit = 10;
  bool clockwiseArcs = false;
  uint32_t stretchMode = 1;  // BLACKONWHITE: images stretch by nearest pixels
  ClipChain clip;
  Gdiplus::GraphicsState token = 0;
};

struct Player::Impl {
  GpGraphics* g = nullptr;
  const MetafileData* file = nullptr;  // the picture played (its image cache)
  int depth = 0;
  Matrix2D targetWorld;    // the surface's world transform when play began
  Matrix2D frameToTarget;  // reference-device pixels to the surface's world
  Matrix2D base;           // frameToTarget, then targetWorld
  Gdiplus::GraphicsState outer = 0;
  OwnedHandle targetClip;  // GpRegion in the surface's world at begin, or none
  OwnedHandle matrix;      // GpMatrix used to set transforms
  Matrix2D set;            // the world transform last set on the surface
  bool setValid = false;
  ClipChain clip;

  // Scratch objects reused by every record.
  OwnedHandle path, solid, pen, hatch;

  // EMF+ state.
  Matrix2D world, container;
  Gdiplus::Unit pageUnit = Gdiplus::UnitPixel;
  float pageScale = 1;
  double plusDpiX = 96, plusDpiY = 96;
  std::array<PlusSlot, 64> slots;
  emf::PlusObjectAssembler assembler;
  struct Saved {
    Gdiplus::GraphicsState token;
    Matrix2D world, container;
    Gdiplus::Unit pageUnit;
    float pageScale;
    ClipChain clip;
  };
  std::map<uint32_t, Saved> saves;

  // GDI state.
  GdiState dc;
  std::vector<GdiState> dcStack;
  std::vector<GdiObject> gdiObjects;
  PathData gdiPath;  // the path bracket's figures, in logical coordinates
  bool inPath = false;
  bool havePath = false;     // a closed bracket waits to be used
  Matrix2D gdiPathInner;     // the transform the bracket was built under
  Gdiplus::PointF position;  // current position (logical)

  // --- shared helpers (player.cpp) ---
  Matrix2D pageMatrix() const;
  Matrix2D plusInner() const { return world.then(container).then(pageMatrix()); }
  // Sets the surface's world transform to inner, then the frame mapping.
  Status useTransform(const Matrix2D& inner);
  Status useTargetTransform();
  // The picture's clip: a new step, a reset, and rebuilding after a restore.
  Status addClip(ClipLink link);
  Status resetClip();
  Status rebuildClip();
  Status applyStep(const ClipLink& l, Gdiplus::CombineMode mode);
  Status intersectTarget();
  // Scratch objects set up for one use.
  PathData& scratchPath();
  GpPath* scratchPathHandle() { return path.as<GpPath>(); }
  GpBrush* solidBrush(Gdiplus::ARGB color);
  // A pen of the width in picture units (world units of `inner`) or, for
  // a unit, its size in reference-device pixels.
  GpPen* scratchPen(Gdiplus::ARGB color, float width, Gdiplus::Unit unit, const Matrix2D& inner);
  double pixelsPerUnit(Gdiplus::Unit unit) const;
};

// Parses an EMF+ path object into platform points and types; false when it
// is malformed.
bool parsePlusPath(emf::Cursor c, PathData* out);

// The union of two boxes (an empty one adds nothing).
Gdiplus::RectF unite(const Gdiplus::RectF& a, const Gdiplus::RectF& b);

}  // namespace qv::play
