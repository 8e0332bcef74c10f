#include "cache/cache_keys.h"

Gdiplus::Pen* QVPenKey::Create() {
  if (!facade_) return nullptr;
  Gdiplus::Pen* pen = nullptr;
  facade_->CreatePen(&color_, width_, roundJoin_, &pen);
  return pen;
}

void QVPenKey::Release(Gdiplus::Pen** pen) const {
  if (facade_) facade_->DeletePen(pen);
}

Gdiplus::Brush* QVSolidBrushKey::Create() {
  if (!facade_) return nullptr;
  Gdiplus::Brush* brush = nullptr;
  facade_->CreateSolidBrushArgb(BYTE(color_ >> 24), BYTE(color_ >> 16), BYTE(color_ >> 8), BYTE(color_), &brush);
  return brush;
}

void QVSolidBrushKey::Release(Gdiplus::Brush** brush) const {
  if (facade_) facade_->DeleteBrush(brush);
}

Gdiplus::Brush* QVHatchBrushKey::Create() {
  if (!facade_) return nullptr;
  Gdiplus::Brush* brush = nullptr;
  // A failing status is also in the brush's last status; the brush is cached either way.
  facade_->CreateHatchBrush(hatchStyle_, &foreground_, &background_, &brush);
  return brush;
}

void QVHatchBrushKey::Release(Gdiplus::Brush** brush) const {
  if (facade_) facade_->DeleteBrush(brush);
}

Gdiplus::Brush* QVPatternBrushKey::Create() {
  if (!facade_) return nullptr;
  Gdiplus::Brush* brush = nullptr;
  facade_->CreatePatternBrushRgb(pattern_, &foreground_, &background_, transparentBackground_, alpha_, scaleX_, scaleY_,
                                 offsetX_, offsetY_, &brush);
  return brush;
}

void QVPatternBrushKey::Release(Gdiplus::Brush** brush) const {
  if (facade_) facade_->DeleteBrush(brush);
}

Gdiplus::Bitmap* QVBitmapKey::Create() {
  if (!facade_) return nullptr;
  // A missing resource gives a null handle; the facade still answers a
  // bitmap whose last status tells the failure, and that bitmap is cached.
  gdiBitmap_ = LoadBitmapA(module_, reinterpret_cast<LPCSTR>(resourceName_));
  BYTE converted = 0;  // an output of the facade that the cache has no use for
  const BYTE deleteHandle = 1;
  return facade_->CreateBitmapFromHandle(gdiBitmap_, &converted, deleteHandle);
}

void QVBitmapKey::Release(Gdiplus::Bitmap** bitmap) const {
  if (!facade_ || !bitmap) return;
  // The virtual destructor of the image disposes of the platform image and
  // the record goes back through GdipFree.
  delete *bitmap;
  *bitmap = nullptr;
}

QVFontKey::QVFontKey(QVGdiPlus* facade, const LOGFONTA* description, Gdiplus::Graphics* surface)
    : facade_(facade), surface_(surface) {
  memcpy(&description_, description, sizeof description_);
  // The wrappers keep a failing status in the surface's last status; the
  // key then records the value they answer, 0 when nothing could be read.
  dpiX_ = surface->GetDpiX();
  dpiY_ = surface->GetDpiY();
}

Gdiplus::Font* QVFontKey::Create() {
  if (!facade_) return nullptr;
  Gdiplus::Font* font = nullptr;
  facade_->CreateFont(&description_, surface_, &font);
  return font;
}

void QVFontKey::Release(Gdiplus::Font** font) const {
  if (facade_) facade_->DeleteFont(font);
}
