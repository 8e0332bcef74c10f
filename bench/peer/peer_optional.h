// Flat API functions that not every library provides, looked up at run time
// so that one source links against each of them; a null pointer means the
// library lacks the call and the workload that needs it reports "missing".
#pragma once

#include <dlfcn.h>

#include "gdiplusflat.h"

namespace peerbench {

using SetPenDashStyleFn = GpStatus(WINGDIPAPI*)(GpPen* pen, GpDashStyle dashStyle);
using SetImageAttributesColorKeysFn = GpStatus(WINGDIPAPI*)(GpImageAttributes* imageattr, Gdiplus::ColorAdjustType type,
                                                            BOOL enableFlag, Gdiplus::ARGB colorLow,
                                                            Gdiplus::ARGB colorHigh);

template <class Fn>
Fn optionalCall(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace peerbench
