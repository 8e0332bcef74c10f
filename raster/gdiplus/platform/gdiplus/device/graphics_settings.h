// Everything GdipSaveGraphics keeps: transforms, clip and quality modes.
#pragma once

#include "device/clip_steps.h"
#include "geometry/matrix2d.h"
#include "gdiplustypes.h"
#include "region/device_region.h"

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
  DeviceRegion clip;     // device space, infinite until set
  ClipSteps clipSteps;   // how `clip` was set, in world terms
};

}  // namespace qv
