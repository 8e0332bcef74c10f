// The two exported functions that create and destroy the drawing facade.
#include "exports/qvgdiplus.h"
#include "facade/qvgdiplus_impl.h"

extern "C" {

QV_EXPORT QVGdiPlus* CreateGdiPlus(void) {
  // Null when the facade cannot be allocated; the platform is then left as
  // it was.
  return new QVGdiPlusImpl();
}

QV_EXPORT bool DestroyGdiPlus(QVGdiPlus* facade) {
  if (!facade) return false;
  delete facade;  // virtual: releases the facade's objects, maybe stops the platform
  return true;
}

}  // extern "C"
