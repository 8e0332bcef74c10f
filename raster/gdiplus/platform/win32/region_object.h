// The object behind an HRGN: a banded pixman region in device coordinates.
// Private to win32/.
#pragma once

#include <pixman.h>

#include "common/object.h"

namespace qv::win32 {

class Region : public Object {
 public:
  Region() : Object(Kind::Region) { pixman_region32_init(&rgn); }
  ~Region() override { pixman_region32_fini(&rgn); }
  static bool accepts(Kind k) { return k == Kind::Region; }

  pixman_region32_t rgn;
};

}  // namespace qv::win32
