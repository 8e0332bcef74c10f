// The flat API: extern "C" functions with the published names, parameter
// lists and Status results, over the opaque native types. Nothing here
// throws; every argument is checked before any work is done.
#ifndef QV_GDIPLUS_FLAT_H
#define QV_GDIPLUS_FLAT_H

#include <stddef.h>

#include "gdiplustypes.h"

extern "C" {

using Gdiplus::ARGB;
using Gdiplus::REAL;

// Start-up and memory.
QV_GDIP_API GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const Gdiplus::GdiplusStartupInput* input,
                                           Gdiplus::GdiplusStartupOutput* output);
// Takes the token by value, as GdiplusStartup stored it, so the caller's own copy keeps its old
// value afterwards. Native objects have to be deleted before this call, and with no result there
// is no status to test.
QV_GDIP_API void WINAPI GdiplusShutdown(ULONG_PTR token);
// Failure shows as a null pointer, not as a Status, so callers must test the result. A block from
// here goes back through GdipFree, not through free or delete.
QV_GDIP_API void* WINGDIPAPI GdipAlloc(size_t size);
QV_GDIP_API void WINGDIPAPI GdipFree(void* ptr);

// Graphics.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFromHDC2(HDC hdc, HANDLE hDevice, GpGraphics** graphics);
// The graphics draws into the image's own pixels, so the image has to outlive it: delete the
// graphics first, then dispose the image.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
// Ends the graphics object but not the HDC it was made from, which stays the caller's to release.
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics);
QV_GDIP_API GpStatus WINGDIPAPI GdipFlush(GpGraphics* graphics, GpFlushIntention intention);
// Opens a bracket that GdipReleaseDC closes with the same hdc. In between the graphics counts as
// busy, and drawing goes through the HDC.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetDC(GpGraphics* graphics, HDC* hdc);
QV_GDIP_API GpStatus WINGDIPAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
// The unit sets how page coordinates become device pixels, after the world transform has run. With
// inches at 96 dpi, a length of 2 covers 2 * 96 = 192 pixels.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
// Multiplies on top of the page unit: a scale of 0.5 turns those 192 pixels into 96.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPageScale(GpGraphics* graphics, REAL scale);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPageScale(GpGraphics* graphics, REAL* scale);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
// Fills a matrix the caller already owns; it takes a GpMatrix*, not a GpMatrix**, so create one
// first and delete it afterwards.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipResetWorldTransform(GpGraphics* graphics);
QV_GDIP_API GpStatus WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics, GDIPCONST GpMatrix* matrix,
                                                           GpMatrixOrder order);
// The order decides which step a point meets first. With a world scale of 2 in place and dx = 10,
// prepending sends x = 1 to (1 + 10) * 2 = 22, while appending sends it to 1 * 2 + 10 = 12.
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy,
                                                            GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
// The angle is in degrees, not radians. Positive angles turn clockwise on a y-down surface: 90
// takes (1, 0) to (0, 1).
QV_GDIP_API GpStatus WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);
// Rewrites the array in place, so keep a copy if the source values are still needed. The
// destination space comes before the source space, and swapping the two applies the inverse
// mapping.
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace destSpace,
                                                    GpCoordinateSpace srcSpace, GpPointF* points, INT count);
// Integer points cannot hold fractions, so a round trip may not return the starting values: a
// scale of 0.5 takes x = 3 to 1.5, which has to become a whole number.
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace destSpace,
                                                     GpCoordinateSpace srcSpace, GpPoint* points, INT count);
// Source-over blends by alpha, source-copy overwrites, alpha included. Drawing a half-transparent
// colour with source-copy therefore leaves half-transparent pixels, whatever was there before.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetCompositingMode(GpGraphics* graphics, Gdiplus::CompositingMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetCompositingMode(GpGraphics* graphics, Gdiplus::CompositingMode* mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics, Gdiplus::CompositingQuality quality);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetCompositingQuality(GpGraphics* graphics,
                                                          Gdiplus::CompositingQuality* quality);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint* mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetTextContrast(GpGraphics* graphics, UINT contrast);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextContrast(GpGraphics* graphics, UINT* contrast);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode* mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode* mode);
// Shifts the origin of hatch and dither patterns, not the coordinates of what is drawn.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y);
// The state value is a ticket for GdipRestoreGraphics, and saves nest. After saving A and then B,
// restoring A also drops B, so B must not be restored later.
QV_GDIP_API GpStatus WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, Gdiplus::GraphicsState* state);
QV_GDIP_API GpStatus WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, Gdiplus::GraphicsState state);
// The region is read in device units, so the world transform does not move it.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, Gdiplus::CombineMode combineMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics);
// The answer arrives in result; the returned Status tells only whether the question could be
// answered.
QV_GDIP_API GpStatus WINGDIPAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
// Alpha sits in the top byte of the colour: 0xFF0000FF is opaque blue, 0x000000FF is fully
// transparent.
QV_GDIP_API GpStatus WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color);

// Matrix.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateMatrix(GpMatrix** matrix);
// Points are row vectors: x' = m11 * x + m21 * y + dx and y' = m12 * x + m22 * y + dy. The
// elements (2, 0, 0, 3, 10, 20) take (1, 1) to (12, 23).
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy,
                                                  GpMatrix** matrix);
// The clone is a separate object and needs its own GdipDeleteMatrix.
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22,
                                                      REAL dx, REAL dy);
// No count is passed, so matrixOut must have room for six REALs, filled in the order m11, m12,
// m21, m22, dx, dy.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetMatrixElements(GDIPCONST GpMatrix* matrix, REAL* matrixOut);
// The product lands in matrix, while matrix2 is an operand. Matrix products do not commute, so the
// order changes the result.
QV_GDIP_API GpStatus WINGDIPAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY,
                                                    GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
// Inverts in place and fails for a singular matrix, such as m11 = 1, m12 = 2, m21 = 2, m22 = 4,
// whose determinant is 1 * 4 - 2 * 2 = 0. GdipIsMatrixInvertible can ask beforehand.
QV_GDIP_API GpStatus WINGDIPAPI GdipInvertMatrix(GpMatrix* matrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipIsMatrixIdentity(GDIPCONST GpMatrix* matrix, BOOL* result);
QV_GDIP_API GpStatus WINGDIPAPI GdipIsMatrixInvertible(GDIPCONST GpMatrix* matrix, BOOL* result);

// Images and bitmaps.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride,
                                                          Gdiplus::PixelFormat format, BYTE* scan0,
                                                          GpBitmap** bitmap);
// Bitmaps end here too, as GpImage. A scan0 buffer handed to GdipCreateBitmapFromScan0 stays the
// caller's and may be freed only after this call.
QV_GDIP_API GpStatus WINGDIPAPI GdipDisposeImage(GpImage* image);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageType(GpImage* image, Gdiplus::ImageType* type);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImagePixelFormat(GpImage* image, Gdiplus::PixelFormat* format);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
// Changes the stated dpi, not the pixels: a bitmap 192 pixels wide measures 2 inches at 96 dpi and
// 1 inch at 192.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
// On return lockedBitmapData describes the locked pixels, with row y starting at Scan0 + y *
// Stride. Stride is in bytes and can be negative, so step by it, not by width times pixel size.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, GDIPCONST GpRect* rect, UINT flags,
                                                   Gdiplus::PixelFormat format, Gdiplus::BitmapData* lockedBitmapData);
// Needs the BitmapData that the lock filled in. Pixels locked for writing in another format are
// converted back here, so the Scan0 pointer is finished with after this call.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, Gdiplus::BitmapData* lockedBitmapData);

// Deletion of the remaining native kinds (their makers come with drawing).
QV_GDIP_API GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* fontFamily);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeletePath(GpPath* path);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteRegion(GpRegion* region);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteStringFormat(GpStringFormat* format);
QV_GDIP_API GpStatus WINGDIPAPI GdipDisposeImageAttributes(GpImageAttributes* imageattr);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap);

// ---- Stand-in only: test seams --------------------------------------------

// Makes the n-th GdipAlloc from now return null (n >= 1); 0 turns it off.
QV_GDIP_API void WINGDIPAPI QVGdipFailNthAllocation(INT n);
// Whether the platform runs, with which token, and how often it was started
// and stopped in this process.
QV_GDIP_API void WINGDIPAPI QVGdipGetStartupState(BOOL* running, ULONG_PTR* token, LONG* startups,
                                                  LONG* shutdowns);
// Number of live native objects of every kind, Win32 stand-ins included.
QV_GDIP_API UINT WINGDIPAPI QVGdipLiveObjectCount(void);

}  // extern "C"

#endif
