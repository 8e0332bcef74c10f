// The native object behind GpImageAttributes, and the one routine that
// applies it: image attributes change the source pixels before anything
// samples them (remap table first, then the colour matrix, clamped to
// 0-255), for drawn images and texture tiles alike.
#pragma once

#include <cstdint>
#include <vector>

#include "common/object.h"
#include "common/pixels.h"
#include "gdiplustypes.h"

namespace qv {

class BitmapObject;

class ImageAttributesObject : public Object {
 public:
  ImageAttributesObject() : Object(Kind::ImageAttributes) {}
  static bool accepts(Kind k) { return k == Kind::ImageAttributes; }

  // One colour-adjust category (Default, Bitmap, Brush, Pen, Text).
  struct Adjust {
    bool remapEnabled = false;
    std::vector<Gdiplus::ColorMap> remap;
    bool matrixEnabled = false;
    Gdiplus::ColorMatrix matrix{};
    Gdiplus::ColorMatrix grayMatrix{};
    Gdiplus::ColorMatrixFlags flags = Gdiplus::ColorMatrixFlagsDefault;
    bool isSet() const { return remapEnabled || matrixEnabled; }
  };
  static constexpr int kCategories = 5;
  Adjust adjust[kCategories];
  bool categorySet[kCategories] = {};  // a category with nothing set uses Default

  Gdiplus::WrapMode wrapMode = Gdiplus::WrapModeClamp;
  Gdiplus::ARGB borderColor = 0;  // used by WrapModeClamp
  bool wrapSet = false;           // false: edges clamp to the image

  // The adjustments in force for a category (falling back to Default).
  const Adjust& effective(Gdiplus::ColorAdjustType type) const;
};

// Straight ARGB pixels adjusted in place by one category's settings.
void applyColorAdjust(const ImageAttributesObject::Adjust& a, uint32_t* argb, size_t count);

// The pixels of area (inside the bitmap) as premultiplied ARGB rows, width
// area.Width, with the attributes (may be null) of the given category
// applied. Throws bad_alloc.
void prepareSource(const BitmapObject& bitmap, const Gdiplus::Rect& area, const ImageAttributesObject* attributes,
                   Gdiplus::ColorAdjustType type, std::vector<uint32_t>* pargb);

}  // namespace qv
