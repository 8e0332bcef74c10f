// The native object behind GpRegion: a world-space description that each
// use evaluates under the transform it needs, keeping what it found.
#pragma once

#include "common/object.h"
#include "gdiplus/region/region_answers.h"
#include "gdiplus/region/region_shape.h"

namespace qv {

class RegionObject : public Object {
 public:
  RegionObject() : Object(Kind::GdipRegion) {}  // infinite
  explicit RegionObject(const RegionShape& s) : Object(Kind::GdipRegion), shape(s) {}
  static bool accepts(Kind k) { return k == Kind::GdipRegion; }

  RegionShape shape;
  // What queries found for the shape under the last matrix asked; it
  // notices by itself when the shape or the matrix is another.
  RegionAnswers answers;
};

}  // namespace qv
