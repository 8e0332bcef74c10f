// What the ported drawing code reports back to its test.
#pragma once

#include "gdiplus.h"
#include "windows.h"

struct PortedResults {
  Gdiplus::Status text = Gdiplus::GenericError;
  Gdiplus::Status image = Gdiplus::GenericError;
  INT flatPoints = 0;
};

// Starts the platform, paints on the DC, stops the platform; 0 when the
// start-up succeeded.
int PaintLikeAPortedProgram(HDC hdc, PortedResults* results);
