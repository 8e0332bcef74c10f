// Bitmaps and bitmap handles drawn with recolouring, a transparent
// background colour and opacity; handles turned into bitmaps.
//
// Every draw funnels into DrawBitmap, which builds a fresh set of image
// attributes for the one call: a remap table (black to the foreground, the
// background to transparent), an alpha-scaling colour matrix below full
// opacity, and mirrored edges so that scaled images keep their own colours at
// the border. The corner-and-size and handle variants reach DrawBitmap (or
// DrawBitmapAt) through the interface.
#include "facade/qvgdiplus_impl.h"
#include "facade/shape_geometry.h"

using Gdiplus::Bitmap;
using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Point;
using Gdiplus::Rect;
using Gdiplus::Status;

namespace {

constexpr Gdiplus::ARGB kOpaqueBlack = 0xFF000000u;

// The colour with its alpha byte replaced by 0: the same red, green, blue.
Gdiplus::ARGB transparentOf(QVColor color) { return color & 0x00FFFFFFu; }

// A new bitmap record holding a copy of the handle's pixels at full alpha,
// or null when the record cannot be allocated. The conversion's status is
// the record's last status; the handle is left alone.
Bitmap* bitmapFromHandle(HBITMAP handle) {
  Bitmap* bitmap = new Bitmap(static_cast<GpBitmap*>(nullptr), Ok);
  if (!bitmap) return nullptr;
  GpBitmap* native = nullptr;
  bitmap->lastResult = GdipCreateBitmapFromHBITMAP(handle, nullptr, &native);
  bitmap->nativeImage = native;
  return bitmap;
}

// The remap table of one draw: black to the foreground when recolouring, and
// the background to itself or to transparent. Answers the entry count.
UINT buildRemapTable(bool recolour, bool transparent, QVColor foreground, QVColor background,
                     Gdiplus::ColorMap (&table)[2]) {
  const Gdiplus::ARGB keyed = transparent ? transparentOf(background) : background;
  if (recolour) {
    table[0] = {kOpaqueBlack, foreground};
    table[1] = {background, keyed};
    return 2;
  }
  if (transparent) {
    table[0] = {background, keyed};
    return 1;
  }
  return 0;
}

// The identity with the alpha scale in entry [3][3].
Gdiplus::ColorMatrix alphaScaleMatrix(short opacity) {
  Gdiplus::ColorMatrix m{};
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1.0f;
  m.m[3][3] = static_cast<Gdiplus::REAL>(static_cast<double>(opacity) / 255.0);
  return m;
}

}  // namespace

bool QVGdiPlusImpl::DrawBitmap(Bitmap* image, const Rect* dst, const Rect* src, BYTE recolour,
                               const QVColor* foreground, BYTE transparent, const QVColor* background,
                               Graphics* graphics, short opacity) {
  if (!image || !graphics) return false;
  if (!dst || !src) return qvfacade::RefuseMissingGeometry(graphics);
  // A colour that a flag asks for must be there.
  if ((recolour && (!foreground || !background)) || (transparent && !background))
    return qvfacade::RefuseMissingGeometry(graphics);

  // Failures while filling the set stay in its own last status, which
  // nobody reads: the draw goes ahead with whatever was accepted.
  GpImageAttributes* nativeAttributes = nullptr;
  const Status made = GdipCreateImageAttributes(&nativeAttributes);
  Gdiplus::ImageAttributes attributes(nativeAttributes, made);  // disposed on return

  Gdiplus::ColorMap table[2];
  const UINT entries = buildRemapTable(recolour != 0, transparent != 0, foreground ? *foreground : 0,
                                       background ? *background : 0, table);
  if (entries > 0)
    attributes.SetStatus(
        GdipSetImageAttributesRemapTable(nativeAttributes, Gdiplus::ColorAdjustTypeBitmap, TRUE, entries, table));

  // At 255 and above every pixel keeps its own alpha.
  const bool scalesAlpha = opacity < 255;
  if (scalesAlpha) {
    const Gdiplus::ColorMatrix matrix = alphaScaleMatrix(opacity);
    attributes.SetStatus(GdipSetImageAttributesColorMatrix(nativeAttributes, Gdiplus::ColorAdjustTypeBitmap, TRUE,
                                                           &matrix, nullptr, Gdiplus::ColorMatrixFlagsDefault));
  }

  // A keyed, translucent image blends over the surface: under source-copy
  // its transparent pixels would punch holes. Fully opaque draws leave the
  // mode alone, so a source-copy surface receives the transparent pixels.
  bool modeChanged = false;
  Gdiplus::CompositingMode keptMode = Gdiplus::CompositingModeSourceOver;
  if (scalesAlpha && transparent) {
    const Status read = GdipGetCompositingMode(graphics->nativeGraphics, &keptMode);
    graphics->SetStatus(read);
    // An unreadable mode is not switched: nothing could be put back.
    if (read == Ok && keptMode != Gdiplus::CompositingModeSourceOver) {
      modeChanged = graphics->SetStatus(
                        GdipSetCompositingMode(graphics->nativeGraphics, Gdiplus::CompositingModeSourceOver)) == Ok;
    }
  }

  // Mirrored edges: samples past the source rectangle read the image's own
  // pixels, so a scaled image shows no dark or transparent fringe.
  attributes.SetStatus(
      GdipSetImageAttributesWrapMode(nativeAttributes, Gdiplus::WrapModeTileFlipXY, kOpaqueBlack, FALSE));

  Status last = graphics->SetStatus(GdipDrawImageRectRectI(
      graphics->nativeGraphics, image->nativeImage, dst->X, dst->Y, dst->Width, dst->Height, src->X, src->Y, src->Width,
      src->Height, Gdiplus::UnitPixel, nativeAttributes, nullptr, nullptr));

  if (modeChanged) last = graphics->SetStatus(GdipSetCompositingMode(graphics->nativeGraphics, keptMode));
  return last == Ok;
}

bool QVGdiPlusImpl::DrawBitmapAt(Bitmap* image, const Point* dstCorner, int dstWidth, int dstHeight,
                                 const Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                                 const QVColor* foreground, BYTE transparent, const QVColor* background,
                                 Graphics* graphics, short opacity) {
  if (!image || !graphics) return false;
  if (!dstCorner || !srcCorner) return qvfacade::RefuseMissingGeometry(graphics);
  const Rect dst(dstCorner->X, dstCorner->Y, dstWidth, dstHeight);
  const Rect src(srcCorner->X, srcCorner->Y, srcWidth, srcHeight);
  return DrawBitmap(image, &dst, &src, recolour, foreground, transparent, background, graphics, opacity);
}

bool QVGdiPlusImpl::DrawBitmapHandle(HBITMAP handle, const Rect* dst, const Rect* src, BYTE recolour,
                                     const QVColor* foreground, BYTE transparent, const QVColor* background,
                                     Graphics* graphics, short opacity) {
  // Null when the record cannot be allocated: DrawBitmap then refuses it.
  Bitmap* temporary = bitmapFromHandle(handle);
  const bool drawn = DrawBitmap(temporary, dst, src, recolour, foreground, transparent, background, graphics, opacity);
  delete temporary;  // virtual: GdipDisposeImage, then GdipFree; the handle stays
  return drawn;
}

bool QVGdiPlusImpl::DrawBitmapHandleAt(HBITMAP handle, const Point* dstCorner, int dstWidth, int dstHeight,
                                       const Point* srcCorner, int srcWidth, int srcHeight, BYTE recolour,
                                       const QVColor* foreground, BYTE transparent, const QVColor* background,
                                       Graphics* graphics, short opacity) {
  Bitmap* temporary = bitmapFromHandle(handle);
  const bool drawn = DrawBitmapAt(temporary, dstCorner, dstWidth, dstHeight, srcCorner, srcWidth, srcHeight, recolour,
                                  foreground, transparent, background, graphics, opacity);
  delete temporary;
  return drawn;
}

bool QVGdiPlusImpl::CopyImageRect(Bitmap* image, Graphics* graphics, const Rect* rect) {
  if (!graphics) return false;
  if (!rect) return qvfacade::RefuseMissingGeometry(graphics);
  // A null image goes to the platform as no image, which refuses it.
  const Status status = graphics->SetStatus(GdipDrawImageRectRectI(
      graphics->nativeGraphics, image ? image->nativeImage : nullptr, rect->X, rect->Y, rect->Width, rect->Height,
      rect->X, rect->Y, rect->Width, rect->Height, Gdiplus::UnitPixel, nullptr, nullptr, nullptr));
  return status == Ok;
}

Bitmap* QVGdiPlusImpl::CreateBitmapFromHandle(HBITMAP handle, BYTE* converted, BYTE deleteHandle) {
  // The flag has no meaning beyond being cleared.
  if (converted) *converted = 0;
  // The conversion's status stays in the new bitmap's last status.
  Bitmap* bitmap = bitmapFromHandle(handle);
  // The pixels are copied, so the handle can go whether or not that worked.
  if (deleteHandle && handle) DeleteObject(handle);
  return bitmap;
}
