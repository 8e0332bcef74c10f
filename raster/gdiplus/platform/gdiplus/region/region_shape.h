// A platform region as the flat API keeps it: a description in world
// coordinates (infinite, empty, rectangles, paths, pixel rectangles valid
// under some transform, and the six combinations of those), evaluated into
// a device region under a world-to-device matrix when a surface needs it.
//
// Axis-aligned rectangles under an axis-aligned matrix give the pixels
// whose centre they hold, exactly as an aliased fill of them; everything
// else (rotated rectangles, paths) goes through the aliased scan converter,
// so a region of a path is the pixels an aliased fill of the path sets.
//
// Descriptions are immutable and shared: cloning or combining copies a
// pointer, and the infinite and empty states allocate nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/geometry/path_data.h"
#include "gdiplus/raster/clip_rows.h"
#include "gdiplus/region/device_region.h"
#include "gdiplustypes.h"

namespace qv {

struct RegionNode;

class RegionShape {
 public:
  // Work bounds of one description: leaves to evaluate, and operands nested
  // inside operands (each level is one recursion of the evaluation).
  static constexpr uint32_t kMaxLeaves = 1u << 16;
  static constexpr uint32_t kMaxNesting = 32;
  // Rectangles one scan conversion may produce: enough for any shape whose
  // bands are fewer than two per row of the reach (every convex shape), so
  // that only regions that truly cannot be held are refused.
  static constexpr size_t kMaxBoxes = size_t(1) << 26;

  RegionShape() = default;  // infinite
  static RegionShape infinite() { return RegionShape(); }
  static RegionShape empty();
  // A rectangle in world coordinates; no area gives the empty region.
  static RegionShape rect(double x, double y, double width, double height);
  // The interior of a path by its fill mode (a copy is kept).
  static RegionShape path(const PathData& path);
  // Device pixels that were valid under `from` (world to device): the world
  // shape is the pixel rectangles mapped back through it. An HRGN is pixels
  // under the identity; a surface's clip is pixels under its transform.
  // `from` must be invertible.
  static RegionShape pixels(const DeviceRegion& region, const Matrix2D& from);
  // The same for the pixels a device-space description has under the
  // identity, evaluated only where a query needs them: under `from` itself
  // inside the query's window, under other matrices all of them first (as
  // pixels, then mapped). `from` must be invertible.
  static RegionShape pixels(const RegionShape& device, const Matrix2D& from);
  // The shape s mapped by `by` (world to world): evaluated under m, its
  // operands are evaluated under by then m, so a shape given under one
  // matrix keeps its exact pixels inside a description under another.
  static RegionShape transformed(const RegionShape& s, const Matrix2D& by);

  bool isInfinite() const { return kind_ == Kind::Infinite; }
  bool isEmpty() const { return kind_ == Kind::Empty; }

  // this := this <mode> other. OutOfMemory when the result would pass the
  // work bounds (this is then unchanged). Throws bad_alloc.
  Gdiplus::Status combine(const RegionShape& other, Gdiplus::CombineMode mode);
  void translate(double dx, double dy);

  // The device pixels under m (world to device) inside window, which is cut
  // to the reach; the cost grows with the rows of the window the shapes
  // reach, never with rows outside it. The infinite region's pixels are the
  // infinite square; finite shapes keep theirs anywhere in the reach. A
  // result that is exactly the square is infinite. Throws bad_alloc.
  Gdiplus::Status evaluate(const Matrix2D& m, const raster::PixelBox& window, DeviceRegion* out) const;
  // All the device pixels under m.
  Gdiplus::Status evaluate(const Matrix2D& m, DeviceRegion* out) const { return evaluate(m, reachWindow(), out); }

  // Pixels outside which the region under m has none (not tight), inside
  // the reach; computed from the geometry, without scan conversion.
  raster::PixelBox deviceBounds(const Matrix2D& m) const;
  // The infinite square as a window: the pixels of the infinite region.
  static raster::PixelBox squareWindow();
  // All the device pixels a region can hold (±2^24): parts of shapes beyond
  // it are dropped.
  static raster::PixelBox reachWindow();

  // The operands of a description that is a union and nothing else (no
  // other combination on the way down), each with the exact matrix the
  // evaluation under m gives it: the union's pixels are theirs united.
  // False for any other description.
  bool unionOperands(const Matrix2D& m, std::vector<std::pair<RegionShape, Matrix2D>>* out) const;

  // The same description (not merely equal pixels): descriptions are
  // immutable, so results computed for one stay valid for the other.
  bool sameAs(const RegionShape& o) const {
    return kind_ == o.kind_ && node_ == o.node_ && dx_ == o.dx_ && dy_ == o.dy_;
  }

 private:
  enum class Kind : uint8_t { Infinite, Empty, Node };
  friend struct RegionNode;
  friend class RegionEvaluator;
  friend class RegionBounds;
  uint32_t leaves() const;
  uint32_t nesting() const;

  Kind kind_ = Kind::Infinite;
  std::shared_ptr<const RegionNode> node_;
  double dx_ = 0, dy_ = 0;  // translation applied before the node's shape
};

// Device pixels mapped by t (device to device): exact for integer
// translations, by pixel centres for other axis-aligned maps, by the
// aliased scan converter otherwise. Infinite stays infinite. Throws
// bad_alloc.
Gdiplus::Status mapPixels(const DeviceRegion& in, const Matrix2D& t, DeviceRegion* out);

// A finite region that is exactly the infinite square becomes infinite, so
// that combinations which come back to "everything" read back as such.
void normaliseInfinite(DeviceRegion* region);

// Cuts a region to the reach (GDI regions may reach farther) and normalises
// it. Throws bad_alloc.
void clampToReach(DeviceRegion* region);

// The world bounds of device pixels under m: the pixel rectangles' extent
// mapped back through m. The infinite square for infinite regions, zeros
// for empty ones.
Gdiplus::RectF worldBounds(const DeviceRegion& region, const Matrix2D& m);

// The smallest integer rectangle that holds r (clamped to the INT range).
Gdiplus::Rect enclosingRect(const Gdiplus::RectF& r);

}  // namespace qv
