// The native object behind GpPath.
#pragma once

#include "common/object.h"
#include "gdiplus/geometry/path_data.h"

namespace qv {

// Wraps a PathData as a Path-kind object, either empty with a given fill mode or holding its own
// copy of an existing path.
class PathObject : public Object {
 public:
  explicit PathObject(Gdiplus::FillMode mode = Gdiplus::FillModeAlternate) : Object(Kind::Path) {
    data.fillMode = mode;
  }
  explicit PathObject(const PathData& d) : Object(Kind::Path), data(d) {}
  static bool accepts(Kind k) { return k == Kind::Path; }

  PathData data;
};

}  // namespace qv
