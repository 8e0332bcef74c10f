// The six cache keys. A key names the object that a request wants and knows
// how to have it made and freed through the facade. Keys are plain values,
// built on the stack for every request and copied into the entry on a miss.
//
// Every key holds the facade first; it is never compared. Equality compares
// the remaining fields exactly: integers, flags and pointers bit for bit,
// floating fields as numbers (a NaN matches nothing, +0 matches -0).
//
// Create answers the new object or null, and answers null at once, calling
// nothing, when the facade is null. Release frees the object at the given
// address and sets it to null; with a null facade it does nothing.
#ifndef QV_CACHE_KEYS_H
#define QV_CACHE_KEYS_H

#include <stdint.h>
#include <string.h>

#include "exports/qvgdiplus.h"

class QVPenKey {
 public:
  typedef Gdiplus::Pen* Object;

  QVPenKey(QVGdiPlus* facade, QVColor color, short width, BYTE roundJoin)
      : facade_(facade), color_(color), width_(width), roundJoin_(roundJoin) {}
  QVPenKey(const QVPenKey&) = default;
  QVPenKey& operator=(const QVPenKey&) = default;
  virtual ~QVPenKey() {}

  bool Equals(const QVPenKey& other) const {
    return color_ == other.color_ && width_ == other.width_ && roundJoin_ == other.roundJoin_;
  }
  Gdiplus::Pen* Create();
  void Release(Gdiplus::Pen** pen) const;

 private:
  QVGdiPlus* facade_;
  QVColor color_;
  int16_t width_;
  uint8_t roundJoin_;  // any non-zero value asks for round joins, but 1 and 2 are different keys
};

class QVSolidBrushKey {
 public:
  typedef Gdiplus::Brush* Object;

  QVSolidBrushKey(QVGdiPlus* facade, QVColor color) : facade_(facade), color_(color) {}
  QVSolidBrushKey(const QVSolidBrushKey&) = default;
  QVSolidBrushKey& operator=(const QVSolidBrushKey&) = default;
  virtual ~QVSolidBrushKey() {}

  bool Equals(const QVSolidBrushKey& other) const { return color_ == other.color_; }
  Gdiplus::Brush* Create();
  void Release(Gdiplus::Brush** brush) const;

 private:
  QVGdiPlus* facade_;
  QVColor color_;
};

class QVHatchBrushKey {
 public:
  typedef Gdiplus::Brush* Object;

  QVHatchBrushKey(QVGdiPlus* facade, int32_t hatchStyle, QVColor foreground, QVColor background)
      : facade_(facade), hatchStyle_(hatchStyle), foreground_(foreground), background_(background) {}
  QVHatchBrushKey(const QVHatchBrushKey&) = default;
  QVHatchBrushKey& operator=(const QVHatchBrushKey&) = default;
  virtual ~QVHatchBrushKey() {}

  bool Equals(const QVHatchBrushKey& other) const {
    return hatchStyle_ == other.hatchStyle_ && foreground_ == other.foreground_ && background_ == other.background_;
  }
  Gdiplus::Brush* Create();
  void Release(Gdiplus::Brush** brush) const;

 private:
  QVGdiPlus* facade_;
  int32_t hatchStyle_;
  QVColor foreground_;
  QVColor background_;
};

class QVPatternBrushKey {
 public:
  typedef Gdiplus::Brush* Object;

  // The brush's alpha is the top byte of the foreground colour.
  QVPatternBrushKey(QVGdiPlus* facade, Gdiplus::Bitmap* pattern, QVColor foreground, QVColor background,
                    BYTE transparentBackground, double scaleX, double scaleY, int32_t offsetX, int32_t offsetY)
      : facade_(facade),
        pattern_(pattern),
        foreground_(foreground),
        background_(background),
        transparentBackground_(transparentBackground),
        alpha_(uint8_t(foreground >> 24)),
        scaleX_(scaleX),
        scaleY_(scaleY),
        offsetX_(offsetX),
        offsetY_(offsetY) {}
  QVPatternBrushKey(const QVPatternBrushKey&) = default;
  QVPatternBrushKey& operator=(const QVPatternBrushKey&) = default;
  virtual ~QVPatternBrushKey() {}

  // The background's top byte takes part although the brush ignores it.
  bool Equals(const QVPatternBrushKey& other) const {
    return pattern_ == other.pattern_ && foreground_ == other.foreground_ && background_ == other.background_ &&
           transparentBackground_ == other.transparentBackground_ && alpha_ == other.alpha_ &&
           scaleX_ == other.scaleX_ && scaleY_ == other.scaleY_ && offsetX_ == other.offsetX_ &&
           offsetY_ == other.offsetY_;
  }
  Gdiplus::Brush* Create();
  void Release(Gdiplus::Brush** brush) const;

 private:
  QVGdiPlus* facade_;
  Gdiplus::Bitmap* pattern_;
  QVColor foreground_;
  QVColor background_;
  uint8_t transparentBackground_;
  uint8_t alpha_;
  double scaleX_;
  double scaleY_;
  int32_t offsetX_;
  int32_t offsetY_;
};

class QVBitmapKey {
 public:
  typedef Gdiplus::Bitmap* Object;

  // The resource name is a pointer-sized value: the address of an ANSI name
  // or an integer identifier in its place. It is compared by that value, so
  // equal texts at two addresses are two keys.
  QVBitmapKey(QVGdiPlus* facade, HINSTANCE module, LPCSTR resourceName)
      : facade_(facade), module_(module), resourceName_(reinterpret_cast<uintptr_t>(resourceName)) {}
  QVBitmapKey(const QVBitmapKey&) = default;
  QVBitmapKey& operator=(const QVBitmapKey&) = default;
  virtual ~QVBitmapKey() {}

  bool Equals(const QVBitmapKey& other) const {
    return module_ == other.module_ && resourceName_ == other.resourceName_;
  }
  // Loads the resource and hands the GDI bitmap to the facade, which deletes
  // the handle once it has made the GDI+ bitmap.
  Gdiplus::Bitmap* Create();
  // Deletes the GDI+ bitmap itself (the facade has no operation for it); the
  // GDI handle is already gone and is not touched.
  void Release(Gdiplus::Bitmap** bitmap) const;

 private:
  QVGdiPlus* facade_;
  HINSTANCE module_;
  uintptr_t resourceName_;
  HBITMAP gdiBitmap_ = nullptr;  // the handle Create loaded; deleted by the facade, kept only as a value
};

class QVFontKey {
 public:
  typedef Gdiplus::Font* Object;

  // Copies the 60-byte description and reads the surface's resolution now,
  // horizontal then vertical; a failing read leaves its status in the
  // surface's last status and records 0. The surface must not be null.
  QVFontKey(QVGdiPlus* facade, const LOGFONTA* description, Gdiplus::Graphics* surface);
  QVFontKey(const QVFontKey&) = default;
  QVFontKey& operator=(const QVFontKey&) = default;
  virtual ~QVFontKey() {}

  // The description is compared as raw memory, bytes after the face name's
  // terminator included. It goes first: the fonts of one paint share their
  // surface and differ in their descriptions, mostly in the first words.
  bool Equals(const QVFontKey& other) const {
    return SameDescription(other) && surface_ == other.surface_ && dpiX_ == other.dpiX_ && dpiY_ == other.dpiY_;
  }
  Gdiplus::Font* Create();
  void Release(Gdiplus::Font** font) const;

 private:
  static const int kDescriptionWords = 15;
  static_assert(sizeof(LOGFONTA) == kDescriptionWords * sizeof(uint32_t), "a font description is 15 words");

  bool SameDescription(const QVFontKey& other) const {
    const unsigned char* mine = reinterpret_cast<const unsigned char*>(&description_);
    const unsigned char* theirs = reinterpret_cast<const unsigned char*>(&other.description_);
    for (int i = 0; i < kDescriptionWords; ++i) {
      uint32_t a, b;
      memcpy(&a, mine + i * sizeof a, sizeof a);
      memcpy(&b, theirs + i * sizeof b, sizeof b);
      if (a != b) return false;
    }
    return true;
  }

  QVGdiPlus* facade_;
  LOGFONTA description_;
  Gdiplus::Graphics* surface_;
  float dpiX_ = 0;
  float dpiY_ = 0;
};

#endif
