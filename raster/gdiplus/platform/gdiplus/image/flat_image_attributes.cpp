// Flat API: image attributes. Each colour-adjust category keeps its own
// remap table, colour matrix and colour key; a category that was never set (or was
// reset) uses the Default category's.
#include <algorithm>
#include <cmath>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/image/image_attributes.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Remap tables longer than this are refused: the table is copied and
// searched for every pixel, and no real use needs more.
constexpr UINT kMaxRemapEntries = 1u << 16;

ImageAttributesObject* attributesOf(const void* h) { return lookup<ImageAttributesObject>(h); }

bool isCategory(Gdiplus::ColorAdjustType type) {
  return type >= Gdiplus::ColorAdjustTypeDefault && type < Gdiplus::ColorAdjustTypeCount;
}

bool matrixIsFinite(const Gdiplus::ColorMatrix& m) {
  for (const auto& row : m.m)
    for (REAL v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

// Runs body(attributes, category) for a live set and a valid category; the
// category then answers for itself instead of falling back to Default.
template <class F>
GpStatus withCategory(GpImageAttributes* h, Gdiplus::ColorAdjustType type, F&& body) {
  return guarded([&]() -> GpStatus {
    ImageAttributesObject* a = attributesOf(h);
    if (!a || !isCategory(type)) return qv::fail(InvalidParameter);
    a->changed();
    GpStatus s = body(a->adjust[type]);
    if (s == Ok) a->categorySet[type] = true;
    return s;
  });
}

}  // namespace

extern "C" {

GpStatus WINGDIPAPI GdipCreateImageAttributes(GpImageAttributes** imageattr) {
  return guarded([&]() -> GpStatus {
    if (!imageattr) return qv::fail(InvalidParameter);
    *imageattr = nullptr;
    return publish(std::make_unique<ImageAttributesObject>(), imageattr);
  });
}

GpStatus WINGDIPAPI GdipCloneImageAttributes(GDIPCONST GpImageAttributes* imageattr,
                                             GpImageAttributes** cloneImageattr) {
  return guarded([&]() -> GpStatus {
    ImageAttributesObject* a = attributesOf(imageattr);
    if (!a || !cloneImageattr) return qv::fail(InvalidParameter);
    *cloneImageattr = nullptr;
    auto copy = std::make_unique<ImageAttributesObject>();
    std::copy(std::begin(a->adjust), std::end(a->adjust), std::begin(copy->adjust));
    std::copy(std::begin(a->categorySet), std::end(a->categorySet), std::begin(copy->categorySet));
    copy->wrapMode = a->wrapMode;
    copy->borderColor = a->borderColor;
    copy->wrapSet = a->wrapSet;
    return publish(std::move(copy), cloneImageattr);
  });
}

GpStatus WINGDIPAPI GdipResetImageAttributes(GpImageAttributes* imageattr, Gdiplus::ColorAdjustType type) {
  return guarded([&]() -> GpStatus {
    ImageAttributesObject* a = attributesOf(imageattr);
    if (!a || !isCategory(type)) return qv::fail(InvalidParameter);
    a->changed();
    a->adjust[type] = ImageAttributesObject::Adjust();
    a->categorySet[type] = false;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetImageAttributesRemapTable(GpImageAttributes* imageattr, Gdiplus::ColorAdjustType type,
                                                     BOOL enableFlag, UINT mapSize, GDIPCONST Gdiplus::ColorMap* map) {
  return withCategory(imageattr, type, [&](ImageAttributesObject::Adjust& adj) -> GpStatus {
    if (!enableFlag) {
      adj.remapEnabled = false;
      adj.remap.clear();
      return Ok;
    }
    if (!map || mapSize == 0 || mapSize > kMaxRemapEntries) return qv::fail(InvalidParameter);
    std::vector<Gdiplus::ColorMap> table(map, map + mapSize);
    // Long tables are searched by old colour; the first of equal entries
    // stays first, as in a linear search.
    if (table.size() > 4)
      std::stable_sort(table.begin(), table.end(),
                       [](const Gdiplus::ColorMap& l, const Gdiplus::ColorMap& r) { return l.oldColor < r.oldColor; });
    adj.remap.swap(table);
    adj.remapEnabled = true;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr, Gdiplus::ColorAdjustType type,
                                                      BOOL enableFlag, GDIPCONST Gdiplus::ColorMatrix* colorMatrix,
                                                      GDIPCONST Gdiplus::ColorMatrix* grayMatrix,
                                                      Gdiplus::ColorMatrixFlags flags) {
  return withCategory(imageattr, type, [&](ImageAttributesObject::Adjust& adj) -> GpStatus {
    if (!enableFlag) {
      adj.matrixEnabled = false;
      return Ok;
    }
    if (flags != Gdiplus::ColorMatrixFlagsDefault && flags != Gdiplus::ColorMatrixFlagsSkipGrays &&
        flags != Gdiplus::ColorMatrixFlagsAltGray)
      return qv::fail(InvalidParameter);
    if (!colorMatrix || !matrixIsFinite(*colorMatrix)) return qv::fail(InvalidParameter);
    const bool needGray = flags == Gdiplus::ColorMatrixFlagsAltGray;
    if (needGray && (!grayMatrix || !matrixIsFinite(*grayMatrix))) return qv::fail(InvalidParameter);
    adj.matrix = *colorMatrix;
    adj.grayMatrix = needGray ? *grayMatrix : Gdiplus::ColorMatrix{};
    adj.flags = flags;
    adj.matrixEnabled = true;
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipSetImageAttributesColorKeys(GpImageAttributes* imageattr, Gdiplus::ColorAdjustType type,
                                                    BOOL enableFlag, ARGB colorLow, ARGB colorHigh) {
  return withCategory(imageattr, type, [&](ImageAttributesObject::Adjust& adj) -> GpStatus {
    adj.keyEnabled = enableFlag != 0;
    adj.keyLow = enableFlag ? colorLow : 0;
    adj.keyHigh = enableFlag ? colorHigh : 0;
    return Ok;
  });
}

// The clamp flag's effect is not documented; it is accepted and has none.
GpStatus WINGDIPAPI GdipSetImageAttributesWrapMode(GpImageAttributes* imageAttr, Gdiplus::WrapMode wrap, ARGB argb,
                                                   BOOL /*clamp*/) {
  return guarded([&]() -> GpStatus {
    ImageAttributesObject* a = attributesOf(imageAttr);
    if (!a || wrap < Gdiplus::WrapModeTile || wrap > Gdiplus::WrapModeClamp) return qv::fail(InvalidParameter);
    a->changed();
    a->wrapMode = wrap;
    a->borderColor = argb;
    a->wrapSet = true;
    return Ok;
  });
}

}  // extern "C"
