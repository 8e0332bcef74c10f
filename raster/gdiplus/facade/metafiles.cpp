// Recording enhanced metafiles into a file or into memory.
//
// BeginMetafile is not built yet: it empties the three variables and
// answers false. EndMetafile is complete.
#include "facade/qvgdiplus_impl.h"

bool QVGdiPlusImpl::BeginMetafile(const char*, int, const Gdiplus::Rect*, const Gdiplus::Rect*, BYTE,
                                  const Gdiplus::Rect*, HDC, Gdiplus::Graphics** graphicsSlot,
                                  Gdiplus::Metafile** metafileSlot, int32_t* reservedSlot) {
  if (graphicsSlot) *graphicsSlot = nullptr;
  if (metafileSlot) *metafileSlot = nullptr;
  if (reservedSlot) *reservedSlot = 0;
  return false;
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
