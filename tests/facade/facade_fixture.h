// Shared pieces of the facade tests: the platform's start-up state and a
// fixture with one facade and a small DIB canvas to draw on.
#pragma once

#include <gtest/gtest.h>

#include "facade/qvgdiplus_impl.h"
#include "gdiplus/core/test_switches.h"
#include "support/pixels.h"

namespace qvfacadetest {

struct StartupState {
  BOOL running = FALSE;
  ULONG_PTR token = 0;
  LONG startups = 0;
  LONG shutdowns = 0;
};

inline StartupState startupState() {
  StartupState s;
  QVGdipGetStartupState(&s.running, &s.token, &s.startups, &s.shutdowns);
  return s;
}

// One facade, a 32 x 32 top-down canvas and a surface on it.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
    ASSERT_NE(graphics, nullptr);
    ASSERT_EQ(graphics->GetLastStatus(), Gdiplus::Ok);
  }
  void TearDown() override { facade.DeleteGraphics(&graphics); }

  QVGdiPlusImpl facade;
  qvtest::DibCanvas canvas{32, 32};
  Gdiplus::Graphics* graphics = nullptr;
};

}  // namespace qvfacadetest
