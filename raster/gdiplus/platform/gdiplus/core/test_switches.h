// Switches and counters for the tests. They are not part of the installed
// headers and carry no export mark: the shared library keeps them hidden,
// the static library the tests link reaches them.
#ifndef QV_GDIPLUS_TEST_SWITCHES_H
#define QV_GDIPLUS_TEST_SWITCHES_H

#include "gdiplusflat.h"

extern "C" {
// Makes the n-th GdipAlloc from now return null (n >= 1); 0 turns it off.
void WINGDIPAPI QVGdipFailNthAllocation(INT n);
// Whether the platform runs, with which token, and how often it was started
// and stopped in this process.
void WINGDIPAPI QVGdipGetStartupState(BOOL* running, ULONG_PTR* token, LONG* startups, LONG* shutdowns);
// Number of live native objects of every kind, Win32 stand-ins included.
UINT WINGDIPAPI QVGdipLiveObjectCount(void);
}

#endif
