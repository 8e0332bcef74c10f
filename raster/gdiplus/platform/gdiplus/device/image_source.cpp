/*
 * Gives devices one packed array of premultiplied pixels from either kind of source: a bitmap is
 * handed to prepareSource with its attributes, while prepared pixels are copied out of their view
 * row by row.
 */
#include "gdiplus/device/image_source.h"

#include <algorithm>

#include "common/pixels.h"
#include "gdiplus/image/bitmap_object.h"
#include "gdiplus/image/image_attributes.h"

namespace qv {

void preparedPixels(const ImageSource& src, const Gdiplus::Rect& area, std::vector<uint32_t>* pargb) {
  if (src.bitmap) {
    prepareSource(*src.bitmap, area, src.attributes, Gdiplus::ColorAdjustTypeBitmap, pargb);
    return;
  }
  pargb->resize(size_t(area.Width) * size_t(area.Height));
  for (int y = 0; y < area.Height; ++y) {
    // Output row y comes from source row area.Y + y, starting area.X words in.
    const uint32_t* row = src.prepared->row(area.Y + y) + area.X;
    std::copy(row, row + area.Width, pargb->data() + size_t(y) * size_t(area.Width));
  }
}

}  // namespace qv
