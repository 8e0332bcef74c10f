// Wrapper classes in namespace Gdiplus: records laid out as the published
// classes are (the native handle first, then the last status; behind the
// virtual table where the class has a virtual destructor), allocated and
// freed with GdipAlloc / GdipFree. Methods call the flat API and keep a
// failing status in the record (a later success does not clear it);
// GetLastStatus returns it and resets it.
//
// The native handle and the last status are public so that code working on
// the flat API can use the records directly, as the facade does.
#ifndef QV_GDIPLUS_CLASSES_H
#define QV_GDIPLUS_CLASSES_H

#include "gdiplusflat.h"

namespace Gdiplus {

class GdiplusBase {
 public:
  // Non-throwing: a failed allocation makes the new-expression yield null.
  static void* operator new(size_t size) noexcept { return GdipAlloc(size); }
  static void* operator new[](size_t size) noexcept { return GdipAlloc(size); }
  static void operator delete(void* p) noexcept { GdipFree(p); }
  static void operator delete[](void* p) noexcept { GdipFree(p); }
};

class Color {
 public:
  Color() : Argb(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  Color(ARGB argb) : Argb(argb) {}  // NOLINT: implicit as published
  BYTE GetA() const { return BYTE(Argb >> 24); }
  BYTE GetR() const { return BYTE(Argb >> 16); }
  BYTE GetG() const { return BYTE(Argb >> 8); }
  BYTE GetB() const { return BYTE(Argb); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return Argb; }
  void SetValue(ARGB argb) { Argb = argb; }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
  }

 protected:
  ARGB Argb;
};

// Shared last-status rule of every record.
#define QV_GDIPLUS_STATUS_MEMBERS                       \
  Status GetLastStatus() const {                        \
    Status s = lastResult;                              \
    lastResult = Ok;                                    \
    return s;                                           \
  }                                                     \
  Status SetStatus(Status s) const {                    \
    if (s != Ok) lastResult = s;                        \
    return s;                                           \
  }

class Matrix : public GdiplusBase {
 public:
  Matrix() : nativeMatrix(nullptr), lastResult(Ok) { lastResult = GdipCreateMatrix(&nativeMatrix); }
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : nativeMatrix(nullptr), lastResult(Ok) {
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
  }
  ~Matrix() { GdipDeleteMatrix(nativeMatrix); }
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;

  Matrix* Clone() const {
    GpMatrix* m = nullptr;
    if (SetStatus(GdipCloneMatrix(nativeMatrix, &m)) != Ok) return nullptr;
    Matrix* r = new Matrix(m, Ok);
    if (!r) GdipDeleteMatrix(m);
    return r;
  }
  Status GetElements(REAL* m) const { return SetStatus(GdipGetMatrixElements(nativeMatrix, m)); }
  Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
  }
  REAL OffsetX() const {
    REAL e[6] = {0, 0, 0, 0, 0, 0};
    GetElements(e);
    return e[4];
  }
  REAL OffsetY() const {
    REAL e[6] = {0, 0, 0, 0, 0, 0};
    GetElements(e);
    return e[5];
  }
  Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
  Status Multiply(const Matrix* m, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, m ? m->nativeMatrix : nullptr, order));
  }
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipTranslateMatrix(nativeMatrix, dx, dy, order));
  }
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipScaleMatrix(nativeMatrix, sx, sy, order));
  }
  Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
  }
  Status Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
  Status TransformPoints(PointF* pts, INT count = 1) const {
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
  }
  Status TransformPoints(Point* pts, INT count = 1) const {
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, pts, count));
  }
  BOOL IsIdentity() const {
    BOOL r = FALSE;
    SetStatus(GdipIsMatrixIdentity(nativeMatrix, &r));
    return r;
  }
  BOOL IsInvertible() const {
    BOOL r = FALSE;
    SetStatus(GdipIsMatrixInvertible(nativeMatrix, &r));
    return r;
  }
  QV_GDIPLUS_STATUS_MEMBERS

  Matrix(GpMatrix* native, Status status) : nativeMatrix(native), lastResult(status) {}

  GpMatrix* nativeMatrix;
  mutable Status lastResult;
};

class Image : public GdiplusBase {
 public:
  virtual ~Image() { GdipDisposeImage(nativeImage); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  UINT GetWidth() {
    UINT w = 0;
    SetStatus(GdipGetImageWidth(nativeImage, &w));
    return w;
  }
  UINT GetHeight() {
    UINT h = 0;
    SetStatus(GdipGetImageHeight(nativeImage, &h));
    return h;
  }
  PixelFormat GetPixelFormat() {
    PixelFormat f = PixelFormatUndefined;
    SetStatus(GdipGetImagePixelFormat(nativeImage, &f));
    return f;
  }
  ImageType GetType() const {
    ImageType t = ImageTypeUnknown;
    SetStatus(GdipGetImageType(nativeImage, &t));
    return t;
  }
  REAL GetHorizontalResolution() {
    REAL r = 0;
    SetStatus(GdipGetImageHorizontalResolution(nativeImage, &r));
    return r;
  }
  REAL GetVerticalResolution() {
    REAL r = 0;
    SetStatus(GdipGetImageVerticalResolution(nativeImage, &r));
    return r;
  }
  QV_GDIPLUS_STATUS_MEMBERS

  Image(GpImage* native, Status status) : nativeImage(native), lastResult(status), loadStatus(Ok) {}

  GpImage* nativeImage;
  mutable Status lastResult;
  Status loadStatus;

 protected:
  Image() : nativeImage(nullptr), lastResult(Ok), loadStatus(Ok) {}
};

class Bitmap : public Image {
 public:
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &b);
    nativeImage = b;
  }
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
    nativeImage = b;
  }
  explicit Bitmap(GpBitmap* native, Status status = Ok) {
    nativeImage = native;
    lastResult = status;
  }

  GpBitmap* nativeBitmap() const { return static_cast<GpBitmap*>(nativeImage); }
  Status GetPixel(INT x, INT y, Color* color) {
    ARGB argb = 0;
    Status s = SetStatus(GdipBitmapGetPixel(nativeBitmap(), x, y, &argb));
    if (s == Ok && color) color->SetValue(argb);
    return s;
  }
  Status SetPixel(INT x, INT y, const Color& color) {
    return SetStatus(GdipBitmapSetPixel(nativeBitmap(), x, y, color.GetValue()));
  }
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    return SetStatus(GdipBitmapLockBits(nativeBitmap(), rect, flags, format, data));
  }
  Status UnlockBits(BitmapData* data) { return SetStatus(GdipBitmapUnlockBits(nativeBitmap(), data)); }
  Status SetResolution(REAL xdpi, REAL ydpi) {
    return SetStatus(GdipBitmapSetResolution(nativeBitmap(), xdpi, ydpi));
  }
};

class Metafile : public Image {
 public:
  explicit Metafile(GpMetafile* native, Status status = Ok) {
    nativeImage = native;
    lastResult = status;
  }
};

class CachedBitmap : public GdiplusBase {
 public:
  virtual ~CachedBitmap() { GdipDeleteCachedBitmap(nativeCachedBitmap); }
  CachedBitmap(const CachedBitmap&) = delete;
  CachedBitmap& operator=(const CachedBitmap&) = delete;
  CachedBitmap(GpCachedBitmap* native, Status status) : nativeCachedBitmap(native), lastResult(status) {}
  QV_GDIPLUS_STATUS_MEMBERS

  GpCachedBitmap* nativeCachedBitmap;
  mutable Status lastResult;
};

class Brush : public GdiplusBase {
 public:
  virtual ~Brush() { GdipDeleteBrush(nativeBrush); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  Brush(GpBrush* native, Status status) : nativeBrush(native), lastResult(status) {}

  GpBrush* nativeBrush;
  mutable Status lastResult;

 protected:
  Brush() : nativeBrush(nullptr), lastResult(Ok) {}
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
};

class HatchBrush : public Brush {
 public:
  explicit HatchBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
};

class TextureBrush : public Brush {
 public:
  explicit TextureBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
};

class Pen : public GdiplusBase {
 public:
  ~Pen() { GdipDeletePen(nativePen); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  Pen(GpPen* native, Status status) : nativePen(native), lastResult(status) {}

  GpPen* nativePen;
  mutable Status lastResult;
};

class FontFamily : public GdiplusBase {
 public:
  ~FontFamily() { GdipDeleteFontFamily(nativeFamily); }
  FontFamily(const FontFamily&) = delete;
  FontFamily& operator=(const FontFamily&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  FontFamily(GpFontFamily* native, Status status) : nativeFamily(native), lastResult(status) {}

  GpFontFamily* nativeFamily;
  mutable Status lastResult;
};

class Font : public GdiplusBase {
 public:
  ~Font() { GdipDeleteFont(nativeFont); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  Font(GpFont* native, Status status) : nativeFont(native), lastResult(status) {}

  GpFont* nativeFont;
  mutable Status lastResult;
};

class StringFormat : public GdiplusBase {
 public:
  ~StringFormat() { GdipDeleteStringFormat(nativeFormat); }
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  StringFormat(GpStringFormat* native, Status status) : nativeFormat(native), lastResult(status) {}

  GpStringFormat* nativeFormat;
  mutable Status lastResult;
};

class GraphicsPath : public GdiplusBase {
 public:
  ~GraphicsPath() { GdipDeletePath(nativePath); }
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  GraphicsPath(GpPath* native, Status status) : nativePath(native), lastResult(status) {}

  GpPath* nativePath;
  mutable Status lastResult;
};

class Region : public GdiplusBase {
 public:
  ~Region() { GdipDeleteRegion(nativeRegion); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  Region(GpRegion* native, Status status) : nativeRegion(native), lastResult(status) {}

  GpRegion* nativeRegion;
  mutable Status lastResult;
};

class ImageAttributes : public GdiplusBase {
 public:
  ~ImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }
  ImageAttributes(const ImageAttributes&) = delete;
  ImageAttributes& operator=(const ImageAttributes&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  ImageAttributes(GpImageAttributes* native, Status status) : nativeImageAttr(native), lastResult(status) {}

  GpImageAttributes* nativeImageAttr;
  mutable Status lastResult;
};

class Graphics : public GdiplusBase {
 public:
  explicit Graphics(HDC hdc) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFromHDC(hdc, &nativeGraphics);
  }
  Graphics(HDC hdc, HANDLE hdevice) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFromHDC2(hdc, hdevice, &nativeGraphics);
  }
  explicit Graphics(Image* image) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = image ? GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics) : InvalidParameter;
  }
  ~Graphics() { GdipDeleteGraphics(nativeGraphics); }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromHDC(HDC hdc, HANDLE hdevice) { return new Graphics(hdc, hdevice); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  void Flush(FlushIntention intention = FlushIntentionFlush) { GdipFlush(nativeGraphics, intention); }
  HDC GetHDC() {
    HDC hdc = nullptr;
    SetStatus(GdipGetDC(nativeGraphics, &hdc));
    return hdc;
  }
  void ReleaseHDC(HDC hdc) { SetStatus(GdipReleaseDC(nativeGraphics, hdc)); }
  REAL GetDpiX() const {
    REAL d = 0;
    SetStatus(GdipGetDpiX(nativeGraphics, &d));
    return d;
  }
  REAL GetDpiY() const {
    REAL d = 0;
    SetStatus(GdipGetDpiY(nativeGraphics, &d));
    return d;
  }
  Status SetRenderingOrigin(INT x, INT y) { return SetStatus(GdipSetRenderingOrigin(nativeGraphics, x, y)); }
  Status GetRenderingOrigin(INT* x, INT* y) const { return SetStatus(GdipGetRenderingOrigin(nativeGraphics, x, y)); }
  Status SetCompositingMode(CompositingMode m) { return SetStatus(GdipSetCompositingMode(nativeGraphics, m)); }
  CompositingMode GetCompositingMode() const {
    CompositingMode m = CompositingModeSourceOver;
    SetStatus(GdipGetCompositingMode(nativeGraphics, &m));
    return m;
  }
  Status SetCompositingQuality(CompositingQuality q) {
    return SetStatus(GdipSetCompositingQuality(nativeGraphics, q));
  }
  CompositingQuality GetCompositingQuality() const {
    CompositingQuality q = CompositingQualityInvalid;
    SetStatus(GdipGetCompositingQuality(nativeGraphics, &q));
    return q;
  }
  Status SetSmoothingMode(SmoothingMode m) { return SetStatus(GdipSetSmoothingMode(nativeGraphics, m)); }
  SmoothingMode GetSmoothingMode() const {
    SmoothingMode m = SmoothingModeInvalid;
    SetStatus(GdipGetSmoothingMode(nativeGraphics, &m));
    return m;
  }
  Status SetTextRenderingHint(TextRenderingHint h) { return SetStatus(GdipSetTextRenderingHint(nativeGraphics, h)); }
  TextRenderingHint GetTextRenderingHint() const {
    TextRenderingHint h = TextRenderingHintSystemDefault;
    SetStatus(GdipGetTextRenderingHint(nativeGraphics, &h));
    return h;
  }
  Status SetInterpolationMode(InterpolationMode m) { return SetStatus(GdipSetInterpolationMode(nativeGraphics, m)); }
  InterpolationMode GetInterpolationMode() const {
    InterpolationMode m = InterpolationModeInvalid;
    SetStatus(GdipGetInterpolationMode(nativeGraphics, &m));
    return m;
  }
  Status SetPixelOffsetMode(PixelOffsetMode m) { return SetStatus(GdipSetPixelOffsetMode(nativeGraphics, m)); }
  PixelOffsetMode GetPixelOffsetMode() const {
    PixelOffsetMode m = PixelOffsetModeInvalid;
    SetStatus(GdipGetPixelOffsetMode(nativeGraphics, &m));
    return m;
  }
  Status SetPageUnit(Unit u) { return SetStatus(GdipSetPageUnit(nativeGraphics, u)); }
  Unit GetPageUnit() const {
    Unit u = UnitWorld;
    SetStatus(GdipGetPageUnit(nativeGraphics, &u));
    return u;
  }
  Status SetPageScale(REAL s) { return SetStatus(GdipSetPageScale(nativeGraphics, s)); }
  REAL GetPageScale() const {
    REAL s = 0;
    SetStatus(GdipGetPageScale(nativeGraphics, &s));
    return s;
  }
  Status SetTransform(const Matrix* m) {
    return SetStatus(GdipSetWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr));
  }
  Status GetTransform(Matrix* m) const {
    return SetStatus(GdipGetWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(GdipResetWorldTransform(nativeGraphics)); }
  Status MultiplyTransform(const Matrix* m, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipMultiplyWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr, order));
  }
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
  }
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateWorldTransform(nativeGraphics, angle, order));
  }
  Status TransformPoints(CoordinateSpace dst, CoordinateSpace src, PointF* pts, INT count) const {
    return SetStatus(GdipTransformPoints(nativeGraphics, dst, src, pts, count));
  }
  GraphicsState Save() const {
    GraphicsState s = 0;
    SetStatus(GdipSaveGraphics(nativeGraphics, &s));
    return s;
  }
  Status Restore(GraphicsState s) { return SetStatus(GdipRestoreGraphics(nativeGraphics, s)); }
  Status SetClip(HRGN hrgn, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipHrgn(nativeGraphics, hrgn, mode));
  }
  Status ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }
  BOOL IsClipEmpty() const {
    BOOL r = FALSE;
    SetStatus(GdipIsClipEmpty(nativeGraphics, &r));
    return r;
  }
  Status Clear(const Color& color) { return SetStatus(GdipGraphicsClear(nativeGraphics, color.GetValue())); }
  QV_GDIPLUS_STATUS_MEMBERS

  Graphics(GpGraphics* native, Status status) : nativeGraphics(native), lastResult(status) {}

  GpGraphics* nativeGraphics;
  mutable Status lastResult;
};

#undef QV_GDIPLUS_STATUS_MEMBERS

}  // namespace Gdiplus

#endif
