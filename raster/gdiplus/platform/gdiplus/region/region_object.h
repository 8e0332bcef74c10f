// The native object behind GpRegion: a world-space description that each
// use evaluates under the transform it needs.
#pragma once

#include "common/object.h"
#include "region/region_shape.h"

namespace qv {

class RegionObject : public Object {
 public:
  RegionObject() : Object(Kind::GdipRegion) {}  // infinite
  explicit RegionObject(const RegionShape& s) : Object(Kind::GdipRegion), shape(s) {}
  static bool accepts(Kind k) { return k == Kind::GdipRegion; }

  RegionShape shape;
};

}  // namespace qv
