// The seam between a Graphics and what it draws on. Each public method does
// the work every device shares (an empty clip draws nothing, arguments are
// already checked by the flat API) and then calls the device's own part, so
// the raster and recording devices cannot drift apart on the shared rules.
#pragma once

#include "device/graphics_settings.h"
#include "gdiplustypes.h"

namespace qv {

class Device {
 public:
  virtual ~Device() = default;

  // Sets every pixel inside the clip to the colour (source copy).
  Gdiplus::Status clear(Gdiplus::ARGB color, const GraphicsSettings& s) {
    if (s.clip.isEmpty()) return Gdiplus::Ok;
    return onClear(color, s);
  }

  // Pending work is finished (drawing is synchronous on every device here).
  Gdiplus::Status flush() { return onFlush(); }

 private:
  virtual Gdiplus::Status onClear(Gdiplus::ARGB color, const GraphicsSettings& s) = 0;
  virtual Gdiplus::Status onFlush() { return Gdiplus::Ok; }
};

}  // namespace qv
