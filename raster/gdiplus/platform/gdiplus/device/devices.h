// The one place a surface gets its device: one maker per kind of thing a
// Graphics draws on, each defined beside its device. Nothing else names a
// concrete device.
#pragma once

#include <memory>

#include "common/pixels.h"
#include "gdiplus/device/device.h"

namespace qv {

// 32-bit pixel memory: a DIB section behind a DC, or a bitmap's pixels.
struct PixelTarget {
  PixelView pixels;
  Gdiplus::PixelFormat format;
};

// The raster device over the pixels.
std::unique_ptr<Device> makeDevice(const PixelTarget& target);

// The recording device writing into the recording (metafile/).
class Recording;
std::unique_ptr<Device> makeDevice(std::shared_ptr<Recording> recording);

}  // namespace qv
