// The rendering platform's public header: types, the flat API and the
// wrapper classes.
#ifndef QV_GDIPLUS_H
#define QV_GDIPLUS_H

#include "gdiplusclasses.h"
#include "gdiplusflat.h"
#include "gdiplustypes.h"
#include "windows.h"

#endif
