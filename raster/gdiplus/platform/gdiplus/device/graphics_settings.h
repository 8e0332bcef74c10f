// Everything GdipSaveGraphics keeps: transforms, clip and quality modes.
#pragma once

#include "gdiplus/device/clip_steps.h"
#include "gdiplus/geometry/matrix2d.h"
#include "gdiplus/region/device_region.h"
#include "gdiplus/region/region_shape.h"
#include "gdiplustypes.h"

namespace qv {

struct GraphicsSettings {
  Matrix2D world;
  Gdiplus::Unit pageUnit = Gdiplus::UnitDisplay;
  float pageScale = 1.0f;
  Gdiplus::CompositingMode compositingMode = Gdiplus::CompositingModeSourceOver;
  Gdiplus::CompositingQuality compositingQuality = Gdiplus::CompositingQualityDefault;
  Gdiplus::SmoothingMode smoothingMode = Gdiplus::SmoothingModeDefault;
  Gdiplus::TextRenderingHint textRenderingHint = Gdiplus::TextRenderingHintSystemDefault;
  UINT textContrast = 4;
  Gdiplus::InterpolationMode interpolationMode = Gdiplus::InterpolationModeDefault;
  Gdiplus::PixelOffsetMode pixelOffsetMode = Gdiplus::PixelOffsetModeDefault;
  INT originX = 0;
  INT originY = 0;
  // The clip: its exact description in device space (evaluated under the
  // identity), and its pixels inside the window the device can show, or
  // all of them when clipWhole (the description has none beyond it).
  RegionShape clipShape;
  DeviceRegion clip;  // infinite until set
  bool clipWhole = true;
  ClipSteps clipSteps;  // how the clip was set, in world terms
};

}  // namespace qv
