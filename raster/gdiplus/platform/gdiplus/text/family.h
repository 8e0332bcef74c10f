// Font families: a resolved family is its name and one face per style
// (regular, bold, italic, bold italic), each marked with the emboldening or
// slant that must be synthesised when the family has no such face.
// Resolved families are shared, immutable and live for the process.
#pragma once

#include <string>

#include "gdiplus/text/face.h"

namespace qv::text {

struct StyledFace {
  const Face* face = nullptr;
  bool synthBold = false;
  bool synthItalic = false;
};

struct FamilyData {
  std::u16string name;
  StyledFace styles[4];  // indexed by style & 3
  const StyledFace& forStyle(int style) const { return styles[style & 3]; }
};

// The installed family that name stands for: fontconfig's best match when
// it is that family or a metric-compatible substitute of it; null otherwise.
const FamilyData* findFamily(const std::u16string& name);

enum class Generic { SansSerif, Serif, Monospace };
// fontconfig's default family for the generic name; null when none.
const FamilyData* genericFamily(Generic which);

}  // namespace qv::text
