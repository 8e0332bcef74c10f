// Off-screen layers, their scrolling, and cached bitmaps.
//
// A layer is a premultiplied bitmap and a surface on it that keeps the
// host's pixel coordinates: the corner of the layer's rectangle is the
// bitmap's pixel (0, 0). The pair lives in two variables of the host's;
// failed creations leave their half-made objects there for DeleteLayer.
#include <cstdint>
#include <cstdlib>

#include "facade/qvgdiplus_impl.h"

using Gdiplus::Bitmap;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Status;

namespace {

// A bitmap record over a copy of an area of `source`, or null when the copy
// cannot be made (its failure recorded in the source's last status).
Bitmap* copyArea(Bitmap* source, int x, int y, int width, int height) {
  Gdiplus::PixelFormat format = PixelFormatUndefined;
  Status status = source->SetStatus(GdipGetImagePixelFormat(source->nativeImage, &format));
  if (status != Ok) return nullptr;
  GpBitmap* native = nullptr;
  status = source->SetStatus(GdipCloneBitmapAreaI(x, y, width, height, format, source->nativeBitmap(), &native));
  if (status != Ok) return nullptr;
  Bitmap* copy = new Bitmap(native, Ok);
  if (!copy) {
    GdipDisposeImage(native);
    source->SetStatus(Gdiplus::OutOfMemory);
  }
  return copy;
}

// A fully transparent bitmap of the layer's size and format with a plain
// surface on it (the platform's defaults, none of the layer set-up). On a
// failure nothing is left behind and the failing status is the answer.
Status makeClearedLayer(Bitmap* like, Bitmap** image, Graphics** graphics) {
  const UINT width = like->GetWidth();
  const UINT height = like->GetHeight();
  const Gdiplus::PixelFormat format = like->GetPixelFormat();
  Bitmap* bitmap = new Bitmap(static_cast<INT>(width), static_cast<INT>(height), 0, format, nullptr);
  if (!bitmap) return Gdiplus::OutOfMemory;
  Status status = bitmap->GetLastStatus();
  if (status != Ok) {
    delete bitmap;
    return status;
  }
  Graphics* surface = new Graphics(bitmap);  // GdipGetImageGraphicsContext
  status = surface ? surface->GetLastStatus() : Gdiplus::OutOfMemory;
  if (status != Ok) {
    delete surface;
    delete bitmap;
    return status;
  }
  *image = bitmap;
  *graphics = surface;
  return Ok;
}

}  // namespace

bool QVGdiPlusImpl::CreateLayer(int width, int height, BYTE blend, Bitmap** image, Graphics** graphics) {
  const Gdiplus::Rect rect(0, 0, width, height);
  return CreateLayerForRect(&rect, blend, image, graphics);  // through the interface
}

bool QVGdiPlusImpl::CreateLayerForRect(const Gdiplus::Rect* rect, BYTE blend, Bitmap** image, Graphics** graphics) {
  if (!rect || !image || !graphics) return false;
  // Stride 0 and no pixels: the platform allocates them, all bytes zero.
  Bitmap* bitmap = new Bitmap(rect->Width, rect->Height, 0, PixelFormat32bppPARGB, nullptr);
  *image = bitmap;  // a failed bitmap stays here for DeleteLayer
  if (!bitmap || bitmap->GetLastStatus() != Ok) return false;

  Graphics* surface = new Graphics(bitmap);  // GdipGetImageGraphicsContext
  *graphics = surface;
  if (!surface || surface->GetLastStatus() != Ok) return false;

  // Pixel units at scale 1, then a translation that takes the rectangle's
  // corner to the bitmap's origin. Failures here stay in the surface's last
  // status; only the last step decides the result.
  surface->SetPageUnit(Gdiplus::UnitPixel);
  surface->SetPageScale(1.0f);
  surface->ResetTransform();
  Gdiplus::PointF corner(-static_cast<Gdiplus::REAL>(rect->X), -static_cast<Gdiplus::REAL>(rect->Y));
  surface->TransformPoints(Gdiplus::CoordinateSpaceWorld, Gdiplus::CoordinateSpaceDevice, &corner, 1);
  surface->TranslateTransform(corner.X, corner.Y, Gdiplus::MatrixOrderAppend);
  surface->SetCompositingMode(blend ? Gdiplus::CompositingModeSourceOver : Gdiplus::CompositingModeSourceCopy);
  return surface->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor) == Ok;
}

bool QVGdiPlusImpl::DeleteLayer(Bitmap** image, Graphics** graphics) {
  // The bitmap goes first, then the surface that drew on it.
  if (image && *image) {
    delete *image;  // virtual: GdipDisposeImage, then GdipFree
    *image = nullptr;
  }
  if (graphics && *graphics) {
    delete *graphics;  // GdipDeleteGraphics, then GdipFree
    *graphics = nullptr;
  }
  return true;
}

bool QVGdiPlusImpl::ScrollLayer(Graphics* clipSource, Bitmap** image, Graphics** graphics, int32_t, int dx, int dy,
                                BYTE clear) {
  if (!clipSource || !image || !graphics || !*image || !*graphics) return false;
  Bitmap* layer = *image;

  // The part that stays inside the layer, in 64 bits: |INT_MIN| has no int.
  const int64_t width = layer->GetWidth();
  const int64_t height = layer->GetHeight();
  const int64_t w = width - std::llabs(static_cast<int64_t>(dx));
  const int64_t h = height - std::llabs(static_cast<int64_t>(dy));
  if (w <= 0 || h <= 0) return false;  // nothing would stay: layer unchanged
  // Both offsets are now smaller than the layer, so everything fits an int.
  const int targetX = dx > 0 ? dx : 0;
  const int targetY = dy > 0 ? dy : 0;
  const int sourceX = dx > 0 ? 0 : -dx;
  const int sourceY = dy > 0 ? 0 : -dy;

  // A scroll that cannot copy reports false and leaves the layer as it was,
  // its picture included: the cleared replacement comes only after the copy.
  Bitmap* copy = copyArea(layer, sourceX, sourceY, static_cast<int>(w), static_cast<int>(h));
  if (!copy) return false;

  // The replacement is made before the old pair goes, so a layer that
  // cannot be replaced is kept rather than lost.
  Bitmap* freshImage = nullptr;
  Graphics* freshSurface = nullptr;
  if (clear) {
    const Status made = makeClearedLayer(layer, &freshImage, &freshSurface);
    if (made != Ok) {
      delete copy;
      layer->SetStatus(made);
      return false;
    }
  }

  // A temporary surface with the identity transform, so that the clip
  // surface's region, carried over in device pixels, clips the layer's
  // pixels at the same positions. An empty clip leaves it unclipped.
  // The clip is read before the old pair goes: the clip surface may be the
  // layer's own surface. On the stack: once the layer may have been
  // replaced, no allocation is left to fail.
  Graphics temporary(clear ? freshImage : layer);  // GdipGetImageGraphicsContext
  if (clipSource->IsClipEmpty())
    temporary.ResetClip();
  else
    temporary.SetClip(clipSource, Gdiplus::CombineModeReplace);

  if (clear) {
    // The host's copies of the old pointers die here.
    delete *image;
    delete *graphics;
    *image = freshImage;
    *graphics = freshSurface;
  }

  const Gdiplus::Point target(targetX, targetY);
  const Gdiplus::Point origin(0, 0);
  const QVColor unused = 0xFF000000u;  // both flags are off
  const bool moved = DrawBitmapAt(copy, &target, static_cast<int>(w), static_cast<int>(h), &origin, static_cast<int>(w),
                                  static_cast<int>(h), 0, &unused, 0, &unused, &temporary, 255);
  delete copy;
  return moved;
}

bool QVGdiPlusImpl::CreateCachedBitmap(Bitmap* image, Graphics* graphics, Gdiplus::CachedBitmap** cached) {
  if (!image || !graphics || !cached) return false;
  Gdiplus::CachedBitmap* made = new Gdiplus::CachedBitmap(nullptr, Ok);
  *cached = made;
  if (!made) return false;
  made->lastResult = GdipCreateCachedBitmap(image->nativeBitmap(), graphics->nativeGraphics, &made->nativeCachedBitmap);
  // A failed one stays in the variable for DeleteCachedBitmap.
  return made->GetLastStatus() == Ok;
}

bool QVGdiPlusImpl::DrawCachedBitmap(Gdiplus::CachedBitmap* cached, Graphics* graphics, int x, int y) {
  if (!graphics || !cached) return false;
  return graphics->SetStatus(GdipDrawCachedBitmap(graphics->nativeGraphics, cached->nativeCachedBitmap, x, y)) == Ok;
}

bool QVGdiPlusImpl::DeleteCachedBitmap(Gdiplus::CachedBitmap** cached) {
  if (!cached || !*cached) return false;
  delete *cached;  // virtual: GdipDeleteCachedBitmap, then GdipFree
  *cached = nullptr;
  return true;
}
