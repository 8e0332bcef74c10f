// What a fill paints with, in device pixels: premultiplied 0xAARRGGBB. The
// raster device makes one for each brush it fills with.
#pragma once

#include <cstdint>

namespace qv {

class SpanSource {
 public:
  virtual ~SpanSource() = default;
  // True with the premultiplied colour when every pixel gets the same one.
  virtual bool solidColor(uint32_t* pargb) const = 0;
  // Colours of pixels (x .. x+len-1, y).
  virtual void spanAt(int x, int y, int len, uint32_t* pargb) const = 0;
};

}  // namespace qv
