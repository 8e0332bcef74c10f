// Recording enhanced metafiles into a file or into memory: a surface that
// draws into the recording, set up so that the host draws in its own
// coordinates.
#include <cstdint>
#include <memory>
#include <new>

#include "facade/qvgdiplus_impl.h"

namespace {

// Application name, NUL, picture name, NUL, and the NUL that ends the pair:
// 21 units with the literal's own terminator.
constexpr WCHAR kDescription[] = u"Quarvel\0EnhMetafile\0";
static_assert(sizeof(kDescription) == 42, "the description is 21 UTF-16 units");

// The extent a rectangle's Width or Height stands for: one more than the
// number, summed wide so that no input overflows.
int64_t extentOf(INT length) { return int64_t(length) + 1; }

// The host's ANSI file name as a NUL-terminated UTF-16 buffer, or null when
// it converts to nothing or the buffer cannot be had.
std::unique_ptr<WCHAR[]> wideFileName(const char* fileName) {
  const int units = MultiByteToWideChar(CP_ACP, 0, fileName, -1, nullptr, 0);
  if (units <= 0) return nullptr;
  std::unique_ptr<WCHAR[]> wide(new (std::nothrow) WCHAR[size_t(units)]);
  if (!wide) return nullptr;
  if (MultiByteToWideChar(CP_ACP, 0, fileName, -1, wide.get(), units) != units) return nullptr;
  return wide;
}

}  // namespace

bool QVGdiPlusImpl::BeginMetafile(const char* fileName, int emfType, const Gdiplus::Rect* frameRect,
                                  const Gdiplus::Rect* pictureRect, BYTE useSourceRect, const Gdiplus::Rect* sourceRect,
                                  HDC referenceDC, Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                                  int32_t* reservedSlot) {
  if (reservedSlot) *reservedSlot = 0;
  if (!graphicsSlot || !metafileSlot) return false;  // nowhere to hand the recording to
  *graphicsSlot = nullptr;

  // The mapping is checked before anything is made: a rectangle to map from
  // that is absent, or whose extent is 0, would leave a recording that no
  // transform can fill, so none is started (and no file is created).
  const Gdiplus::Rect* source = useSourceRect ? sourceRect : pictureRect;
  if (!pictureRect || !source || extentOf(source->Width) == 0 || extentOf(source->Height) == 0) {
    *metafileSlot = nullptr;
    return false;
  }

  GpMetafile* native = nullptr;
  Gdiplus::Status status = Gdiplus::Ok;
  Gdiplus::Metafile* metafile = nullptr;
  if (fileName) {
    const std::unique_ptr<WCHAR[]> wide = wideFileName(fileName);
    if (wide) {
      metafile = new Gdiplus::Metafile(nullptr);
      if (metafile)
        status = GdipRecordMetafileFileNameI(wide.get(), referenceDC, Gdiplus::EmfType(emfType), frameRect,
                                             Gdiplus::MetafileFrameUnitPixel, kDescription, &native);
    }
  } else {
    metafile = new Gdiplus::Metafile(nullptr);
    if (metafile)
      status = GdipRecordMetafileI(referenceDC, Gdiplus::EmfType(emfType), frameRect, Gdiplus::MetafileFrameUnitPixel,
                                   kDescription, &native);
  }
  *metafileSlot = metafile;
  if (!metafile) return false;
  metafile->nativeImage = native;
  metafile->lastResult = status;

  // Extents in integers, the quotient in single precision.
  const Gdiplus::REAL sx = Gdiplus::REAL(extentOf(pictureRect->Width)) / Gdiplus::REAL(extentOf(source->Width));
  const Gdiplus::REAL sy = Gdiplus::REAL(extentOf(pictureRect->Height)) / Gdiplus::REAL(extentOf(source->Height));
  const Gdiplus::REAL dx = -Gdiplus::REAL(source->X);
  const Gdiplus::REAL dy = -Gdiplus::REAL(source->Y);

  // Without a recording the surface has no platform graphics and carries the
  // failure; the steps below then fail on it too.
  Gdiplus::Graphics* surface = new Gdiplus::Graphics(metafile);  // GdipGetImageGraphicsContext
  *graphicsSlot = surface;
  if (!surface) return false;
  surface->SetPageUnit(Gdiplus::UnitPixel);
  surface->TranslateTransform(dx, dy, Gdiplus::MatrixOrderPrepend);
  surface->ScaleTransform(sx, sy, Gdiplus::MatrixOrderAppend);
  return surface->SetCompositingMode(Gdiplus::CompositingModeSourceOver) == Gdiplus::Ok;
}

bool QVGdiPlusImpl::EndMetafile(Gdiplus::Graphics** graphicsSlot, Gdiplus::Metafile** metafileSlot,
                                int32_t* reservedSlot) {
  // The surface goes first, through the interface, so that the recording is
  // finished before its metafile is released.
  const bool result = DeleteGraphics(graphicsSlot);
  if (metafileSlot) {
    delete *metafileSlot;  // virtual: GdipDisposeImage, then GdipFree
    *metafileSlot = nullptr;
  }
  if (reservedSlot) *reservedSlot = 0;
  return result;
}
