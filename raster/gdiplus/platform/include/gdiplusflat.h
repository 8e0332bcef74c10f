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
// Takes by value the token that GdiplusStartup wrote through its pointer, so the caller has to
// keep it between the two calls. The return type is void, so a bad token cannot be reported.
// Native objects should be deleted before this call, because their own deletion functions belong
// to the started-up library.
QV_GDIP_API void WINAPI GdiplusShutdown(ULONG_PTR token);
// One of the few functions here that give no status: a failed allocation shows up as a null
// pointer, which the caller has to test. The block must go back through GdipFree, not free or
// delete, since the library's heap need not be the caller's.
QV_GDIP_API void* WINGDIPAPI GdipAlloc(size_t size);
// The partner of GdipAlloc and meant for its blocks alone. Objects handed out through a GpXxx**
// parameter have deletion functions of their own, and freeing them here would skip whatever those
// functions release.
QV_GDIP_API void WINGDIPAPI GdipFree(void* ptr);

// Graphics.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFromHDC(HDC hdc, GpGraphics** graphics);
// Same result as GdipCreateFromHDC, with a device handle beside the DC, as the Graphics
// constructor with a HANDLE argument needs. Both handles stay the caller's.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFromHDC2(HDC hdc, HANDLE hDevice, GpGraphics** graphics);
// Gives a Graphics that draws into the image instead of a DC. The image must outlive it, and the
// caller ends it with GdipDeleteGraphics. For a metafile that deletion is also what finishes the
// recording, so a header or an HENHMETAFILE should be asked for after it, not before.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
// Ends the Graphics but not what it draws on: the HDC or image it was made from still belongs to
// the caller. Delete the Graphics first and release the DC or dispose of the image afterwards.
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteGraphics(GpGraphics* graphics);
// The intention picks between starting the pending drawing and also waiting until it is done. Code
// that goes on to touch the same surface with plain GDI needs the waiting kind, or the two sets of
// output may land in the wrong order.
QV_GDIP_API GpStatus WINGDIPAPI GdipFlush(GpGraphics* graphics, GpFlushIntention intention);
// Lends out a DC for GDI drawing on the same surface. Until GdipReleaseDC is called the Graphics
// counts as busy, and other calls on it fail with ObjectBusy, so the two calls should bracket the
// GDI work closely.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetDC(GpGraphics* graphics, HDC* hdc);
// The hdc has to be the one GdipGetDC gave for this same Graphics. It is passed by value, so the
// caller's copy still holds the old handle afterwards and must not be used again.
QV_GDIP_API GpStatus WINGDIPAPI GdipReleaseDC(GpGraphics* graphics, HDC hdc);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetDpiX(GpGraphics* graphics, REAL* dpi);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetDpiY(GpGraphics* graphics, REAL* dpi);
// Together with the page scale and the dpi, the unit fixes how page coordinates become device
// pixels. With UnitInch, a page scale of 0.5 and 96 dpi, a length of 1 becomes 1 * 0.5 * 96 = 48
// pixels. UnitWorld is not a valid page unit, since the page transform comes after the world
// transform.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPageUnit(GpGraphics* graphics, GpUnit unit);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPageUnit(GpGraphics* graphics, GpUnit* unit);
// Multiplies the factor that comes from the page unit, so it must be a usable positive number; a
// zero scale would collapse the drawing to a point and leave no way back from device to world
// coordinates.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPageScale(GpGraphics* graphics, REAL scale);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPageScale(GpGraphics* graphics, REAL* scale);
// Replaces the whole world transform, unlike the multiply, translate, scale and rotate calls
// below, which combine with what is there. Code that wants to undo a change should fetch the old
// matrix first or use GdipSaveGraphics.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
// Writes into a matrix the caller has already made, as the single pointer shows; nothing is
// allocated. Call GdipCreateMatrix first, and delete that matrix as usual when finished.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipResetWorldTransform(GpGraphics* graphics);
// The order says on which side the new matrix goes. With a translation by 10 already set,
// multiplying by a scale of 2 sends x = 5 to 5 * 2 + 10 = 20 when prepended, but to (5 + 10) * 2 =
// 30 when appended. Prepending acts on the coordinates first, before the existing transform.
QV_GDIP_API GpStatus WINGDIPAPI GdipMultiplyWorldTransform(GpGraphics* graphics, GDIPCONST GpMatrix* matrix,
                                                           GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateWorldTransform(GpGraphics* graphics, REAL dx, REAL dy,
                                                            GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipScaleWorldTransform(GpGraphics* graphics, REAL sx, REAL sy, GpMatrixOrder order);
// The angle is in degrees, not radians, and turns about the origin of the coordinates. With y
// pointing down, a positive angle looks clockwise. To turn about another point, translate it to
// the origin, rotate, and translate back.
QV_GDIP_API GpStatus WINGDIPAPI GdipRotateWorldTransform(GpGraphics* graphics, REAL angle, GpMatrixOrder order);
// Converts the points in place: the array is both input and output, so keep a copy if the
// originals are still needed. The destination space comes before the source space in the list, and
// as both have the same type a swap compiles and converts the wrong way.
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformPoints(GpGraphics* graphics, GpCoordinateSpace destSpace,
                                                    GpCoordinateSpace srcSpace, GpPointF* points, INT count);
// Results go back into integer points, so fractions are lost. A trip from world to device and back
// need not return the starting values: under a scale of 0.5 the neighbours 4 and 5 map to 2 and
// 2.5, which integers cannot both keep exactly.
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformPointsI(GpGraphics* graphics, GpCoordinateSpace destSpace,
                                                     GpCoordinateSpace srcSpace, GpPoint* points, INT count);
// SourceOver blends by alpha, while SourceCopy overwrites the pixel, alpha included. Opaque white
// over black looks the same in both modes; white with alpha 128 gives mid grey under SourceOver,
// but under SourceCopy stores a half-transparent white pixel.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetCompositingMode(GpGraphics* graphics, Gdiplus::CompositingMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetCompositingMode(GpGraphics* graphics, Gdiplus::CompositingMode* mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetCompositingQuality(GpGraphics* graphics, Gdiplus::CompositingQuality quality);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetCompositingQuality(GpGraphics* graphics, Gdiplus::CompositingQuality* quality);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetSmoothingMode(GpGraphics* graphics, Gdiplus::SmoothingMode* mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextRenderingHint(GpGraphics* graphics, Gdiplus::TextRenderingHint* mode);
// The contrast tunes the gamma used for antialiased text, so it does nothing visible under a hint
// that draws without smoothing. GDI+ takes values from 0 to 12.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetTextContrast(GpGraphics* graphics, UINT contrast);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextContrast(GpGraphics* graphics, UINT* contrast);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetInterpolationMode(GpGraphics* graphics, Gdiplus::InterpolationMode* mode);
// Decides whether a pixel's centre lies on whole coordinates or half a pixel in. The half-pixel
// modes shift drawing by 0.5, which matters for the edges of smoothed shapes and for which source
// pixels a scaled image samples.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode mode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPixelOffsetMode(GpGraphics* graphics, Gdiplus::PixelOffsetMode* mode);
// Moves the point from which hatch patterns are laid. As those patterns repeat every 8 pixels, x
// origins of 3 and 11 give the same picture. Code that scrolls a surface has to move the origin
// with it, or old and new hatching will not meet.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetRenderingOrigin(GpGraphics* graphics, INT x, INT y);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetRenderingOrigin(GpGraphics* graphics, INT* x, INT* y);
// Hands back a token for the current settings, transform and clip. The token means something only
// to the Graphics that gave it, and it is passed by value to GdipRestoreGraphics.
QV_GDIP_API GpStatus WINGDIPAPI GdipSaveGraphics(GpGraphics* graphics, Gdiplus::GraphicsState* state);
// Saved states nest. After saving A and then B, restoring A also drops B, so B's token can no
// longer be used. Restore in the reverse order of saving, or go straight back to the outermost
// state that is wanted.
QV_GDIP_API GpStatus WINGDIPAPI GdipRestoreGraphics(GpGraphics* graphics, Gdiplus::GraphicsState state);
// The HRGN is in device pixels, as GDI regions are, so the world and page transforms do not move
// it, unlike the rectangle and path forms below. The handle stays the caller's to delete.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipHrgn(GpGraphics* graphics, HRGN hRgn, Gdiplus::CombineMode combineMode);
// Makes the clip infinite again instead of empty, so drawing is limited just by the surface
// itself. To return to an earlier, smaller clip, use a saved state or a region fetched with
// GdipGetClip.
QV_GDIP_API GpStatus WINGDIPAPI GdipResetClip(GpGraphics* graphics);
// The answer comes through result and the return value says whether the question could be
// answered. Test the status first: a failed call must not be read as "not empty".
QV_GDIP_API GpStatus WINGDIPAPI GdipIsClipEmpty(GpGraphics* graphics, BOOL* result);
// Combines the clip of srcgraphics into that of graphics. The first argument is the one that
// changes; both have the same type, so a swap compiles.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipGraphics(GpGraphics* graphics, GpGraphics* srcgraphics,
                                                    Gdiplus::CombineMode combineMode);
// The rectangle is in world coordinates and is combined with the present clip according to
// combineMode. With a clip of (0, 0, 100, 100), intersecting with x 50, y 50, width 100, height
// 100 leaves (50, 50, 50, 50), while Replace takes the new rectangle whole. The last two numbers
// are sizes, not a right and bottom edge.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipRect(GpGraphics* graphics, REAL x, REAL y, REAL width, REAL height,
                                                Gdiplus::CombineMode combineMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipRectI(GpGraphics* graphics, INT x, INT y, INT width, INT height,
                                                 Gdiplus::CombineMode combineMode);
// The path's own fill mode decides which parts of overlapping or self-crossing figures count as
// inside, so set it with GdipSetPathFillMode before this call.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipPath(GpGraphics* graphics, GpPath* path, Gdiplus::CombineMode combineMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetClipRegion(GpGraphics* graphics, GpRegion* region,
                                                  Gdiplus::CombineMode combineMode);
// Shifts the present clip and leaves the world transform alone. An infinite clip has no edges to
// move, so shifting it changes nothing.
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateClip(GpGraphics* graphics, REAL dx, REAL dy);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateClipI(GpGraphics* graphics, INT dx, INT dy);
// Fills a region that the caller has already made with one of the GdipCreateRegion calls. What
// that region held before is replaced.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetClip(GpGraphics* graphics, GpRegion* region);
// Gives the smallest rectangle around the clip, in world coordinates. For a clip that is not a
// rectangle this covers more than the clip does, so a point inside the bounds may still be clipped
// away.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetClipBounds(GpGraphics* graphics, GpRectF* rect);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetClipBoundsI(GpGraphics* graphics, GpRect* rect);
// Sets the pixels to the colour, alpha included, instead of blending it, so clearing with alpha 0
// makes an ARGB bitmap transparent. The clip still applies: with a clip set, the pixels outside it
// are untouched.
QV_GDIP_API GpStatus WINGDIPAPI GdipGraphicsClear(GpGraphics* graphics, ARGB color);

// Matrix.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateMatrix(GpMatrix** matrix);
// The elements follow the row-vector rule: x' = m11*x + m21*y + dx and y' = m12*x + m22*y + dy.
// With 2, 0, 0, 3, 10, 20 the point (4, 5) goes to (18, 35). Swapping m12 and m21 turns a rotation
// the other way.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy,
                                                  GpMatrix** matrix);
// Makes a second matrix that can be changed without touching the first. Both need their own
// GdipDeleteMatrix.
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** cloneMatrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteMatrix(GpMatrix* matrix);
// Overwrites all six elements of an existing matrix, in the same order as GdipCreateMatrix2, and
// spares a delete and a create.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx,
                                                      REAL dy);
// matrixOut must have room for six REALs, written in the order m11, m12, m21, m22, dx, dy. No
// length is passed, so a shorter array cannot be detected and would be overrun.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetMatrixElements(GDIPCONST GpMatrix* matrix, REAL* matrixOut);
// The product is stored in matrix; matrix2 is just the other factor. Matrix products do not
// commute, so the order changes the result as soon as a translation meets a scale or a rotation.
QV_GDIP_API GpStatus WINGDIPAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* matrix2, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, GpMatrixOrder order);
// Inverts in place and fails for a matrix whose determinant m11*m22 - m12*m21 is 0. Elements 1, 2,
// 2, 4 give 4 - 4 = 0 and cannot be inverted; 2, 0, 0, 4 give 8 and invert to 0.5, 0, 0, 0.25.
// Since the original is overwritten, clone it first if both are needed.
QV_GDIP_API GpStatus WINGDIPAPI GdipInvertMatrix(GpMatrix* matrix);
// Overwrites the points with their images. The count is in points, not in REALs or bytes.
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* pts, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* pts, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipIsMatrixIdentity(GDIPCONST GpMatrix* matrix, BOOL* result);
// Lets a caller test before GdipInvertMatrix. The yes or no is in result; a matrix that cannot be
// inverted is an ordinary answer here, not an error status.
QV_GDIP_API GpStatus WINGDIPAPI GdipIsMatrixInvertible(GDIPCONST GpMatrix* matrix, BOOL* result);

// Images and bitmaps.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride,
                                                          Gdiplus::PixelFormat format, BYTE* scan0, GpBitmap** bitmap);
// The one deletion function for bitmaps and metafiles alike, both being kinds of GpImage. A pixel
// buffer passed as scan0 to GdipCreateBitmapFromScan0 remains the caller's: it has to stay valid
// until this call and is freed by the caller afterwards.
QV_GDIP_API GpStatus WINGDIPAPI GdipDisposeImage(GpImage* image);
// Tells a bitmap from a metafile behind a plain GpImage pointer. Ask this before treating the
// pointer as a GpBitmap for the pixel and lock calls below.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageType(GpImage* image, Gdiplus::ImageType* type);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImagePixelFormat(GpImage* image, Gdiplus::PixelFormat* format);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* resolution);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageVerticalResolution(GpImage* image, REAL* resolution);
// Changes no pixels, just the dots per inch stored with them, and with that the size at which the
// image is drawn when no size is given. A bitmap 300 pixels wide set to 150 dpi is 2 inches wide,
// so GdipDrawImage makes it 192 pixels wide on a 96 dpi surface.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL xdpi, REAL ydpi);
// Valid x runs from 0 to width - 1, and y likewise with the height. The colour comes back as
// 0xAARRGGBB whatever the bitmap's own format, so 0x80FF0000 is red at about half opacity.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color);
// The colour is fitted to the bitmap's pixel format, so a format without alpha cannot hold the top
// byte and reading the pixel back may give another value. For more than a few pixels,
// GdipBitmapLockBits avoids a call per pixel.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color);
// Gives direct access to the pixels of rect, in the format asked for and not necessarily the
// bitmap's own. Step from row to row by the Stride in the BitmapData, not by width times pixel
// size: 5 pixels of 24 bits take 15 bytes, but rows padded to 4 bytes are 16 apart. Stride may
// also be negative for bottom-up rows. A bitmap already locked cannot be locked again.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, GDIPCONST GpRect* rect, UINT flags,
                                                   Gdiplus::PixelFormat format, Gdiplus::BitmapData* lockedBitmapData);
// Needs the same BitmapData that the lock filled in. If the lock was for writing, changes made in
// a converted buffer reach the bitmap at this point, so skipping the call can lose them. The Scan0
// pointer must not be used afterwards.
QV_GDIP_API GpStatus WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, Gdiplus::BitmapData* lockedBitmapData);

// Metafiles: recordings into memory or into a file, drawn through the
// Graphics that GdipGetImageGraphicsContext gives for them. A null frame
// rectangle makes the frame the extent of what was drawn. The description
// follows the metafile convention: application name, NUL, picture name,
// NUL, NUL (it ends at its first pair of NULs).
QV_GDIP_API GpStatus WINGDIPAPI GdipRecordMetafile(HDC referenceHdc, Gdiplus::EmfType type,
                                                   GDIPCONST GpRectF* frameRect, Gdiplus::MetafileFrameUnit frameUnit,
                                                   GDIPCONST WCHAR* description, GpMetafile** metafile);
// As GdipRecordMetafile with an integer frame. The rectangle is read in frameUnit, so the same
// numbers mean different sizes in pixels and in millimetres. The reference DC supplies the device
// measurements for the recording and remains the caller's.
QV_GDIP_API GpStatus WINGDIPAPI GdipRecordMetafileI(HDC referenceHdc, Gdiplus::EmfType type,
                                                    GDIPCONST GpRect* frameRect, Gdiplus::MetafileFrameUnit frameUnit,
                                                    GDIPCONST WCHAR* description, GpMetafile** metafile);
// Records to the named file instead of memory. The file is complete once the Graphics drawing into
// the metafile has been deleted, so do not open or copy it before then.
QV_GDIP_API GpStatus WINGDIPAPI GdipRecordMetafileFileName(GDIPCONST WCHAR* fileName, HDC referenceHdc,
                                                           Gdiplus::EmfType type, GDIPCONST GpRectF* frameRect,
                                                           Gdiplus::MetafileFrameUnit frameUnit,
                                                           GDIPCONST WCHAR* description, GpMetafile** metafile);
QV_GDIP_API GpStatus WINGDIPAPI GdipRecordMetafileFileNameI(GDIPCONST WCHAR* fileName, HDC referenceHdc,
                                                            Gdiplus::EmfType type, GDIPCONST GpRect* frameRect,
                                                            Gdiplus::MetafileFrameUnit frameUnit,
                                                            GDIPCONST WCHAR* description, GpMetafile** metafile);
// Fills a MetafileHeader owned by the caller. For a recording, the bounds are settled when its
// Graphics is deleted.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetMetafileHeaderFromMetafile(GpMetafile* metafile,
                                                                  Gdiplus::MetafileHeader* header);
// The finished recording as an HENHMETAFILE (free it with
// DeleteEnhMetaFile); the metafile object is left without a picture.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetHemfFromMetafile(GpMetafile* metafile, HENHMETAFILE* hEmf);

// Metafiles read from a file or from an HENHMETAFILE (deleted with the
// metafile when deleteEmf is TRUE), drawn by every GdipDrawImage form: the
// frame, or a source rectangle in its pixels, onto the destination.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateMetafileFromFile(GDIPCONST WCHAR* file, GpMetafile** metafile);
// With deleteEmf FALSE the handle stays the caller's: it has to live as long as the metafile and
// be freed with DeleteEnhMetaFile after that. With TRUE the caller must not free it as well, or it
// would be deleted twice.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateMetafileFromEmf(HENHMETAFILE hEmf, BOOL deleteEmf, GpMetafile** metafile);
// Reads the description of a metafile on disk without giving back a metafile object, so there is
// nothing to dispose of.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetMetafileHeaderFromFile(GDIPCONST WCHAR* filename,
                                                              Gdiplus::MetafileHeader* header);
// Gives the image's own rectangle and the unit it is measured in. For a metafile the origin need
// not be (0, 0), so pass the whole rectangle as the source when drawing all of it; taking just
// width and height from 0 can cut off an edge.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetImageBounds(GpImage* image, GpRectF* srcRect, GpUnit* srcUnit);
// Enumeration: the callback sees each record that drawing would play and
// may play it onto the destination with GdipPlayMetafileRecord.
QV_GDIP_API GpStatus WINGDIPAPI GdipEnumerateMetafileDestRect(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                              GDIPCONST GpRectF* destRect,
                                                              Gdiplus::EnumerateMetafileProc callback,
                                                              void* callbackData,
                                                              GDIPCONST GpImageAttributes* imageAttributes);
// The callback returns TRUE to go on and FALSE to stop the enumeration early. callbackData is
// handed to it unchanged, which is how a C callback reaches the caller's own state.
QV_GDIP_API GpStatus WINGDIPAPI GdipEnumerateMetafileDestRectI(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                               GDIPCONST GpRect* destRect,
                                                               Gdiplus::EnumerateMetafileProc callback,
                                                               void* callbackData,
                                                               GDIPCONST GpImageAttributes* imageAttributes);
// Takes a single point for the upper-left corner, so the size comes from the metafile itself and
// not from the caller.
QV_GDIP_API GpStatus WINGDIPAPI GdipEnumerateMetafileDestPoint(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                               GDIPCONST GpPointF* destPoint,
                                                               Gdiplus::EnumerateMetafileProc callback,
                                                               void* callbackData,
                                                               GDIPCONST GpImageAttributes* imageAttributes);
QV_GDIP_API GpStatus WINGDIPAPI GdipEnumerateMetafileDestPointI(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                                GDIPCONST GpPoint* destPoint,
                                                                Gdiplus::EnumerateMetafileProc callback,
                                                                void* callbackData,
                                                                GDIPCONST GpImageAttributes* imageAttributes);
// Meant to be called from within an enumeration callback, with the type, flags, size and data that
// the callback has just received. Outside an enumeration there is no destination to play onto.
// dataSize is in bytes.
QV_GDIP_API GpStatus WINGDIPAPI GdipPlayMetafileRecord(GDIPCONST GpMetafile* metafile,
                                                       Gdiplus::EmfPlusRecordType recordType, UINT flags, UINT dataSize,
                                                       GDIPCONST BYTE* data);

// Image attributes, image drawing and cached bitmaps.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateImageAttributes(GpImageAttributes** imageattr);
// Makes an independent copy, so one set of adjustments can be varied for a single drawing. The
// copy needs its own GdipDisposeImageAttributes.
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneImageAttributes(GDIPCONST GpImageAttributes* imageattr,
                                                         GpImageAttributes** cloneImageattr);
// Adjustments are kept per ColorAdjustType, so resetting one category leaves the others. A caller
// that set the bitmap category must name that category here as well.
QV_GDIP_API GpStatus WINGDIPAPI GdipResetImageAttributes(GpImageAttributes* imageattr, Gdiplus::ColorAdjustType type);
// mapSize counts ColorMap entries, not bytes. enableFlag FALSE switches the table off for that
// category, in which case the map is not needed. An entry matches its old colour exactly, alpha
// included, so near shades stay as they are.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetImageAttributesRemapTable(GpImageAttributes* imageattr,
                                                                 Gdiplus::ColorAdjustType type, BOOL enableFlag,
                                                                 UINT mapSize, GDIPCONST Gdiplus::ColorMap* map);
// The matrix is 5 x 5 and works on channels scaled to 0..1, with the fifth row added as an offset.
// An identity matrix whose fourth diagonal entry is 0.5 turns alpha 1.0 into 0.5 and leaves the
// colours alone. grayMatrix matters when flags ask for separate treatment of greys.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetImageAttributesColorMatrix(GpImageAttributes* imageattr,
                                                                  Gdiplus::ColorAdjustType type, BOOL enableFlag,
                                                                  GDIPCONST Gdiplus::ColorMatrix* colorMatrix,
                                                                  GDIPCONST Gdiplus::ColorMatrix* grayMatrix,
                                                                  Gdiplus::ColorMatrixFlags flags);
// Makes a range of colours transparent. Red, green and blue are each compared with both limits,
// and all three must lie within them: with limits (10, 10, 10) and (20, 20, 20), (15, 12, 20)
// vanishes but (15, 12, 21) stays.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetImageAttributesColorKeys(GpImageAttributes* imageattr,
                                                                Gdiplus::ColorAdjustType type, BOOL enableFlag,
                                                                ARGB colorLow, ARGB colorHigh);
// Decides what is sampled outside the image's edges. With WrapModeClamp, argb is the colour used
// there; the tiling modes repeat the image instead. This shows mostly as a border when a scaled
// image is interpolated along its edges.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetImageAttributesWrapMode(GpImageAttributes* imageAttr, Gdiplus::WrapMode wrap,
                                                               ARGB argb, BOOL clamp);
// The HBITMAP and palette stay the caller's to delete. hpal is used for bitmaps whose pixels are
// palette indexes, and hbm should not be selected into a DC during the call.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateBitmapFromHBITMAP(HBITMAP hbm, HPALETTE hpal, GpBitmap** bitmap);
// The area must be non-empty and lie within the source. The result is a bitmap of its own in the
// requested format, to be freed with GdipDisposeImage.
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneBitmapAreaI(INT x, INT y, INT width, INT height, Gdiplus::PixelFormat format,
                                                     GpBitmap* srcBitmap, GpBitmap** dstBitmap);
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneImage(GpImage* image, GpImage** cloneImage);
// No size is given, so the image is drawn at its physical size: pixels divided by its dpi, times
// the dpi of the target. Use GdipDrawImageRect with the pixel width and height when one source
// pixel should be one unit whatever the resolution.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImage(GpGraphics* graphics, GpImage* image, REAL x, REAL y);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                                                  REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width,
                                                   INT height);
// Three points give the destinations of the upper-left, upper-right and lower-left corners, and
// the fourth follows as p2 + p3 - p1. For (0, 0), (10, 0), (5, 20) it is (15, 20), so the image is
// sheared into a parallelogram.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImagePoints(GpGraphics* graphics, GpImage* image, GDIPCONST GpPointF* dstpoints,
                                                    INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImagePointsI(GpGraphics* graphics, GpImage* image, GDIPCONST GpPoint* dstpoints,
                                                     INT count);
// Draws the part of the image given by the src numbers, in srcUnit, stretched to the destination
// rectangle. The destination comes first in the list. imageAttributes may be null for no
// adjustment, and so may callback; a callback that returns TRUE stops the drawing.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty,
                                                      REAL dstwidth, REAL dstheight, REAL srcx, REAL srcy,
                                                      REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                                                      GDIPCONST GpImageAttributes* imageAttributes,
                                                      Gdiplus::DrawImageAbort callback, void* callbackData);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty,
                                                       INT dstwidth, INT dstheight, INT srcx, INT srcy, INT srcwidth,
                                                       INT srcheight, GpUnit srcUnit,
                                                       GDIPCONST GpImageAttributes* imageAttributes,
                                                       Gdiplus::DrawImageAbort callback, void* callbackData);
// Joins the source rectangle of GdipDrawImageRectRect with the three-point destination of
// GdipDrawImagePoints. srcUnit applies to the source numbers; the points are in world coordinates.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImagePointsRect(GpGraphics* graphics, GpImage* image,
                                                        GDIPCONST GpPointF* points, INT count, REAL srcx, REAL srcy,
                                                        REAL srcwidth, REAL srcheight, GpUnit srcUnit,
                                                        GDIPCONST GpImageAttributes* imageAttributes,
                                                        Gdiplus::DrawImageAbort callback, void* callbackData);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawImagePointsRectI(GpGraphics* graphics, GpImage* image,
                                                         GDIPCONST GpPoint* points, INT count, INT srcx, INT srcy,
                                                         INT srcwidth, INT srcheight, GpUnit srcUnit,
                                                         GDIPCONST GpImageAttributes* imageAttributes,
                                                         Gdiplus::DrawImageAbort callback, void* callbackData);
// Prepares the bitmap for quick drawing in the format of the given Graphics. If the display format
// changes, the cached copy no longer fits and has to be made again from the bitmap, so keep the
// original.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics,
                                                       GpCachedBitmap** cachedBitmap);
// Places the copy without scaling or turning it, so in GDI+ it fails when the world transform
// holds more than a translation. A caller should be ready to fall back to GdipDrawImage.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y);

// Pens.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
QV_GDIP_API GpStatus WINGDIPAPI GdipClonePen(GpPen* pen, GpPen** clonepen);
// The width is read in the pen's unit. In UnitWorld it grows with the transforms, so width 2 under
// a world scale of 3 draws 6 units wide; in UnitPixel it stays 2 pixels.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenWidth(GpPen* pen, REAL width);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenWidth(GpPen* pen, REAL* width);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenUnit(GpPen* pen, GpUnit unit);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenUnit(GpPen* pen, GpUnit* unit);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenColor(GpPen* pen, ARGB argb);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenColor(GpPen* pen, ARGB* argb);
// Sets three caps in one call. startCap and endCap shape the ends of an open line, and dashCap the
// ends of the dashes in between. Closed figures have no open ends, so the first two do not show on
// them.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenLineCap197819(GpPen* pen, GpLineCap startCap, GpLineCap endCap,
                                                        GpDashCap dashCap);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenStartCap(GpPen* pen, GpLineCap startCap);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenEndCap(GpPen* pen, GpLineCap endCap);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenDashCap197819(GpPen* pen, GpDashCap dashCap);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenStartCap(GpPen* pen, GpLineCap* startCap);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenEndCap(GpPen* pen, GpLineCap* endCap);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenDashCap197819(GpPen* pen, GpDashCap* dashCap);
// Picks one of the ready-made patterns. DashStyleCustom takes its pattern from
// GdipSetPenDashArray, and setting an array switches the pen to that style.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenDashStyle(GpPen* pen, GpDashStyle dashstyle);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenDashStyle(GpPen* pen, GpDashStyle* dashstyle);
// Measured in pen widths, like the dash lengths: an offset of 1.5 on a pen of width 4 starts the
// pattern 6 units in.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenDashOffset(GpPen* pen, REAL offset);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset);
// Ask for this before GdipGetPenDashArray, so that the buffer has the right number of REALs.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenDashCount(GpPen* pen, INT* count);
// The entries alternate between dash and gap and are multiples of the pen width: { 3, 1 } on a pen
// of width 2 draws dashes of 6 and gaps of 2. They must be positive, and count is the number of
// entries.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenDashArray(GpPen* pen, GDIPCONST REAL* dash, INT count);
// count says how many entries the buffer takes and should be the number GdipGetPenDashCount gave;
// it is an input, not a result.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenLineJoin(GpPen* pen, GpLineJoin lineJoin);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenLineJoin(GpPen* pen, GpLineJoin* lineJoin);
// Limits how far a pointed join may reach, as a ratio to the pen width. The ratio of a corner is 1
// / sin(angle / 2): about 1.41 at 90 degrees and 3.86 at 30. A limit of 3 therefore keeps the
// first point whole and cuts back the second.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit);

// Brushes.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color);
// Tells which kind of brush stands behind a GpBrush pointer. The getters for solid, hatch and
// texture brushes take their own types, so check here before casting to one of them.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetBrushType(GpBrush* brush, GpBrushType* type);
// Copies a brush of any kind and returns it as a plain GpBrush, so the caller casts it back to the
// kind it was. The copy is deleted separately.
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneBrush(GpBrush* brush, GpBrush** cloneBrush);

// Hatch brushes: 8 x 8 device-pixel patterns from the rendering origin.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateHatchBrush(GpHatchStyle hatchstyle, ARGB forecol, ARGB backcol,
                                                     GpHatch** brush);
// The hatch style and both colours have getters but no setters here; a different hatch needs a new
// brush.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetHatchStyle(GpHatch* brush, GpHatchStyle* hatchstyle);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetHatchForegroundColor(GpHatch* brush, ARGB* forecol);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* backcol);

// Texture brushes: a tile copied (and recoloured) when the brush is made,
// laid through the brush transform, then the world transform.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateTexture(GpImage* image, GpWrapMode wrapmode, GpTexture** texture);
// Uses just the given part of the image as the tile. The rectangle has to lie within the image, so
// a zero or oversized width is a failure and is not cut to fit.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateTexture2(GpImage* image, GpWrapMode wrapmode, REAL x, REAL y, REAL width,
                                                   REAL height, GpTexture** texture);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateTexture2I(GpImage* image, GpWrapMode wrapmode, INT x, INT y, INT width,
                                                    INT height, GpTexture** texture);
// Takes image attributes where GdipCreateTexture2 takes a wrap mode; the tiling then follows the
// attributes. As the colours are adjusted while the tile is made, later changes to the attributes
// do not reach the brush.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateTextureIA(GpImage* image, GDIPCONST GpImageAttributes* imageAttributes,
                                                    REAL x, REAL y, REAL width, REAL height, GpTexture** texture);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateTextureIAI(GpImage* image, GDIPCONST GpImageAttributes* imageAttributes,
                                                     INT x, INT y, INT width, INT height, GpTexture** texture);
// Gives an image the caller must free with GdipDisposeImage. It shows the tile, not the image
// object the brush was made from.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextureImage(GpTexture* brush, GpImage** image);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrapmode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrapmode);
// Replaces the brush's own transform, which moves the tiles within the filled shape but not the
// shape. The other transform calls below combine with it instead.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix);
QV_GDIP_API GpStatus WINGDIPAPI GdipResetTextureTransform(GpTexture* brush);
// Order works as for the world transform. With a brush translation of 10 in place, a scale of 2
// that is prepended resizes the tiles and keeps the shift at 10; appended, it doubles the shift to
// 20.
QV_GDIP_API GpStatus WINGDIPAPI GdipMultiplyTextureTransform(GpTexture* brush, GDIPCONST GpMatrix* matrix,
                                                             GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, GpMatrixOrder order);
QV_GDIP_API GpStatus WINGDIPAPI GdipRotateTextureTransform(GpTexture* brush, REAL angle, GpMatrixOrder order);

// Drawing: fills with a brush, outlines with a pen, in world coordinates.
QV_GDIP_API GpStatus WINGDIPAPI GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                                  REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                                   INT height);
// One call for count rectangles with the same brush. The result is as if they were filled one
// after another, so overlapping parts are blended twice with a half-transparent brush.
QV_GDIP_API GpStatus WINGDIPAPI GdipFillRectangles(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpRectF* rects,
                                                   INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipFillRectanglesI(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpRect* rects,
                                                    INT count);
// The last point is joined to the first, so it need not be repeated. fillMode settles the areas
// enclosed more than once: the centre of a five-pointed star drawn in one stroke is wound round
// twice, so alternate leaves it open and winding fills it.
QV_GDIP_API GpStatus WINGDIPAPI GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPointF* points,
                                                INT count, GpFillMode fillMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, GDIPCONST GpPoint* points,
                                                 INT count, GpFillMode fillMode);
// The ellipse is the one that fits the rectangle, so x and y are its upper-left corner and not its
// centre. For a circle of radius r about (cx, cy) pass cx - r, cy - r, 2r, 2r.
QV_GDIP_API GpStatus WINGDIPAPI GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                                REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width,
                                                 INT height);
// Angles are in degrees, clockwise from the x axis, and the second is a sweep and not an end
// angle. In the rectangle (0, 0, 100, 100), start 0 and sweep 90 cover the lower-right quarter,
// from (100, 50) to (50, 100).
QV_GDIP_API GpStatus WINGDIPAPI GdipFillPie(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width,
                                            REAL height, REAL startAngle, REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipFillPieI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height,
                                             REAL startAngle, REAL sweepAngle);
// Has no fill mode parameter because the path carries its own. Open figures are filled as though
// closed, without changing the path.
QV_GDIP_API GpStatus WINGDIPAPI GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2);
// count points make count - 1 joined segments, so at least two are needed, and the end is not
// joined to the start. Unlike separate GdipDrawLine calls, the inner corners get the pen's line
// join.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawLines(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPointF* points, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, GDIPCONST GpPoint* points, INT count);
// The outline is centred on the edges, so it reaches past the rectangle. With a pen 1 pixel wide,
// a width of 10 covers 11 pixel columns, x to x + 10; pass the width less 1 to stay within the
// area that GdipFillRectangle would cover.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width,
                                                  REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width,
                                                   INT height);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width,
                                                REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);
// Draws just the curve, leaving it open, so the pen's start and end caps show. GdipDrawPie takes
// the same numbers and adds the two lines to the centre.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawArc(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                                            REAL startAngle, REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawArcI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height,
                                             REAL startAngle, REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawPie(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height,
                                            REAL startAngle, REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawPieI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height,
                                             REAL startAngle, REAL sweepAngle);
// Strokes the figures as they stand: an open figure stays open, while GdipFillPath would close it
// for filling.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);

// Paths (GdipDeletePath is with the deletions below).
QV_GDIP_API GpStatus WINGDIPAPI GdipCreatePath(GpFillMode brushMode, GpPath** path);
QV_GDIP_API GpStatus WINGDIPAPI GdipClonePath(GpPath* path, GpPath** clonePath);
// Empties the path for reuse and puts its fill mode back to alternate, so a winding path has to be
// set again afterwards.
QV_GDIP_API GpStatus WINGDIPAPI GdipResetPath(GpPath* path);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetPathFillMode(GpPath* path, GpFillMode fillmode);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPathFillMode(GpPath* path, GpFillMode* fillmode);
// If the current figure already has points, a line joins its last point to (x1, y1). Adding (0,
// 0)-(10, 0) and then (20, 5)-(30, 5) thus also draws (10, 0)-(20, 5); call GdipStartPathFigure in
// between to keep them apart.
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathLine2(GpPath* path, GDIPCONST GpPointF* points, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathLine2I(GpPath* path, GDIPCONST GpPoint* points, INT count);
// The first and last points lie on the curve, and the two between them are controls that pull on
// it without, in general, being touched.
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3,
                                                  REAL x4, REAL y4);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathBezierI(GpPath* path, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4,
                                                   INT y4);
// Each curve starts where the one before it ended, so the count must be 3n + 1: 4 points make one
// curve, 7 make two, and 6 are refused.
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathBeziers(GpPath* path, GDIPCONST GpPointF* points, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathBeziersI(GpPath* path, GDIPCONST GpPoint* points, INT count);
// Adds a closed figure of its own, so unlike GdipAddPathLine2 it is not joined to what came
// before, and the closing corner gets a line join.
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathPolygon(GpPath* path, GDIPCONST GpPointF* points, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathPolygonI(GpPath* path, GDIPCONST GpPoint* points, INT count);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height);
// An arc continues the current figure, with a line from its last point to the arc's start. This is
// how a rounded rectangle is built: four arcs in turn, with the straight sides coming from those
// joining lines.
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                                               REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle,
                                                REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL startAngle,
                                               REAL sweepAngle);
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathPieI(GpPath* path, INT x, INT y, INT width, INT height, REAL startAngle,
                                                REAL sweepAngle);
// Begins a new figure and leaves the previous one open. It adds no points, so the point count
// stays the same.
QV_GDIP_API GpStatus WINGDIPAPI GdipStartPathFigure(GpPath* path);
// Joins the current figure's end to its start and makes the next addition start a new figure.
// Drawing a line back to the start by hand would leave two caps there instead of a join.
QV_GDIP_API GpStatus WINGDIPAPI GdipClosePathFigure(GpPath* path);
// Gives the size that both arrays below need. Points and types run in parallel: entry i of one
// belongs to entry i of the other.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPointCount(GpPath* path, INT* count);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPathPoints(GpPath* path, GpPointF* points, INT count);
// The low three bits of a type tell a start (0), a line (1) or a Bezier point (3), and the bit
// 0x80 marks the last point of a closed figure. So 0x81 is a line that ends a closed figure; mask
// with 0x07 before comparing kinds.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPathTypes(GpPath* path, BYTE* types, INT count);
// matrix and pen may be null. A matrix gives the bounds of the transformed path, and a pen widens
// them for the stroke, which can make them larger than the drawn outline. Without a pen, a thick
// outline may reach beyond the result.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, GDIPCONST GpMatrix* matrix,
                                                       GDIPCONST GpPen* pen);
// Replaces the path by the outline of what the pen would draw, so filling it afterwards looks like
// stroking the original. Clone the path first if the centre line is still needed. flatness is the
// largest error allowed when curves become lines: smaller is smoother but gives more points.
QV_GDIP_API GpStatus WINGDIPAPI GdipWidenPath(GpPath* nativePath, GpPen* pen, GpMatrix* matrix, REAL flatness);

// Regions (GdipDeleteRegion is with the deletions below). Queries evaluate a
// region in device pixels under the surface's transforms.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateRegion(GpRegion** region);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateRegionRect(GDIPCONST GpRectF* rect, GpRegion** region);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateRegionRectI(GDIPCONST GpRect* rect, GpRegion** region);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateRegionPath(GpPath* path, GpRegion** region);
// Takes an HRGN that stays the caller's, to be freed with DeleteObject.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateRegionHrgn(HRGN hRgn, GpRegion** region);
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneRegion(GpRegion* region, GpRegion** cloneRegion);
// Makes the region cover the whole plane, which is also what GdipCreateRegion starts with. To
// build a union from nothing, call GdipSetEmpty first, because adding to an infinite region
// changes nothing.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetInfinite(GpRegion* region);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetEmpty(GpRegion* region);
// The region is the left operand and holds the result. Exclude and Complement differ in direction:
// for a region covering x 0 to 10 and a rectangle covering x 5 to 15, Exclude leaves 0 to 5 and
// Complement leaves 10 to 15.
QV_GDIP_API GpStatus WINGDIPAPI GdipCombineRegionRect(GpRegion* region, GDIPCONST GpRectF* rect,
                                                      Gdiplus::CombineMode combineMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipCombineRegionRectI(GpRegion* region, GDIPCONST GpRect* rect,
                                                       Gdiplus::CombineMode combineMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipCombineRegionPath(GpRegion* region, GpPath* path, Gdiplus::CombineMode combineMode);
// The result goes into region, and region2 is just read. For Exclude and Complement the two are
// not interchangeable.
QV_GDIP_API GpStatus WINGDIPAPI GdipCombineRegionRegion(GpRegion* region, GpRegion* region2,
                                                        Gdiplus::CombineMode combineMode);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy);
QV_GDIP_API GpStatus WINGDIPAPI GdipTranslateRegionI(GpRegion* region, INT dx, INT dy);
// The Graphics is needed because its transforms and dpi decide which pixels the region covers; the
// same region can have other bounds on another surface.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* rect);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetRegionBoundsI(GpRegion* region, GpGraphics* graphics, GpRect* rect);
// The caller owns the HRGN and frees it with DeleteObject. An infinite region has no GDI form and
// gives a null handle, which GDI clipping calls read as no clip at all, so a null here is not by
// itself a failure.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetRegionHRgn(GpRegion* region, GpGraphics* graphics, HRGN* hRgn);
QV_GDIP_API GpStatus WINGDIPAPI GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
QV_GDIP_API GpStatus WINGDIPAPI GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result);
// Tests one point against the region. The Graphics stands after the coordinates here, and the BOOL
// in result is the answer, valid just when the status is Ok.
QV_GDIP_API GpStatus WINGDIPAPI GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics* graphics,
                                                         BOOL* result);
QV_GDIP_API GpStatus WINGDIPAPI GdipIsVisibleRegionPointI(GpRegion* region, INT x, INT y, GpGraphics* graphics,
                                                          BOOL* result);

// Text: families resolved through the installed fonts, fonts, string
// formats, and one-line layout (measured, drawn, or added to a path).
typedef WORD LANGID;
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFontFamilyFromName(GDIPCONST WCHAR* name, GpFontCollection* fontCollection,
                                                             GpFontFamily** fontFamily);
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneFontFamily(GpFontFamily* fontFamily, GpFontFamily** clonedFontFamily);
// The three generic families give a caller something to fall back on when
// GdipCreateFontFamilyFromName does not find the name it was given.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily);
// name must hold LF_FACESIZE characters, 32 including the final NUL. An array parameter is really
// a pointer in C++, so the compiler does not stop a caller from passing a smaller buffer.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFamilyName(GDIPCONST GpFontFamily* family, WCHAR name[LF_FACESIZE],
                                                  LANGID language);
// style is a set of bits, bold 1 and italic 2, so 3 asks for bold italic. Families may lack the
// regular style, so test before GdipCreateFont.
QV_GDIP_API GpStatus WINGDIPAPI GdipIsStyleAvailable(GDIPCONST GpFontFamily* family, INT style, BOOL* isStyleAvailable);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetEmHeight(GDIPCONST GpFontFamily* family, INT style, UINT16* EmHeight);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetCellAscent(GDIPCONST GpFontFamily* family, INT style, UINT16* CellAscent);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetCellDescent(GDIPCONST GpFontFamily* family, INT style, UINT16* CellDescent);
// The distance from one baseline to the next. It can be more than ascent plus descent, because a
// font may ask for extra space between lines.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetLineSpacing(GDIPCONST GpFontFamily* family, INT style, UINT16* LineSpacing);
// emSize is read in unit: 12 in UnitPoint is 12 * 96 / 72 = 16 pixels at 96 dpi, while 12 in
// UnitPixel is 12 pixels at any dpi.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFont(GDIPCONST GpFontFamily* fontFamily, REAL emSize, INT style,
                                               Gdiplus::Unit unit, GpFont** font);
// The A form takes a LOGFONTA, whose face name is in the ANSI code page. The DC supplies the scale
// for the height. GDI+ works with TrueType outlines, so a bitmap font that GDI can show may be
// refused here.
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateFontFromLogfontA(HDC hdc, GDIPCONST LOGFONTA* logfont, GpFont** font);
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneFont(GpFont* font, GpFont** cloneFont);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFontSize(GpFont* font, REAL* size);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFontUnit(GpFont* font, Gdiplus::Unit* unit);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFontStyle(GpFont* font, INT* style);
// Gives a family object that the caller deletes with GdipDeleteFontFamily, apart from the font
// itself.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFamily(GpFont* font, GpFontFamily** family);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFontHeight(GDIPCONST GpFont* font, GDIPCONST GpGraphics* graphics, REAL* height);
// The line spacing in pixels at the given dpi, with no Graphics needed. For a 12 point font with
// spacing 2400 and em height 2048 at 96 dpi: 16 * 2400 / 2048 = 18.75.
QV_GDIP_API GpStatus WINGDIPAPI GdipGetFontHeightGivenDPI(GDIPCONST GpFont* font, REAL dpi, REAL* height);
QV_GDIP_API GpStatus WINGDIPAPI GdipCreateStringFormat(INT formatAttributes, LANGID language, GpStringFormat** format);
QV_GDIP_API GpStatus WINGDIPAPI GdipStringFormatGetGenericDefault(GpStringFormat** format);
// The typographic format leaves out the extra margin that the default format puts around text.
// Measure and draw with the same one, or the measured box will not fit the drawn string.
QV_GDIP_API GpStatus WINGDIPAPI GdipStringFormatGetGenericTypographic(GpStringFormat** format);
QV_GDIP_API GpStatus WINGDIPAPI GdipCloneStringFormat(GDIPCONST GpStringFormat* format, GpStringFormat** newFormat);
// Places the text along the line. Near and far follow the reading direction, so near means left
// for left-to-right text and right for right-to-left. GdipSetStringFormatLineAlign does the same
// across the lines.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetStringFormatAlign(GpStringFormat* format, Gdiplus::StringAlignment align);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetStringFormatAlign(GDIPCONST GpStringFormat* format,
                                                         Gdiplus::StringAlignment* align);
QV_GDIP_API GpStatus WINGDIPAPI GdipSetStringFormatLineAlign(GpStringFormat* format, Gdiplus::StringAlignment align);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetStringFormatLineAlign(GDIPCONST GpStringFormat* format,
                                                             Gdiplus::StringAlignment* align);
// Replaces the whole set of flags. To add one, read the set with GdipGetStringFormatFlags, OR in
// the new bit and write it back.
QV_GDIP_API GpStatus WINGDIPAPI GdipSetStringFormatFlags(GpStringFormat* format, INT flags);
QV_GDIP_API GpStatus WINGDIPAPI GdipGetStringFormatFlags(GDIPCONST GpStringFormat* format, INT* flags);
// length counts WCHARs, and -1 means that the string ends at its NUL. layoutRect gives the
// position and the area for the alignment; stringFormat may be null for the default behaviour. The
// colour comes from the brush, as text is filled and not outlined.
QV_GDIP_API GpStatus WINGDIPAPI GdipDrawString(GpGraphics* graphics, GDIPCONST WCHAR* string, INT length,
                                               GDIPCONST GpFont* font, GDIPCONST Gdiplus::RectF* layoutRect,
                                               GDIPCONST GpStringFormat* stringFormat, GDIPCONST GpBrush* brush);
// Writes the box the text would take to boundingBox without drawing. Pass the same font, rectangle
// and format as for GdipDrawString. codepointsFitted and linesFilled are optional and may be null
// when the caller needs the box alone.
QV_GDIP_API GpStatus WINGDIPAPI GdipMeasureString(GpGraphics* graphics, GDIPCONST WCHAR* string, INT length,
                                                  GDIPCONST GpFont* font, GDIPCONST Gdiplus::RectF* layoutRect,
                                                  GDIPCONST GpStringFormat* stringFormat, Gdiplus::RectF* boundingBox,
                                                  INT* codepointsFitted, INT* linesFilled);
// Takes family, style and size in place of a GpFont because a path has no dpi to turn points into
// pixels. emSize is therefore in the path's own units: for 12 points at 96 dpi pass 16.
QV_GDIP_API GpStatus WINGDIPAPI GdipAddPathString(GpPath* path, GDIPCONST WCHAR* string, INT length,
                                                  GDIPCONST GpFontFamily* family, INT style, REAL emSize,
                                                  GDIPCONST Gdiplus::RectF* layoutRect,
                                                  GDIPCONST GpStringFormat* format);

// Deletion of the remaining native kinds (their makers come with drawing).
QV_GDIP_API GpStatus WINGDIPAPI GdipDeletePen(GpPen* pen);
// One function for solid, hatch and texture brushes: a GpSolidFill, GpHatch or GpTexture pointer
// is passed as a GpBrush.
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteBrush(GpBrush* brush);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteFont(GpFont* font);
// Frees the family object, not the installed font. The families from GdipGetFamily and
// GdipCloneFontFamily need this call as well as those created by name.
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteFontFamily(GpFontFamily* fontFamily);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeletePath(GpPath* path);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteRegion(GpRegion* region);
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteStringFormat(GpStringFormat* format);
// The partner of both GdipCreateImageAttributes and GdipCloneImageAttributes; like images,
// attributes are disposed of, not deleted, by name.
QV_GDIP_API GpStatus WINGDIPAPI GdipDisposeImageAttributes(GpImageAttributes* imageattr);
// Frees the prepared copy and leaves the bitmap it came from. A function added to this block also
// needs its own using line in Gdiplus::DllExports below, or callers that use the qualified name
// will not compile.
QV_GDIP_API GpStatus WINGDIPAPI GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap);

}  // extern "C"

// The names as the published headers place them: start-up in namespace
// Gdiplus, the flat functions in Gdiplus::DllExports. They are the same C
// functions as above.
namespace Gdiplus {
using ::GdiplusShutdown;
using ::GdiplusStartup;
namespace DllExports {
using ::GdipAddPathArc;
using ::GdipAddPathArcI;
using ::GdipAddPathBezier;
using ::GdipAddPathBezierI;
using ::GdipAddPathBeziers;
using ::GdipAddPathBeziersI;
using ::GdipAddPathEllipse;
using ::GdipAddPathEllipseI;
using ::GdipAddPathLine;
using ::GdipAddPathLine2;
using ::GdipAddPathLine2I;
using ::GdipAddPathLineI;
using ::GdipAddPathPie;
using ::GdipAddPathPieI;
using ::GdipAddPathPolygon;
using ::GdipAddPathPolygonI;
using ::GdipAddPathRectangle;
using ::GdipAddPathRectangleI;
using ::GdipAddPathString;
using ::GdipAlloc;
using ::GdipBitmapGetPixel;
using ::GdipBitmapLockBits;
using ::GdipBitmapSetPixel;
using ::GdipBitmapSetResolution;
using ::GdipBitmapUnlockBits;
using ::GdipCloneBitmapAreaI;
using ::GdipCloneBrush;
using ::GdipCloneFont;
using ::GdipCloneFontFamily;
using ::GdipCloneImage;
using ::GdipCloneImageAttributes;
using ::GdipCloneMatrix;
using ::GdipClonePath;
using ::GdipClonePen;
using ::GdipCloneRegion;
using ::GdipCloneStringFormat;
using ::GdipClosePathFigure;
using ::GdipCombineRegionPath;
using ::GdipCombineRegionRect;
using ::GdipCombineRegionRectI;
using ::GdipCombineRegionRegion;
using ::GdipCreateBitmapFromHBITMAP;
using ::GdipCreateBitmapFromScan0;
using ::GdipCreateCachedBitmap;
using ::GdipCreateFont;
using ::GdipCreateFontFamilyFromName;
using ::GdipCreateFontFromLogfontA;
using ::GdipCreateFromHDC;
using ::GdipCreateFromHDC2;
using ::GdipCreateHatchBrush;
using ::GdipCreateImageAttributes;
using ::GdipCreateMatrix;
using ::GdipCreateMatrix2;
using ::GdipCreateMetafileFromEmf;
using ::GdipCreateMetafileFromFile;
using ::GdipCreatePath;
using ::GdipCreatePen1;
using ::GdipCreateRegion;
using ::GdipCreateRegionHrgn;
using ::GdipCreateRegionPath;
using ::GdipCreateRegionRect;
using ::GdipCreateRegionRectI;
using ::GdipCreateSolidFill;
using ::GdipCreateStringFormat;
using ::GdipCreateTexture;
using ::GdipCreateTexture2;
using ::GdipCreateTexture2I;
using ::GdipCreateTextureIA;
using ::GdipCreateTextureIAI;
using ::GdipDeleteBrush;
using ::GdipDeleteCachedBitmap;
using ::GdipDeleteFont;
using ::GdipDeleteFontFamily;
using ::GdipDeleteGraphics;
using ::GdipDeleteMatrix;
using ::GdipDeletePath;
using ::GdipDeletePen;
using ::GdipDeleteRegion;
using ::GdipDeleteStringFormat;
using ::GdipDisposeImage;
using ::GdipDisposeImageAttributes;
using ::GdipDrawArc;
using ::GdipDrawArcI;
using ::GdipDrawCachedBitmap;
using ::GdipDrawEllipse;
using ::GdipDrawEllipseI;
using ::GdipDrawImage;
using ::GdipDrawImageI;
using ::GdipDrawImagePoints;
using ::GdipDrawImagePointsI;
using ::GdipDrawImagePointsRect;
using ::GdipDrawImagePointsRectI;
using ::GdipDrawImageRect;
using ::GdipDrawImageRectI;
using ::GdipDrawImageRectRect;
using ::GdipDrawImageRectRectI;
using ::GdipDrawLine;
using ::GdipDrawLineI;
using ::GdipDrawLines;
using ::GdipDrawLinesI;
using ::GdipDrawPath;
using ::GdipDrawPie;
using ::GdipDrawPieI;
using ::GdipDrawRectangle;
using ::GdipDrawRectangleI;
using ::GdipDrawString;
using ::GdipEnumerateMetafileDestPoint;
using ::GdipEnumerateMetafileDestPointI;
using ::GdipEnumerateMetafileDestRect;
using ::GdipEnumerateMetafileDestRectI;
using ::GdipFillEllipse;
using ::GdipFillEllipseI;
using ::GdipFillPath;
using ::GdipFillPie;
using ::GdipFillPieI;
using ::GdipFillPolygon;
using ::GdipFillPolygonI;
using ::GdipFillRectangle;
using ::GdipFillRectangleI;
using ::GdipFillRectangles;
using ::GdipFillRectanglesI;
using ::GdipFlush;
using ::GdipFree;
using ::GdipGetBrushType;
using ::GdipGetCellAscent;
using ::GdipGetCellDescent;
using ::GdipGetClip;
using ::GdipGetClipBounds;
using ::GdipGetClipBoundsI;
using ::GdipGetCompositingMode;
using ::GdipGetCompositingQuality;
using ::GdipGetDC;
using ::GdipGetDpiX;
using ::GdipGetDpiY;
using ::GdipGetEmHeight;
using ::GdipGetFamily;
using ::GdipGetFamilyName;
using ::GdipGetFontHeight;
using ::GdipGetFontHeightGivenDPI;
using ::GdipGetFontSize;
using ::GdipGetFontStyle;
using ::GdipGetFontUnit;
using ::GdipGetGenericFontFamilyMonospace;
using ::GdipGetGenericFontFamilySansSerif;
using ::GdipGetGenericFontFamilySerif;
using ::GdipGetHatchBackgroundColor;
using ::GdipGetHatchForegroundColor;
using ::GdipGetHatchStyle;
using ::GdipGetHemfFromMetafile;
using ::GdipGetImageBounds;
using ::GdipGetImageGraphicsContext;
using ::GdipGetImageHeight;
using ::GdipGetImageHorizontalResolution;
using ::GdipGetImagePixelFormat;
using ::GdipGetImageType;
using ::GdipGetImageVerticalResolution;
using ::GdipGetImageWidth;
using ::GdipGetInterpolationMode;
using ::GdipGetLineSpacing;
using ::GdipGetMatrixElements;
using ::GdipGetMetafileHeaderFromFile;
using ::GdipGetMetafileHeaderFromMetafile;
using ::GdipGetPageScale;
using ::GdipGetPageUnit;
using ::GdipGetPathFillMode;
using ::GdipGetPathPoints;
using ::GdipGetPathTypes;
using ::GdipGetPathWorldBounds;
using ::GdipGetPenColor;
using ::GdipGetPenDashArray;
using ::GdipGetPenDashCap197819;
using ::GdipGetPenDashCount;
using ::GdipGetPenDashOffset;
using ::GdipGetPenDashStyle;
using ::GdipGetPenEndCap;
using ::GdipGetPenLineJoin;
using ::GdipGetPenMiterLimit;
using ::GdipGetPenStartCap;
using ::GdipGetPenUnit;
using ::GdipGetPenWidth;
using ::GdipGetPixelOffsetMode;
using ::GdipGetPointCount;
using ::GdipGetRegionBounds;
using ::GdipGetRegionBoundsI;
using ::GdipGetRegionHRgn;
using ::GdipGetRenderingOrigin;
using ::GdipGetSmoothingMode;
using ::GdipGetSolidFillColor;
using ::GdipGetStringFormatAlign;
using ::GdipGetStringFormatFlags;
using ::GdipGetStringFormatLineAlign;
using ::GdipGetTextContrast;
using ::GdipGetTextRenderingHint;
using ::GdipGetTextureImage;
using ::GdipGetTextureTransform;
using ::GdipGetTextureWrapMode;
using ::GdipGetWorldTransform;
using ::GdipGraphicsClear;
using ::GdipInvertMatrix;
using ::GdipIsClipEmpty;
using ::GdipIsEmptyRegion;
using ::GdipIsInfiniteRegion;
using ::GdipIsMatrixIdentity;
using ::GdipIsMatrixInvertible;
using ::GdipIsStyleAvailable;
using ::GdipIsVisibleRegionPoint;
using ::GdipIsVisibleRegionPointI;
using ::GdiplusShutdown;
using ::GdiplusStartup;
using ::GdipMeasureString;
using ::GdipMultiplyMatrix;
using ::GdipMultiplyTextureTransform;
using ::GdipMultiplyWorldTransform;
using ::GdipPlayMetafileRecord;
using ::GdipRecordMetafile;
using ::GdipRecordMetafileFileName;
using ::GdipRecordMetafileFileNameI;
using ::GdipRecordMetafileI;
using ::GdipReleaseDC;
using ::GdipResetClip;
using ::GdipResetImageAttributes;
using ::GdipResetPath;
using ::GdipResetTextureTransform;
using ::GdipResetWorldTransform;
using ::GdipRestoreGraphics;
using ::GdipRotateMatrix;
using ::GdipRotateTextureTransform;
using ::GdipRotateWorldTransform;
using ::GdipSaveGraphics;
using ::GdipScaleMatrix;
using ::GdipScaleTextureTransform;
using ::GdipScaleWorldTransform;
using ::GdipSetClipGraphics;
using ::GdipSetClipHrgn;
using ::GdipSetClipPath;
using ::GdipSetClipRect;
using ::GdipSetClipRectI;
using ::GdipSetClipRegion;
using ::GdipSetCompositingMode;
using ::GdipSetCompositingQuality;
using ::GdipSetEmpty;
using ::GdipSetImageAttributesColorKeys;
using ::GdipSetImageAttributesColorMatrix;
using ::GdipSetImageAttributesRemapTable;
using ::GdipSetImageAttributesWrapMode;
using ::GdipSetInfinite;
using ::GdipSetInterpolationMode;
using ::GdipSetMatrixElements;
using ::GdipSetPageScale;
using ::GdipSetPageUnit;
using ::GdipSetPathFillMode;
using ::GdipSetPenColor;
using ::GdipSetPenDashArray;
using ::GdipSetPenDashCap197819;
using ::GdipSetPenDashOffset;
using ::GdipSetPenDashStyle;
using ::GdipSetPenEndCap;
using ::GdipSetPenLineCap197819;
using ::GdipSetPenLineJoin;
using ::GdipSetPenMiterLimit;
using ::GdipSetPenStartCap;
using ::GdipSetPenUnit;
using ::GdipSetPenWidth;
using ::GdipSetPixelOffsetMode;
using ::GdipSetRenderingOrigin;
using ::GdipSetSmoothingMode;
using ::GdipSetSolidFillColor;
using ::GdipSetStringFormatAlign;
using ::GdipSetStringFormatFlags;
using ::GdipSetStringFormatLineAlign;
using ::GdipSetTextContrast;
using ::GdipSetTextRenderingHint;
using ::GdipSetTextureTransform;
using ::GdipSetTextureWrapMode;
using ::GdipSetWorldTransform;
using ::GdipStartPathFigure;
using ::GdipStringFormatGetGenericDefault;
using ::GdipStringFormatGetGenericTypographic;
using ::GdipTransformMatrixPoints;
using ::GdipTransformMatrixPointsI;
using ::GdipTransformPoints;
using ::GdipTransformPointsI;
using ::GdipTranslateClip;
using ::GdipTranslateClipI;
using ::GdipTranslateMatrix;
using ::GdipTranslateRegion;
using ::GdipTranslateRegionI;
using ::GdipTranslateTextureTransform;
using ::GdipTranslateWorldTransform;
using ::GdipWidenPath;
}  // namespace DllExports
}  // namespace Gdiplus

#endif
