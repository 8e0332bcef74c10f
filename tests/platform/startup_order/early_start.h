// What a start-up made from a static initializer saw.
#pragma once

#include "gdiplus.h"
#include "gdiplus/core/test_switches.h"

struct EarlyStart {
  Gdiplus::Status status;
  ULONG_PTR token;
  BOOL running;       // QVGdipGetStartupState right after the start-up
  ULONG_PTR current;  // the token it reported
};

// Filled before main by a static initializer in another translation unit.
const EarlyStart& earlyStart();
