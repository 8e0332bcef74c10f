// The platform, started once for the whole fuzzing process.
#pragma once

#include "gdiplus.h"
#include "windows.h"

namespace qvfuzz {

inline void startPlatformOnce() {
  static ULONG_PTR token = [] {
    ULONG_PTR t = 0;
    Gdiplus::GdiplusStartupInput input;
    if (GdiplusStartup(&t, &input, nullptr) != Gdiplus::Ok) __builtin_trap();
    return t;
  }();
  (void)token;
}

}  // namespace qvfuzz
