// The rendering platform's public header: types, the flat API and the
// wrapper classes.
#ifndef QV_GDIPLUS_H
#define QV_GDIPLUS_H

#include "windows.h"
#include "gdiplustypes.h"
#include "gdiplusflat.h"
#include "gdiplusclasses.h"

#endif
