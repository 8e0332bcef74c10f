// The native object behind GpGraphics: its settings, its saved states, and
// the device it draws through.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "common/object.h"
#include "gdiplus/device/device.h"
#include "gdiplus/device/graphics_settings.h"
#include "gdiplus/region/region_answers.h"
#include "windows.h"

namespace qv {

class GraphicsObject : public Object {
 public:
  GraphicsObject(std::unique_ptr<Device> device, float dpiX, float dpiY, HDC sourceDc)
      : Object(Kind::Graphics), device(std::move(device)), dpiX(dpiX), dpiY(dpiY), sourceDc(sourceDc) {}
  ~GraphicsObject() override;
  static bool accepts(Kind k) { return k == Kind::Graphics; }

  // Page space to device space: the page unit at the device's resolution,
  // times the page scale.
  Matrix2D pageToDevice() const;
  Matrix2D worldToDevice() const { return settings.world.then(pageToDevice()); }

  std::unique_ptr<Device> device;
  float dpiX, dpiY;
  HDC sourceDc;  // the DC the surface was made on, or null for images
  GraphicsSettings settings;
  // What queries of the clip found beyond the pixels kept (keyed to the
  // clip's description, so a changed or restored clip is asked anew).
  RegionAnswers clipAnswers;
  std::vector<std::pair<Gdiplus::GraphicsState, GraphicsSettings>> saved;
  Gdiplus::GraphicsState nextState = 1;

  // While GdipGetDC has lent a DC, every other call answers ObjectBusy.
  HDC lentDc = nullptr;
  bool ownsLentDc = false;
};

}  // namespace qv
