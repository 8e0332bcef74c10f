// The native object behind GpImageAttributes, and the one routine that
// applies it: image attributes change the source pixels before anything
// samples them (remap table first, then the colour matrix, clamped to
// 0-255; pixels whose source colour lies in the colour-key range end
// transparent), for drawn images and texture tiles alike.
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
    // Colour key: red, green and blue each within [low, high], alpha not
    // looked at.
    bool keyEnabled = false;
    Gdiplus::ARGB keyLow = 0, keyHigh = 0;
    bool isSet() const { return remapEnabled || matrixEnabled || keyEnabled; }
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
