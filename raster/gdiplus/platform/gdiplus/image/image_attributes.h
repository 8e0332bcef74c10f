// The native object behind GpImageAttributes, and the one routine that
// applies it: image attributes change the source pixels before anything
// samples them (remap table first, then the colour matrix, clamped to
// 0-255; pixels whose source colour lies in the colour-key range end
// transparent), for drawn images and texture tiles alike.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "common/object.h"
#include "common/pixels.h"
#include "gdiplustypes.h"

namespace qv {

class BitmapObject;

class ImageAttributesObject : public Object {
 public:
  ImageAttributesObject() : Object(Kind::ImageAttributes), stamp_(nextStamp()) {}
  static bool accepts(Kind k) { return k == Kind::ImageAttributes; }

  // Differs between any two states of any two attribute sets: pixels
  // prepared under one stamp are right for it alone. Every change calls
  // changed().
  uint64_t stamp() const { return stamp_; }
  void changed() { stamp_ = nextStamp(); }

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

 private:
  static uint64_t nextStamp() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  uint64_t stamp_;
};

// Straight ARGB pixels adjusted in place by one category's settings.
void applyColorAdjust(const ImageAttributesObject::Adjust& a, uint32_t* argb, size_t count);

// The pixels of area (inside the bitmap) as premultiplied ARGB rows, width
// area.Width, with the attributes (may be null) of the given category
// applied. Throws bad_alloc.
void prepareSource(const BitmapObject& bitmap, const Gdiplus::Rect& area, const ImageAttributesObject* attributes,
                   Gdiplus::ColorAdjustType type, std::vector<uint32_t>* pargb);

}  // namespace qv
