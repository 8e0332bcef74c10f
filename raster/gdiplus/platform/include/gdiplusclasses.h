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

#include <type_traits>

#include "gdiplusflat.h"

namespace Gdiplus {

// Gives C++ callers owning objects over the flat API: a constructor creates or adopts a native,
// the destructor releases it, and the methods unwrap their arguments to handles and pass them to a
// flat call. Results that come back through a pointer start from a default, so a call that fails
// without writing still returns something defined. Clone and the From factories make new records
// that the caller deletes. Copying is disabled in the records, since two of them around one handle
// would release it twice. Definitions that need a class declared further down stand after that
// class.
class GdiplusBase {
 public:
  // Non-throwing: a failed allocation makes the new-expression yield null.
  static void* operator new(size_t size) noexcept { return GdipAlloc(size); }
  // noexcept matters here as well: it is what makes the compiler test the result for null before
  // it runs the constructors.
  static void* operator new[](size_t size) noexcept { return GdipAlloc(size); }
  // Memory from GdipAlloc has to go back through GdipFree, so a record made with new must be
  // released with delete, not with free.
  static void operator delete(void* p) noexcept { GdipFree(p); }
  static void operator delete[](void* p) noexcept { GdipFree(p); }
};

// A plain 32-bit value with alpha in the top byte, then red, green and blue: MakeARGB(0x80, 0xFF,
// 0x40, 0x10) is 0x80FF4010. It holds no native and does not derive from GdiplusBase, so it can be
// copied freely.
class Color {
 public:
  // Opaque black, not transparent; the default arguments further down that use Color() depend on
  // this.
  Color() : Argb(0xFF000000u) {}
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  // The value is taken as it stands, alpha included: 0x00FF0000 is red with alpha 0, so fully
  // transparent.
  Color(ARGB argb) : Argb(argb) {}  // NOLINT: implicit as published
  BYTE GetA() const { return BYTE(Argb >> 24); }
  // The cast cuts off the higher channels: 0x80FF4010 >> 16 is 0x80FF, of which 0xFF remains.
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
    // The channels are widened to ARGB before the shift. A BYTE would be promoted to a signed int,
    // and an alpha of 128 or more shifted by 24 would run into its sign bit.
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
  }

 protected:
  ARGB Argb;
};

// Shared last-status rule of every record.
#define QV_GDIPLUS_STATUS_MEMBERS    \
  Status GetLastStatus() const {     \
    Status s = lastResult;           \
    lastResult = Ok;                 \
    return s;                        \
  }                                  \
  Status SetStatus(Status s) const { \
    if (s != Ok) lastResult = s;     \
    return s;                        \
  }

// An affine transform that takes (x, y) to (x m11 + y m21 + dx, x m12 + y m22 + dy). With the
// elements 2, 0, 0, 3, 10, 20 the point (1, 1) becomes (12, 23).
class Matrix : public GdiplusBase {
 public:
  // The handle is set to null first, so that a create call that fails without writing does not
  // leave an undefined value for the destructor.
  Matrix() : nativeMatrix(nullptr), lastResult(Ok) { lastResult = GdipCreateMatrix(&nativeMatrix); }
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : nativeMatrix(nullptr), lastResult(Ok) {
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
  }
  ~Matrix() { GdipDeleteMatrix(nativeMatrix); }
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;

  // Returns a new record with a native of its own, for the caller to delete, or null. Later
  // changes to either matrix do not show in the other.
  Matrix* Clone() const {
    GpMatrix* m = nullptr;
    if (SetStatus(GdipCloneMatrix(nativeMatrix, &m)) != Ok) return nullptr;
    // The constructor taking a native adopts it: from here on the new record's destructor deletes
    // m.
    Matrix* r = new Matrix(m, Ok);
    // Without a record m has no owner, so it is deleted here.
    if (!r) GdipDeleteMatrix(m);
    return r;
  }
  // m must have room for six values, which come in the order that SetElements takes them.
  Status GetElements(REAL* m) const { return SetStatus(GdipGetMatrixElements(nativeMatrix, m)); }
  Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
  }
  // dx is the fifth element. If the read fails the zeros remain, so 0 can also mean a failure;
  // GetLastStatus tells the two apart.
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
  // Writes the identity into the existing native, so the handle stays the same.
  Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
  // Prepending applies m to a point before the present transform, appending applies it after. The
  // default is to prepend, here and in the other transform methods that take an order.
  Status Multiply(const Matrix* m, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, m ? m->nativeMatrix : nullptr, order));
  }
  // On a matrix that scales by 2, translating by (10, 0) takes x = 1 to (1 + 10) * 2 = 22 when
  // prepended, but to 1 * 2 + 10 = 12 when appended.
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipTranslateMatrix(nativeMatrix, dx, dy, order));
  }
  // The scaling is about the origin. On a matrix that moves by 10, a scale of 2 takes x = 1 to 12
  // when prepended and to 22 when appended.
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipScaleMatrix(nativeMatrix, sx, sy, order));
  }
  // The angle is in degrees and turns about the origin, clockwise on a surface whose y axis points
  // down.
  Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
  }
  // A matrix that flattens the plane, such as one scaling x by 0, has no inverse; IsInvertible
  // tells beforehand.
  Status Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
  // Overwrites the points in place; pts must hold count of them, and the default count suits a
  // single point.
  Status TransformPoints(PointF* pts, INT count = 1) const {
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
  }
  // Whole-number points cannot hold a fractional result, so a chain of transforms keeps more
  // precision with PointF.
  Status TransformPoints(Point* pts, INT count = 1) const {
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, pts, count));
  }
  // FALSE is also the answer when the call fails.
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
  // SetStatus returns the status of the call at hand, so a method can return Ok while the record
  // still holds an older failure. Of two failures in a row the second is the one kept.
  QV_GDIPLUS_STATUS_MEMBERS

  Matrix(GpMatrix* native, Status status) : nativeMatrix(native), lastResult(status) {}

  GpMatrix* nativeMatrix;
  // Mutable because const methods record their failures here, and GetLastStatus, const as well,
  // resets it.
  mutable Status lastResult;
};

// Base of Bitmap and Metafile, holding the native image whatever its kind. The derived classes
// fill in nativeImage and add no destructor, so the release below serves them too.
class Image : public GdiplusBase {
 public:
  // Virtual, so that a Bitmap or Metafile can be deleted through an Image pointer.
  virtual ~Image() { GdipDisposeImage(nativeImage); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // In pixels for a bitmap. A result of 0 points to a failed call, whose reason is in
  // GetLastStatus.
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
  // PixelFormatUndefined comes back when the call fails without writing.
  PixelFormat GetPixelFormat() {
    PixelFormat f = PixelFormatUndefined;
    SetStatus(GdipGetImagePixelFormat(nativeImage, &f));
    return f;
  }
  // Tells a bitmap from a metafile, which the static type of an Image pointer does not.
  ImageType GetType() const {
    ImageType t = ImageTypeUnknown;
    SetStatus(GdipGetImageType(nativeImage, &t));
    return t;
  }
  // In dots per inch; 0 marks a failure.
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
  // A copy of the image in a record of its own kind, or null.
  Image* Clone();
  QV_GDIPLUS_STATUS_MEMBERS

  Image(GpImage* native, Status status) : nativeImage(native), lastResult(status), loadStatus(Ok) {}

  GpImage* nativeImage;
  mutable Status lastResult;
  Status loadStatus;

 protected:
  // For the derived constructors, whose bodies create the native afterwards. Starting from null
  // and Ok keeps the record well formed if that step fails.
  Image() : nativeImage(nullptr), lastResult(Ok), loadStatus(Ok) {}
};

// An image made of pixels. The constructors receive the new native in a GpBitmap pointer and then
// store it, because nativeImage has the base type GpImage and its address does not fit the create
// calls.
class Bitmap : public Image {
 public:
  // stride is the distance in bytes from one row to the next, 40 for ten pixels of 32 bits. As
  // GDI+ defines it, the bitmap works on the caller's buffer at scan0, which must therefore
  // outlive the bitmap; nothing here frees it.
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &b);
    nativeImage = b;
  }
  // A null scan0 with stride 0 asks for pixel storage that belongs to the bitmap. The default
  // format has an alpha channel.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
    nativeImage = b;
  }
  // Adopts native, which the caller must not dispose of any more. explicit keeps a bare handle
  // from turning into an owner by accident.
  explicit Bitmap(GpBitmap* native, Status status = Ok) {
    nativeImage = native;
    lastResult = status;
  }
  // A copy of a GDI bitmap's pixels, opaque; the caller keeps the handles.
  Bitmap(HBITMAP hbm, HPALETTE hpal) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromHBITMAP(hbm, hpal, &b);
    nativeImage = b;
  }
  // Null only when the record cannot be allocated. A failed conversion still yields a record, so
  // GetLastStatus has to be asked as well.
  static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new Bitmap(hbm, hpal); }
  using Image::Clone;
  // These two overloads would hide the Clone without arguments if the using declaration did not
  // bring it back in.
  Bitmap* Clone(const Rect& rect, PixelFormat format) { return Clone(rect.X, rect.Y, rect.Width, rect.Height, format); }
  // Copies the given area into a new bitmap of the given format. When the native copy fails, its
  // status is kept in this record, the source, since there is no new one to hold it.
  Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) {
    GpBitmap* b = nullptr;
    if (SetStatus(GdipCloneBitmapAreaI(x, y, width, height, format, nativeBitmap(), &b)) != Ok) return nullptr;
    Bitmap* copy = new Bitmap(b, Ok);
    // new gives null here instead of throwing, and b would then have no owner, so it is disposed
    // of before returning null.
    if (!copy) {
      GdipDisposeImage(b);
      SetStatus(OutOfMemory);
    }
    return copy;
  }

  // An unchecked cast: it relies on nativeImage holding a bitmap, as the constructors above store
  // it. Code that writes the public field must keep to that.
  GpBitmap* nativeBitmap() const { return static_cast<GpBitmap*>(nativeImage); }
  // color is written only on success, so a failure leaves the caller's value alone. With a null
  // color the pixel is still read and the status returned.
  Status GetPixel(INT x, INT y, Color* color) {
    ARGB argb = 0;
    Status s = SetStatus(GdipBitmapGetPixel(nativeBitmap(), x, y, &argb));
    if (s == Ok && color) color->SetValue(argb);
    return s;
  }
  // Makes one flat call per pixel; for whole areas LockBits gives direct access to the rows.
  Status SetPixel(INT x, INT y, const Color& color) {
    return SetStatus(GdipBitmapSetPixel(nativeBitmap(), x, y, color.GetValue()));
  }
  // Fills in data with the address, stride and format of the locked area. Pass the same record to
  // UnlockBits afterwards; after a lock for writing, the changes may reach the bitmap only then.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    return SetStatus(GdipBitmapLockBits(nativeBitmap(), rect, flags, format, data));
  }
  Status UnlockBits(BitmapData* data) { return SetStatus(GdipBitmapUnlockBits(nativeBitmap(), data)); }
  // Changes the stated dots per inch, not the pixels. It matters where an image is drawn without a
  // given size.
  Status SetResolution(REAL xdpi, REAL ydpi) { return SetStatus(GdipBitmapSetResolution(nativeBitmap(), xdpi, ydpi)); }
};

// Defined down here because it needs the complete Bitmap class. A failure is recorded in the
// source.
inline Image* Image::Clone() {
  GpImage* copy = nullptr;
  if (SetStatus(GdipCloneImage(nativeImage, &copy)) != Ok) return nullptr;
  Image* record = new Bitmap(static_cast<GpBitmap*>(copy), Ok);
  // No record means no owner for the copy, so it is released here.
  if (!record) {
    GdipDisposeImage(copy);
    SetStatus(OutOfMemory);
  }
  return record;
}

// A picture kept as drawing records. To record one, construct it with a reference HDC, make a
// Graphics on it, draw, and delete that Graphics to finish the recording before playing the
// picture.
class Metafile : public Image {
 public:
  // Adopts native, which the destructor of Image releases.
  explicit Metafile(GpMetafile* native, Status status = Ok) {
    nativeImage = native;
    lastResult = status;
  }
  // Recordings in memory.
  Metafile(HDC referenceHdc, const RectF& frameRect, MetafileFrameUnit frameUnit = MetafileFrameUnitGdi,
           EmfType type = EmfTypeEmfPlusDual, const WCHAR* description = nullptr) {
    GpMetafile* m = nullptr;
    // frameUnit says what frameRect is measured in. The default type, dual, stores plain EMF
    // records beside the EMF+ ones, so that readers knowing only EMF can play the picture.
    lastResult = GdipRecordMetafile(referenceHdc, type, &frameRect, frameUnit, description, &m);
    nativeImage = m;
  }
  // Differs from the constructor above in the whole-number rectangle, which goes to the flat call
  // of that type.
  Metafile(HDC referenceHdc, const Rect& frameRect, MetafileFrameUnit frameUnit = MetafileFrameUnitGdi,
           EmfType type = EmfTypeEmfPlusDual, const WCHAR* description = nullptr) {
    GpMetafile* m = nullptr;
    lastResult = GdipRecordMetafileI(referenceHdc, type, &frameRect, frameUnit, description, &m);
    nativeImage = m;
  }
  // Recordings into a file.
  Metafile(const WCHAR* fileName, HDC referenceHdc, const RectF& frameRect,
           MetafileFrameUnit frameUnit = MetafileFrameUnitGdi, EmfType type = EmfTypeEmfPlusDual,
           const WCHAR* description = nullptr) {
    GpMetafile* m = nullptr;
    // The file name comes first here and in the flat call; the other arguments are those of a
    // recording in memory.
    lastResult = GdipRecordMetafileFileName(fileName, referenceHdc, type, &frameRect, frameUnit, description, &m);
    nativeImage = m;
  }
  Metafile(const WCHAR* fileName, HDC referenceHdc, const Rect& frameRect,
           MetafileFrameUnit frameUnit = MetafileFrameUnitGdi, EmfType type = EmfTypeEmfPlusDual,
           const WCHAR* description = nullptr) {
    GpMetafile* m = nullptr;
    lastResult = GdipRecordMetafileFileNameI(fileName, referenceHdc, type, &frameRect, frameUnit, description, &m);
    nativeImage = m;
  }
  // Pictures read from a file or an HENHMETAFILE (templates, so that
  // Metafile(nullptr) still means a null native metafile).
  template <class C, typename std::enable_if<std::is_same<C, WCHAR>::value, int>::type = 0>
  explicit Metafile(const C* fileName) {
    GpMetafile* m = nullptr;
    lastResult = GdipCreateMetafileFromFile(fileName, &m);
    nativeImage = m;
  }
  // is_same admits just the exact handle type, so other pointers do not convert into this call.
  // With deleteEmf set, the handle passes to the metafile; with the default FALSE it stays the
  // caller's to delete.
  template <class H, typename std::enable_if<std::is_same<H, HENHMETAFILE>::value, int>::type = 0>
  explicit Metafile(H hEmf, BOOL deleteEmf = FALSE) {
    GpMetafile* m = nullptr;
    lastResult = GdipCreateMetafileFromEmf(hEmf, deleteEmf, &m);
    nativeImage = m;
  }
  // Static, so there is no record to keep a failure in: the returned status is the only report.
  static Status GetMetafileHeader(const WCHAR* fileName, MetafileHeader* header) {
    return GdipGetMetafileHeaderFromFile(fileName, header);
  }
  Status GetMetafileHeader(MetafileHeader* header) const {
    return SetStatus(GdipGetMetafileHeaderFromMetafile(nativeMetafile(), header));
  }
  // During an enumeration: plays one record onto its destination.
  Status PlayRecord(EmfPlusRecordType recordType, UINT flags, UINT dataSize, const BYTE* data) const {
    return SetStatus(GdipPlayMetafileRecord(nativeMetafile(), recordType, flags, dataSize, data));
  }
  // As in GDI+, this takes the handle out of the metafile: the caller must delete it with
  // DeleteEnhMetaFile, and the record is of no further use for drawing. Null comes back on
  // failure.
  HENHMETAFILE GetHENHMETAFILE() {
    HENHMETAFILE h = nullptr;
    SetStatus(GdipGetHemfFromMetafile(nativeMetafile(), &h));
    return h;
  }
  // Unchecked like Bitmap's cast; nativeImage must hold a metafile.
  GpMetafile* nativeMetafile() const { return static_cast<GpMetafile*>(nativeImage); }
};

class Graphics;

// A bitmap already converted for one kind of surface, drawn through Graphics::DrawCachedBitmap. It
// fits the surface format it was made for, so a change of the display format calls for a new one.
class CachedBitmap : public GdiplusBase {
 public:
  virtual ~CachedBitmap() { GdipDeleteCachedBitmap(nativeCachedBitmap); }
  CachedBitmap(const CachedBitmap&) = delete;
  CachedBitmap& operator=(const CachedBitmap&) = delete;
  CachedBitmap(GpCachedBitmap* native, Status status) : nativeCachedBitmap(native), lastResult(status) {}
  // A copy of the bitmap prepared for fast unscaled drawing on the surface
  // (defined after Graphics).
  CachedBitmap(Bitmap* bitmap, Graphics* graphics);
  QV_GDIPLUS_STATUS_MEMBERS

  GpCachedBitmap* nativeCachedBitmap;
  mutable Status lastResult;
};

// Base of the brush classes and owner of their native. Fills need nothing but nativeBrush, so a
// plain Brush record around a native of some other kind works as well as a derived one.
class Brush : public GdiplusBase {
 public:
  // Releases the native for the derived classes too, as they declare no destructor.
  virtual ~Brush() { GdipDeleteBrush(nativeBrush); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  // A record of the brush's own class around a native copy, or null.
  virtual Brush* Clone() const;
  // A failed call also yields BrushTypeSolidColor, the starting value, so check GetLastStatus
  // where the difference matters.
  BrushType GetType() const {
    BrushType t = BrushTypeSolidColor;
    SetStatus(GdipGetBrushType(nativeBrush, &t));
    return t;
  }
  QV_GDIPLUS_STATUS_MEMBERS

  Brush(GpBrush* native, Status status) : nativeBrush(native), lastResult(status) {}

  GpBrush* nativeBrush;
  mutable Status lastResult;

 protected:
  // Lets a derived constructor create its native in its body and store it afterwards.
  Brush() : nativeBrush(nullptr), lastResult(Ok) {}
};

class SolidBrush : public Brush {
 public:
  SolidBrush(const Color& color) {  // NOLINT: implicit as published
    // The create call wants the address of a GpSolidFill pointer, hence the local; it converts to
    // GpBrush when stored.
    GpSolidFill* b = nullptr;
    lastResult = GdipCreateSolidFill(color.GetValue(), &b);
    nativeBrush = b;
  }
  // Adopts native, which must be a solid fill, since solidFill casts without a check.
  explicit SolidBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
  Status GetColor(Color* color) const {
    ARGB argb = 0;
    // A null color is refused before the flat call and recorded as InvalidParameter; a failed read
    // leaves *color as it was.
    Status s = SetStatus(color ? GdipGetSolidFillColor(solidFill(), &argb) : InvalidParameter);
    if (s == Ok) color->SetValue(argb);
    return s;
  }
  // Changes the native in place, so later fills with this record use the new colour, while clones
  // made earlier keep theirs.
  Status SetColor(const Color& color) { return SetStatus(GdipSetSolidFillColor(solidFill(), color.GetValue())); }
  GpSolidFill* solidFill() const { return static_cast<GpSolidFill*>(nativeBrush); }
};

// Fills with a two-colour pattern: the fore colour draws the hatch lines, the back colour the
// space between them.
class HatchBrush : public Brush {
 public:
  // Leaving out back gives opaque black between the lines. For a see-through hatch pass a colour
  // with alpha 0.
  HatchBrush(HatchStyle style, const Color& fore, const Color& back = Color()) {
    GpHatch* b = nullptr;
    lastResult = GdipCreateHatchBrush(style, fore.GetValue(), back.GetValue(), &b);
    nativeBrush = b;
  }
  // Adopts native, which must be a hatch for the casts in hatch() to hold.
  explicit HatchBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
  HatchStyle GetHatchStyle() const {
    HatchStyle style = HatchStyleHorizontal;
    SetStatus(GdipGetHatchStyle(hatch(), &style));
    return style;
  }
  // Both colour getters pass their flat function to readColor, which does the checking and
  // copying.
  Status GetForegroundColor(Color* color) const { return readColor(&GdipGetHatchForegroundColor, color); }
  Status GetBackgroundColor(Color* color) const { return readColor(&GdipGetHatchBackgroundColor, color); }
  GpHatch* hatch() const { return static_cast<GpHatch*>(nativeBrush); }

 private:
  // WINGDIPAPI belongs in the pointer's type, because the calling convention of the flat functions
  // is part of it.
  Status readColor(GpStatus(WINGDIPAPI* get)(GpHatch*, ARGB*), Color* color) const {
    ARGB argb = 0;
    // get is called only with a place for the result; without one the status is InvalidParameter.
    Status s = SetStatus(color ? get(hatch(), &argb) : InvalidParameter);
    if (s == Ok) color->SetValue(argb);
    return s;
  }
};

// Declared early because TextureBrush takes pointers to it; the constructors that look inside it
// are defined below the class.
class ImageAttributes;

// Fills by repeating an image, or part of one, as a tile. The wrap mode says how the tiles repeat
// or mirror, and the brush has a transform of its own that places them, apart from the surface's
// world transform.
class TextureBrush : public Brush {
 public:
  // A null image is passed on as a null handle, leaving the verdict to the flat call and its
  // status.
  TextureBrush(Image* image, WrapMode wrap = WrapModeTile) {
    GpTexture* b = nullptr;
    lastResult = GdipCreateTexture(image ? image->nativeImage : nullptr, wrap, &b);
    nativeBrush = b;
  }
  // r selects the part of the image that becomes the tile; it does not say where the tile is
  // drawn.
  TextureBrush(Image* image, WrapMode wrap, const RectF& r) {
    GpTexture* b = nullptr;
    lastResult = GdipCreateTexture2(image ? image->nativeImage : nullptr, wrap, r.X, r.Y, r.Width, r.Height, &b);
    nativeBrush = b;
  }
  TextureBrush(Image* image, WrapMode wrap, const Rect& r) {
    GpTexture* b = nullptr;
    lastResult = GdipCreateTexture2I(image ? image->nativeImage : nullptr, wrap, r.X, r.Y, r.Width, r.Height, &b);
    nativeBrush = b;
  }
  // Defined after ImageAttributes.
  TextureBrush(Image* image, const RectF& r, const ImageAttributes* attributes = nullptr);
  TextureBrush(Image* image, const Rect& r, const ImageAttributes* attributes = nullptr);
  explicit TextureBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}

  // A new image of the tile, owned by the caller; null on failure.
  Image* GetImage() const {
    GpImage* image = nullptr;
    if (SetStatus(GdipGetTextureImage(texture(), &image)) != Ok) return nullptr;
    // The record is a plain Image, not a Bitmap, so it must not be cast down to one; GetType tells
    // the kind of the native.
    Image* r = new Image(image, Ok);
    // The tile's copy has no owner without a record and is released here.
    if (!r) {
      GdipDisposeImage(image);
      SetStatus(OutOfMemory);
    }
    return r;
  }
  WrapMode GetWrapMode() const {
    WrapMode wrap = WrapModeTile;
    SetStatus(GdipGetTextureWrapMode(texture(), &wrap));
    return wrap;
  }
  Status SetWrapMode(WrapMode wrap) { return SetStatus(GdipSetTextureWrapMode(texture(), wrap)); }
  // Writes into a Matrix the caller has already constructed; it does not make a new one.
  Status GetTransform(Matrix* matrix) const {
    return SetStatus(GdipGetTextureTransform(texture(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status SetTransform(const Matrix* matrix) {
    return SetStatus(GdipSetTextureTransform(texture(), matrix ? matrix->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(GdipResetTextureTransform(texture())); }
  // order has the meaning it has in Matrix::Multiply, here applied to the brush's own transform.
  Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipMultiplyTextureTransform(texture(), matrix ? matrix->nativeMatrix : nullptr, order));
  }
  // With the default order the offset is measured in the brush's own coordinates: after a scaling
  // by 2, a shift of 5 moves the tiles by 10.
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipTranslateTextureTransform(texture(), dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipScaleTextureTransform(texture(), sx, sy, order));
  }
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateTextureTransform(texture(), angle, order));
  }
  // Valid only while nativeBrush holds a texture.
  GpTexture* texture() const { return static_cast<GpTexture*>(nativeBrush); }
};

// Clones keep their class, so that a cloned SolidBrush is one.
inline Brush* Brush::Clone() const {
  // The class of the new record follows the type of the copied native, not that of this record.
  // The switch needs the derived classes complete, which is why the method is defined here.
  GpBrush* copy = nullptr;
  if (SetStatus(GdipCloneBrush(nativeBrush, &copy)) != Ok) return nullptr;
  BrushType type = BrushTypeSolidColor;
  GdipGetBrushType(copy, &type);
  Brush* r = nullptr;
  switch (type) {
    case BrushTypeSolidColor:
      r = new SolidBrush(copy, Ok);
      break;
    case BrushTypeHatchFill:
      r = new HatchBrush(copy, Ok);
      break;
    case BrushTypeTextureFill:
      r = new TextureBrush(copy, Ok);
      break;
    // Kinds without a class of their own get a plain Brush, which is enough for filling.
    default:
      r = new Brush(copy, Ok);
      break;
  }
  // Whichever class was chosen, a failed allocation leaves the copy without an owner.
  if (!r) {
    GdipDeleteBrush(copy);
    SetStatus(OutOfMemory);
  }
  return r;
}

// Describes how lines are drawn: width, colour, caps, joins and dashes. These settings live in the
// native and the setters change it in place, so a pen can be altered between two draws.
class Pen : public GdiplusBase {
 public:
  // A solid pen; the width is in world units.
  Pen(const Color& color, REAL width = 1.0f) : nativePen(nullptr), lastResult(Ok) {
    lastResult = GdipCreatePen1(color.GetValue(), width, UnitWorld, &nativePen);
  }
  // Not virtual, unlike the destructors of Image and Brush: this class is not meant as a base.
  ~Pen() { GdipDeletePen(nativePen); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  // The copy has a native of its own, so its settings can be changed without touching this pen.
  Pen* Clone() const {
    GpPen* p = nullptr;
    if (SetStatus(GdipClonePen(nativePen, &p)) != Ok) return nullptr;
    Pen* r = new Pen(p, Ok);
    // p would be lost if the record could not be allocated.
    if (!r) {
      GdipDeletePen(p);
      SetStatus(OutOfMemory);
    }
    return r;
  }
  // The unit is the one the pen was made with, world units for a pen from the public constructor,
  // so a scaled surface scales the line as well.
  Status SetWidth(REAL width) { return SetStatus(GdipSetPenWidth(nativePen, width)); }
  REAL GetWidth() const {
    REAL w = 0;
    SetStatus(GdipGetPenWidth(nativePen, &w));
    return w;
  }
  Status SetColor(const Color& color) { return SetStatus(GdipSetPenColor(nativePen, color.GetValue())); }
  // The same rule as SolidBrush::GetColor: null is refused, and *color changes only on success.
  Status GetColor(Color* color) const {
    ARGB argb = 0;
    Status s = SetStatus(color ? GdipGetPenColor(nativePen, &argb) : InvalidParameter);
    if (s == Ok) color->SetValue(argb);
    return s;
  }
  // Sets the three caps in one call. startCap and endCap shape the ends of an open line, dashCap
  // the ends of the dashes within it.
  Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) {
    return SetStatus(GdipSetPenLineCap197819(nativePen, startCap, endCap, dashCap));
  }
  Status SetStartCap(LineCap cap) { return SetStatus(GdipSetPenStartCap(nativePen, cap)); }
  Status SetEndCap(LineCap cap) { return SetStatus(GdipSetPenEndCap(nativePen, cap)); }
  Status SetDashCap(DashCap cap) { return SetStatus(GdipSetPenDashCap197819(nativePen, cap)); }
  // A flat cap is also what a failed call returns, as for the two getters that follow.
  LineCap GetStartCap() const {
    LineCap c = LineCapFlat;
    SetStatus(GdipGetPenStartCap(nativePen, &c));
    return c;
  }
  LineCap GetEndCap() const {
    LineCap c = LineCapFlat;
    SetStatus(GdipGetPenEndCap(nativePen, &c));
    return c;
  }
  DashCap GetDashCap() const {
    DashCap c = DashCapFlat;
    SetStatus(GdipGetPenDashCap197819(nativePen, &c));
    return c;
  }
  Status SetLineJoin(LineJoin join) { return SetStatus(GdipSetPenLineJoin(nativePen, join)); }
  LineJoin GetLineJoin() const {
    LineJoin j = LineJoinMiter;
    SetStatus(GdipGetPenLineJoin(nativePen, &j));
    return j;
  }
  Status SetMiterLimit(REAL limit) { return SetStatus(GdipSetPenMiterLimit(nativePen, limit)); }
  REAL GetMiterLimit() const {
    REAL m = 0;
    SetStatus(GdipGetPenMiterLimit(nativePen, &m));
    return m;
  }
  // Picks one of the ready-made patterns; SetDashPattern supplies one of the caller's own.
  Status SetDashStyle(DashStyle style) { return SetStatus(GdipSetPenDashStyle(nativePen, style)); }
  DashStyle GetDashStyle() const {
    DashStyle d = DashStyleSolid;
    SetStatus(GdipGetPenDashStyle(nativePen, &d));
    return d;
  }
  // The values alternate between dash and gap and count in line widths: with {3, 1} a pen 2 wide
  // draws 6 units and skips 2.
  Status SetDashPattern(const REAL* dashArray, INT count) {
    return SetStatus(GdipSetPenDashArray(nativePen, dashArray, count));
  }
  // Ask this first to size the array for GetDashPattern.
  INT GetDashPatternCount() const {
    INT n = 0;
    SetStatus(GdipGetPenDashCount(nativePen, &n));
    return n;
  }
  // dashArray must have room for count values.
  Status GetDashPattern(REAL* dashArray, INT count) const {
    return SetStatus(GdipGetPenDashArray(nativePen, dashArray, count));
  }
  // Says how far into the pattern a line begins, which lets a dashed line continue where another
  // stopped.
  Status SetDashOffset(REAL offset) { return SetStatus(GdipSetPenDashOffset(nativePen, offset)); }
  REAL GetDashOffset() const {
    REAL o = 0;
    SetStatus(GdipGetPenDashOffset(nativePen, &o));
    return o;
  }
  QV_GDIPLUS_STATUS_MEMBERS

  Pen(GpPen* native, Status status) : nativePen(native), lastResult(status) {}

  GpPen* nativePen;
  mutable Status lastResult;
};

class FontCollection;  // only the installed fonts are known: pass null

// A typeface without a size. A record made by name or by Clone is the caller's to delete; those
// from the three Generic calls are shared by the whole process.
class FontFamily : public GdiplusBase {
 public:
  // An empty record, meant to be filled by Font::GetFamily, which also replaces the NotImplemented
  // status.
  FontFamily() : nativeFamily(nullptr), lastResult(NotImplemented) {}
  FontFamily(const WCHAR* name, const FontCollection* fontCollection = nullptr)
      : nativeFamily(nullptr), lastResult(Ok) {
    // A given collection is refused without a look-up, so the family stays null and IsAvailable
    // answers FALSE.
    lastResult = fontCollection ? NotImplemented : GdipCreateFontFamilyFromName(name, nullptr, &nativeFamily);
  }
  ~FontFamily() { GdipDeleteFontFamily(nativeFamily); }
  FontFamily(const FontFamily&) = delete;
  FontFamily& operator=(const FontFamily&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  FontFamily(GpFontFamily* native, Status status) : nativeFamily(native), lastResult(status) {}

  // The generic families live for the process; never delete them.
  static const FontFamily* GenericSansSerif() {
    // The static is initialised once, even when several threads arrive together. It starts without
    // a native; Generic supplies that.
    static FontFamily* const record = new FontFamily(nullptr, Ok);
    return Generic(record, GdipGetGenericFontFamilySansSerif);
  }
  static const FontFamily* GenericSerif() {
    static FontFamily* const record = new FontFamily(nullptr, Ok);
    return Generic(record, GdipGetGenericFontFamilySerif);
  }
  static const FontFamily* GenericMonospace() {
    static FontFamily* const record = new FontFamily(nullptr, Ok);
    return Generic(record, GdipGetGenericFontFamilyMonospace);
  }

  // Also the way to turn a shared generic family into a record that the caller may delete.
  FontFamily* Clone() const {
    GpFontFamily* f = nullptr;
    if (SetStatus(GdipCloneFontFamily(nativeFamily, &f)) != Ok) return nullptr;
    FontFamily* r = new FontFamily(f, Ok);
    if (!r) GdipDeleteFontFamily(f);
    return r;
  }
  // Looks at the handle alone and leaves the kept status as it is.
  BOOL IsAvailable() const { return nativeFamily != nullptr; }
  // name must have room for LF_FACESIZE characters, the closing NUL included; the array size in
  // the parameter is not checked by the compiler.
  Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const {
    return SetStatus(GdipGetFamilyName(nativeFamily, name, language));
  }
  // A failed call counts as not available.
  BOOL IsStyleAvailable(INT style) const {
    BOOL r = FALSE;
    return SetStatus(GdipIsStyleAvailable(nativeFamily, style, &r)) == Ok ? r : FALSE;
  }
  // This and the three metrics below are in design units, to be scaled by size over em height: an
  // ascent of 1900 with an em height of 2048 comes to about 14.8 at size 16.
  UINT16 GetEmHeight(INT style) const { return Metric(GdipGetEmHeight, style); }
  UINT16 GetCellAscent(INT style) const { return Metric(GdipGetCellAscent, style); }
  UINT16 GetCellDescent(INT style) const { return Metric(GdipGetCellDescent, style); }
  UINT16 GetLineSpacing(INT style) const { return Metric(GdipGetLineSpacing, style); }

  GpFontFamily* nativeFamily;
  mutable Status lastResult;

 private:
  // The four metric functions share this signature, which lets Metric serve them all.
  typedef GpStatus(WINGDIPAPI* MetricCall)(const GpFontFamily*, INT, UINT16*);
  // Returns 0 when the call fails, so a caller that divides by the em height must look at the
  // value first.
  UINT16 Metric(MetricCall call, INT style) const {
    UINT16 v = 0;
    SetStatus(call(nativeFamily, style, &v));
    return v;
  }
  // One record per generic family and process, never freed, around the
  // platform's own generic family (which a delete call leaves alive). The
  // native is fetched again on every call, since a restart of the platform
  // makes a new one.
  static const FontFamily* Generic(FontFamily* record, GpStatus(WINGDIPAPI* get)(GpFontFamily**)) {
    // The allocation of the static record may have failed, and it is not tried again.
    if (!record) return nullptr;
    GpFontFamily* f = nullptr;
    // Assigned directly instead of through SetStatus, so that a success clears the failure of an
    // earlier call.
    record->lastResult = get(&f);
    // f is null if get failed without writing, so the record does not hold on to a native from an
    // earlier call.
    record->nativeFamily = f;
    return record;
  }
};

// A family at a given size, style and unit. There are no setters: for another size or style make
// another Font.
class Font : public GdiplusBase {
 public:
  // The size is in points unless another unit is given; 12 points are 16 pixels at 96 dots per
  // inch.
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint)
      : nativeFont(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFont(family ? family->nativeFamily : nullptr, emSize, style, unit, &nativeFont);
  }
  // As published: an unknown family name falls back to the generic
  // sans-serif family, and so does a font the named family cannot make.
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
       const FontCollection* fontCollection = nullptr)
      : nativeFont(nullptr), lastResult(Ok) {
    // The two handles are kept apart because only the one looked up by name is deleted at the end;
    // the generic family belongs to the platform.
    GpFontFamily* family = nullptr;
    GpFontFamily* generic = nullptr;
    lastResult = fontCollection ? NotImplemented : GdipCreateFontFamilyFromName(familyName, nullptr, &family);
    // This also catches the NotImplemented of a given collection, so that case ends in the generic
    // family too.
    if (lastResult != Ok) lastResult = GdipGetGenericFontFamilySansSerif(&generic);
    // family is null when the look-up failed, and generic is null when it succeeded.
    GpFontFamily* use = family ? family : generic;
    if (lastResult == Ok) lastResult = GdipCreateFont(use, emSize, style, unit, &nativeFont);
    // The second fallback, for a family that exists but cannot make this font, for example for
    // want of the style. If the generic family cannot be had, the first error stays in lastResult.
    if (lastResult != Ok && family && GdipGetGenericFontFamilySansSerif(&generic) == Ok)
      lastResult = GdipCreateFont(generic, emSize, style, unit, &nativeFont);
    // The handle was needed just to create the font.
    if (family) GdipDeleteFontFamily(family);
  }
  // Takes the font from a GDI description with a narrow-character face name; hdc gives the device
  // its height refers to.
  Font(HDC hdc, const LOGFONTA* logfont) : nativeFont(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFontFromLogfontA(hdc, logfont, &nativeFont);
  }
  ~Font() { GdipDeleteFont(nativeFont); }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  Font(GpFont* native, Status status) : nativeFont(native), lastResult(status) {}

  // Null when either the native or the record cannot be made.
  Font* Clone() const {
    GpFont* f = nullptr;
    if (SetStatus(GdipCloneFont(nativeFont, &f)) != Ok) return nullptr;
    Font* r = new Font(f, Ok);
    if (!r) GdipDeleteFont(f);
    return r;
  }
  // True as soon as a native exists, also when it came from the fallback family.
  BOOL IsAvailable() const { return nativeFont != nullptr; }
  // In the font's own unit, so read it together with GetUnit.
  REAL GetSize() const {
    REAL v = 0;
    SetStatus(GdipGetFontSize(nativeFont, &v));
    return v;
  }
  // A sum of FontStyle bits, for example 3 for bold and italic.
  INT GetStyle() const {
    INT v = 0;
    SetStatus(GdipGetFontStyle(nativeFont, &v));
    return v;
  }
  // UnitWorld is also the starting value, so a failure looks like a font in world units.
  Unit GetUnit() const {
    Unit v = UnitWorld;
    SetStatus(GdipGetFontUnit(nativeFont, &v));
    return v;
  }
  // Stores a new native family in the caller's record (which must have
  // none, or one it may drop).
  Status GetFamily(FontFamily* family) const {
    if (!family) return SetStatus(InvalidParameter);
    GpFontFamily* f = nullptr;
    Status s = SetStatus(GdipGetFamily(nativeFont, &f));
    // The old native is given up only once the new one is there, so after a failure the record
    // keeps the family it had.
    if (s == Ok) {
      GdipDeleteFontFamily(family->nativeFamily);
      family->nativeFamily = f;
    }
    // Written directly, so a success clears the NotImplemented that the default constructor left.
    family->lastResult = s;
    return s;
  }
  // Defined after Graphics, whose handle it reads.
  inline REAL GetHeight(const Graphics* graphics) const;
  // Needs no surface: the resolution is given by the caller. The result is the line spacing, not
  // the em size.
  REAL GetHeight(REAL dpi) const {
    REAL v = 0;
    SetStatus(GdipGetFontHeightGivenDPI(nativeFont, dpi, &v));
    return v;
  }

  GpFont* nativeFont;
  mutable Status lastResult;
};

// Carries the alignment and the flags for laying out text. Text calls accept a null format and
// then use the defaults of a new one: no flags, and near alignment both ways.
class StringFormat : public GdiplusBase {
 public:
  // The flags and the language are set as given; alignment is set afterwards with the two methods
  // below.
  StringFormat(INT formatFlags = 0, LANGID language = 0) : nativeFormat(nullptr), lastResult(Ok) {
    lastResult = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
  }
  ~StringFormat() { GdipDeleteStringFormat(nativeFormat); }
  StringFormat(const StringFormat&) = delete;
  StringFormat& operator=(const StringFormat&) = delete;
  QV_GDIPLUS_STATUS_MEMBERS

  StringFormat(GpStringFormat* native, Status status) : nativeFormat(native), lastResult(status) {}

  // Records made once per process around the platform's generic formats;
  // never delete them, clone them to change them.
  static const StringFormat* GenericTypographic() {
    // Made without a native, which Make puts in on each call.
    static StringFormat* const record = new StringFormat(nullptr, Ok);
    return Make(record, GdipStringFormatGetGenericTypographic);
  }
  static const StringFormat* GenericDefault() {
    static StringFormat* const record = new StringFormat(nullptr, Ok);
    return Make(record, GdipStringFormatGetGenericDefault);
  }
  StringFormat* Clone() const {
    GpStringFormat* f = nullptr;
    if (SetStatus(GdipCloneStringFormat(nativeFormat, &f)) != Ok) return nullptr;
    StringFormat* r = new StringFormat(f, Ok);
    if (!r) GdipDeleteStringFormat(f);
    return r;
  }
  // Works along the line. In a rectangle 100 wide, a text 40 wide starts at 0 for near, 30 for
  // centre and 60 for far.
  Status SetAlignment(StringAlignment align) { return SetStatus(GdipSetStringFormatAlign(nativeFormat, align)); }
  StringAlignment GetAlignment() const {
    StringAlignment a = StringAlignmentNear;
    SetStatus(GdipGetStringFormatAlign(nativeFormat, &a));
    return a;
  }
  // The same choice across the line: near puts the text at the top of the rectangle, far at the
  // bottom.
  Status SetLineAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
  }
  StringAlignment GetLineAlignment() const {
    StringAlignment a = StringAlignmentNear;
    SetStatus(GdipGetStringFormatLineAlign(nativeFormat, &a));
    return a;
  }
  // Replaces the whole set. To add one flag, pass GetFormatFlags() combined with it.
  Status SetFormatFlags(INT flags) { return SetStatus(GdipSetStringFormatFlags(nativeFormat, flags)); }
  // 0 means no flags or a failed call.
  INT GetFormatFlags() const {
    INT f = 0;
    SetStatus(GdipGetStringFormatFlags(nativeFormat, &f));
    return f;
  }

  GpStringFormat* nativeFormat;
  mutable Status lastResult;

 private:
  // The native is fetched again on every call (a restart of the platform
  // makes a new one); the record itself lives for the process.
  static const StringFormat* Make(StringFormat* record, GpStatus(WINGDIPAPI* get)(GpStringFormat**)) {
    // Works as FontFamily::Generic does: a missing record gives null, and the status and native
    // are overwritten together on each call.
    if (!record) return nullptr;
    GpStringFormat* f = nullptr;
    record->lastResult = get(&f);
    record->nativeFormat = f;
    return record;
  }
};

// A list of figures built from lines and cubic curves. Open pieces added one after the other are
// joined by a line into the same figure, until StartFigure or CloseFigure ends it or a closed
// shape is added.
class GraphicsPath : public GdiplusBase {
 public:
  // With the alternate mode, a spot covered by two overlapping figures is left out of the fill;
  // the winding mode keeps it if both figures turn the same way.
  GraphicsPath(FillMode fillMode = FillModeAlternate)  // NOLINT: implicit as published
      : nativePath(nullptr), lastResult(Ok) {
    lastResult = GdipCreatePath(fillMode, &nativePath);
  }
  ~GraphicsPath() { GdipDeletePath(nativePath); }
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;

  // The copy is independent of this path and belongs to the caller.
  GraphicsPath* Clone() const {
    GpPath* p = nullptr;
    if (SetStatus(GdipClonePath(nativePath, &p)) != Ok) return nullptr;
    GraphicsPath* r = new GraphicsPath(p, Ok);
    if (!r) GdipDeletePath(p);
    return r;
  }
  // Drops the points and, as in GDI+, also puts the fill mode back to alternate.
  Status Reset() { return SetStatus(GdipResetPath(nativePath)); }
  Status SetFillMode(FillMode mode) { return SetStatus(GdipSetPathFillMode(nativePath, mode)); }
  FillMode GetFillMode() const {
    FillMode m = FillModeAlternate;
    SetStatus(GdipGetPathFillMode(nativePath, &m));
    return m;
  }
  // Leaves the present figure open and makes the next piece begin a new one, without a joining
  // line.
  Status StartFigure() { return SetStatus(GdipStartPathFigure(nativePath)); }
  // Adds the closing line back to the figure's first point; the next piece then begins a new
  // figure.
  Status CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
  // Gives the array size for both GetPathPoints and GetPathTypes.
  INT GetPointCount() const {
    INT n = 0;
    SetStatus(GdipGetPointCount(nativePath, &n));
    return n;
  }
  Status GetPathPoints(PointF* points, INT count) const {
    return SetStatus(GdipGetPathPoints(nativePath, points, count));
  }
  // One byte per point, parallel to GetPathPoints: the low three bits give start, line or curve,
  // and the high bit marks the last point of a closed figure.
  Status GetPathTypes(BYTE* types, INT count) const { return SetStatus(GdipGetPathTypes(nativePath, types, count)); }
  // matrix gives the bounds as they would be after that transform, and pen makes room for the
  // width of its outline. Both are optional.
  Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const {
    return SetStatus(GdipGetPathWorldBounds(nativePath, bounds, matrix ? matrix->nativeMatrix : nullptr,
                                            pen ? pen->nativePen : nullptr));
  }

  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) { return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2)); }
  // The members of Point are INT, so the call resolves to the INT overload below and not to the
  // REAL one.
  Status AddLine(const Point& a, const Point& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(INT x1, INT y1, INT x2, INT y2) { return SetStatus(GdipAddPathLineI(nativePath, x1, y1, x2, y2)); }
  // Joins the points in order and leaves the figure open; AddPolygon closes it.
  Status AddLines(const PointF* points, INT count) { return SetStatus(GdipAddPathLine2(nativePath, points, count)); }
  Status AddLines(const Point* points, INT count) { return SetStatus(GdipAddPathLine2I(nativePath, points, count)); }
  Status AddPolygon(const PointF* points, INT count) {
    return SetStatus(GdipAddPathPolygon(nativePath, points, count));
  }
  Status AddPolygon(const Point* points, INT count) {
    return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
  }
  // length may be -1 for a string that ends in a NUL. style must lie from 0 to 15 and emSize, in
  // world units, must be finite and above 0, otherwise InvalidParameter comes back. The underline
  // and strike-out styles add bars to the outline.
  Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                   const RectF& layoutRect, const StringFormat* format) {
    return SetStatus(GdipAddPathString(nativePath, string, length, family ? family->nativeFamily : nullptr, style,
                                       emSize, &layoutRect, format ? format->nativeFormat : nullptr));
  }
  Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                   const PointF& origin, const StringFormat* format) {
    // A rectangle without size makes origin the anchor: near alignment starts the text there,
    // centre puts it around the point and far ends it there.
    RectF r(origin.X, origin.Y, 0, 0);
    return AddString(string, length, family, style, emSize, r, format);
  }
  // Adds a closed figure, so it is not joined to what was added before.
  Status AddRectangle(const RectF& r) {
    return SetStatus(GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
  }
  Status AddRectangle(const Rect& r) {
    return SetStatus(GdipAddPathRectangleI(nativePath, r.X, r.Y, r.Width, r.Height));
  }
  Status AddEllipse(const RectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
  // The rectangle is the box that the ellipse touches from inside, not its centre and radii.
  Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return SetStatus(GdipAddPathEllipse(nativePath, x, y, w, h)); }
  Status AddEllipse(const Rect& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
  Status AddEllipse(INT x, INT y, INT w, INT h) { return SetStatus(GdipAddPathEllipseI(nativePath, x, y, w, h)); }
  Status AddArc(const RectF& r, REAL start, REAL sweep) { return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep); }
  // Takes a piece of the ellipse inside the box. Angles are in degrees from the positive x axis,
  // clockwise with y down: start 0 and sweep 90 go from the right end to the bottom. The arc stays
  // open and is joined to the figure before it.
  Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathArc(nativePath, x, y, w, h, start, sweep));
  }
  Status AddArc(const Rect& r, REAL start, REAL sweep) { return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddArc(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathArcI(nativePath, x, y, w, h, start, sweep));
  }
  Status AddPie(const RectF& r, REAL start, REAL sweep) { return AddPie(r.X, r.Y, r.Width, r.Height, start, sweep); }
  // The arc with the two lines to the centre of the ellipse, as a closed figure.
  Status AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathPie(nativePath, x, y, w, h, start, sweep));
  }
  Status AddPie(const Rect& r, REAL start, REAL sweep) { return AddPie(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddPie(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathPieI(nativePath, x, y, w, h, start, sweep));
  }
  // The curve runs from p1 to p4; p2 and p3 pull it without lying on it in general.
  Status AddBezier(const PointF& p1, const PointF& p2, const PointF& p3, const PointF& p4) {
    return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  }
  Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
    return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
  }
  Status AddBezier(const Point& p1, const Point& p2, const Point& p3, const Point& p4) {
    return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
  }
  Status AddBezier(INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
    return SetStatus(GdipAddPathBezierI(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
  }
  // The curves share their end points, so count is one more than a multiple of three: 4 points
  // make one curve, 7 make two.
  Status AddBeziers(const PointF* points, INT count) {
    return SetStatus(GdipAddPathBeziers(nativePath, points, count));
  }
  Status AddBeziers(const Point* points, INT count) {
    return SetStatus(GdipAddPathBeziersI(nativePath, points, count));
  }
  QV_GDIPLUS_STATUS_MEMBERS

  GraphicsPath(GpPath* native, Status status) : nativePath(native), lastResult(status) {}

  GpPath* nativePath;
  mutable Status lastResult;
};

class Graphics;

// A region in world coordinates; the queries that take a Graphics evaluate
// it in that surface's device pixels.
class Region : public GdiplusBase {
 public:
  // As in GDI+, a new region is infinite, not empty; call MakeEmpty before collecting areas with
  // Union.
  Region() : nativeRegion(nullptr), lastResult(Ok) { lastResult = GdipCreateRegion(&nativeRegion); }
  Region(const RectF& rect) : nativeRegion(nullptr), lastResult(Ok) {  // NOLINT: implicit as published
    // The parameter is a reference, so the address passed on is that of an existing rectangle.
    lastResult = GdipCreateRegionRect(&rect, &nativeRegion);
  }
  Region(const Rect& rect) : nativeRegion(nullptr), lastResult(Ok) {  // NOLINT: implicit as published
    lastResult = GdipCreateRegionRectI(&rect, &nativeRegion);
  }
  // A null path goes on as a null handle. The constructor is implicit, so a path pointer can stand
  // where a Region is expected.
  Region(const GraphicsPath* path) : nativeRegion(nullptr), lastResult(Ok) {  // NOLINT: implicit as published
    lastResult = GdipCreateRegionPath(path ? path->nativePath : nullptr, &nativeRegion);
  }
  // A copy of a GDI region's rectangles; the caller keeps the handle.
  Region(HRGN hRgn) : nativeRegion(nullptr), lastResult(Ok) {  // NOLINT: implicit as published
    lastResult = GdipCreateRegionHrgn(hRgn, &nativeRegion);
  }
  // Unlike the constructor from an HRGN, this returns null when the conversion fails, and the
  // status is then lost.
  static Region* FromHRGN(HRGN hRgn) {
    GpRegion* r = nullptr;
    if (GdipCreateRegionHrgn(hRgn, &r) != Ok) return nullptr;
    Region* region = new Region(r, Ok);
    // r is not owned yet and would otherwise leak.
    if (!region) GdipDeleteRegion(r);
    return region;
  }
  ~Region() { GdipDeleteRegion(nativeRegion); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  // Null on failure, with the reason kept in the region that was to be copied.
  Region* Clone() const {
    GpRegion* r = nullptr;
    if (SetStatus(GdipCloneRegion(nativeRegion, &r)) != Ok) return nullptr;
    Region* copy = new Region(r, Ok);
    if (!copy) {
      GdipDeleteRegion(r);
      SetStatus(OutOfMemory);
    }
    return copy;
  }
  // The whole plane: afterwards an Intersect leaves just its argument, and a Union changes
  // nothing.
  Status MakeInfinite() { return SetStatus(GdipSetInfinite(nativeRegion)); }
  // The opposite state, in which a Union leaves just its argument.
  Status MakeEmpty() { return SetStatus(GdipSetEmpty(nativeRegion)); }

// Writes one combining method for four kinds of operand: both rectangle types, a path and another
// region. The result replaces this region and the operand stays as it is. Null pointers go on as
// null handles.
#define QV_GDIPLUS_REGION_COMBINE(Name, Mode)                                                               \
  Status Name(const RectF& rect) { return SetStatus(GdipCombineRegionRect(nativeRegion, &rect, Mode)); }    \
  Status Name(const Rect& rect) { return SetStatus(GdipCombineRegionRectI(nativeRegion, &rect, Mode)); }    \
  Status Name(const GraphicsPath* path) {                                                                   \
    return SetStatus(GdipCombineRegionPath(nativeRegion, path ? path->nativePath : nullptr, Mode));         \
  }                                                                                                         \
  Status Name(const Region* region) {                                                                       \
    return SetStatus(GdipCombineRegionRegion(nativeRegion, region ? region->nativeRegion : nullptr, Mode)); \
  }
  // If this region spans x from 0 to 10 and the operand from 5 to 15, Intersect leaves 5 to 10,
  // Union 0 to 15, Xor 0 to 5 and 10 to 15, Exclude 0 to 5, and Complement, the reverse of
  // Exclude, 10 to 15.
  QV_GDIPLUS_REGION_COMBINE(Intersect, CombineModeIntersect)
  QV_GDIPLUS_REGION_COMBINE(Union, CombineModeUnion)
  QV_GDIPLUS_REGION_COMBINE(Xor, CombineModeXor)
  QV_GDIPLUS_REGION_COMBINE(Exclude, CombineModeExclude)
  QV_GDIPLUS_REGION_COMBINE(Complement, CombineModeComplement)
#undef QV_GDIPLUS_REGION_COMBINE

  Status Translate(REAL dx, REAL dy) { return SetStatus(GdipTranslateRegion(nativeRegion, dx, dy)); }
  // Both arguments must be of the same kind; one INT with one REAL leaves the compiler no better
  // overload.
  Status Translate(INT dx, INT dy) { return SetStatus(GdipTranslateRegionI(nativeRegion, dx, dy)); }

  // Defined after Graphics.
  Status GetBounds(RectF* rect, const Graphics* g) const;
  Status GetBounds(Rect* rect, const Graphics* g) const;
  // A new GDI region for the caller to DeleteObject; null for an infinite
  // region (and on failure).
  HRGN GetHRGN(const Graphics* g) const;
  // The surface is needed because the answer concerns its pixels: a region too thin for its scale
  // may come out empty there.
  BOOL IsEmpty(const Graphics* g) const;
  BOOL IsInfinite(const Graphics* g) const;
  // The surface is optional in the point tests; without one a null handle is passed.
  BOOL IsVisible(const PointF& point, const Graphics* g = nullptr) const;
  BOOL IsVisible(REAL x, REAL y, const Graphics* g = nullptr) const;
  BOOL IsVisible(const Point& point, const Graphics* g = nullptr) const;
  BOOL IsVisible(INT x, INT y, const Graphics* g = nullptr) const;
  QV_GDIPLUS_STATUS_MEMBERS

  Region(GpRegion* native, Status status) : nativeRegion(native), lastResult(status) {}

  GpRegion* nativeRegion;
  mutable Status lastResult;
};

// Colour changes and wrap behaviour to apply while an image is drawn or made into a texture. The
// colour settings are kept by ColorAdjustType; the default type covers the kinds that have no
// setting of their own.
class ImageAttributes : public GdiplusBase {
 public:
  ImageAttributes() : nativeImageAttr(nullptr), lastResult(Ok) {
    lastResult = GdipCreateImageAttributes(&nativeImageAttr);
  }
  ~ImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }
  ImageAttributes(const ImageAttributes&) = delete;
  ImageAttributes& operator=(const ImageAttributes&) = delete;

  // The copy takes over the settings and can then be changed on its own.
  ImageAttributes* Clone() const {
    GpImageAttributes* a = nullptr;
    if (SetStatus(GdipCloneImageAttributes(nativeImageAttr, &a)) != Ok) return nullptr;
    ImageAttributes* copy = new ImageAttributes(a, Ok);
    if (!copy) {
      GdipDisposeImageAttributes(a);
      SetStatus(OutOfMemory);
    }
    return copy;
  }
  // Concerns the given type and leaves the settings of other types in place.
  Status Reset(ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(GdipResetImageAttributes(nativeImageAttr, type));
  }
  // map holds mapSize pairs of an old and a new colour. TRUE switches the table on; the clear
  // method makes the same flat call with FALSE.
  Status SetRemapTable(UINT mapSize, const ColorMap* map, ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type, TRUE, mapSize, map));
  }
  Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type, FALSE, 0, nullptr));
  }
  // The null stands for the separate grey matrix, which only SetColorMatrices supplies. The matrix
  // is 5 by 5, with the offsets in its last row, so the identity leaves colours unchanged.
  Status SetColorMatrix(const ColorMatrix* matrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                        ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, TRUE, matrix, nullptr, flags));
  }
  // grayMatrix is meant for grey shades, and flags decide whether it is used for them.
  Status SetColorMatrices(const ColorMatrix* matrix, const ColorMatrix* grayMatrix,
                          ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, TRUE, matrix, grayMatrix, flags));
  }
  Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(
        GdipSetImageAttributesColorMatrix(nativeImageAttr, type, FALSE, nullptr, nullptr, ColorMatrixFlagsDefault));
  }
  // A pixel counts as transparent when its red, green and blue each lie between those of colorLow
  // and colorHigh, so give the same colour twice to key out just one.
  Status SetColorKey(const Color& colorLow, const Color& colorHigh, ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(
        GdipSetImageAttributesColorKeys(nativeImageAttr, type, TRUE, colorLow.GetValue(), colorHigh.GetValue()));
  }
  Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault) {
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type, FALSE, 0, 0));
  }
  // Says what is drawn beyond the edges of the image. color fills that space in the clamp mode and
  // is opaque black unless given. Unlike the colour settings, this one takes no adjust type.
  Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE) {
    return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, wrap, color.GetValue(), clamp));
  }
  QV_GDIPLUS_STATUS_MEMBERS

  ImageAttributes(GpImageAttributes* native, Status status) : nativeImageAttr(native), lastResult(status) {}

  GpImageAttributes* nativeImageAttr;
  mutable Status lastResult;
};

// Needs ImageAttributes complete to read its handle. There is no wrap parameter here, while the
// attributes have a wrap mode.
inline TextureBrush::TextureBrush(Image* image, const RectF& r, const ImageAttributes* attributes) {
  GpTexture* b = nullptr;
  lastResult = GdipCreateTextureIA(image ? image->nativeImage : nullptr,
                                   attributes ? attributes->nativeImageAttr : nullptr, r.X, r.Y, r.Width, r.Height, &b);
  nativeBrush = b;
}
// The whole-number form of the constructor above; the local b keeps the handle typed until it is
// stored.
inline TextureBrush::TextureBrush(Image* image, const Rect& r, const ImageAttributes* attributes) {
  GpTexture* b = nullptr;
  lastResult =
      GdipCreateTextureIAI(image ? image->nativeImage : nullptr, attributes ? attributes->nativeImageAttr : nullptr,
                           r.X, r.Y, r.Width, r.Height, &b);
  nativeBrush = b;
}

// A drawing surface on a device context or an image, together with its state: transforms, clip and
// quality settings. Points go from world to page coordinates by the world transform, and on to
// pixels by page unit and scale. Delete the Graphics before its device context is released or its
// image is deleted.
class Graphics : public GdiplusBase {
 public:
  explicit Graphics(HDC hdc) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFromHDC(hdc, &nativeGraphics);
  }
  // hdevice is the device, such as a printer, that the context belongs to.
  Graphics(HDC hdc, HANDLE hdevice) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFromHDC2(hdc, hdevice, &nativeGraphics);
  }
  explicit Graphics(Image* image) : nativeGraphics(nullptr), lastResult(Ok) {
    // A null image is turned away here as InvalidParameter, without a flat call.
    lastResult = image ? GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics) : InvalidParameter;
  }
  ~Graphics() { GdipDeleteGraphics(nativeGraphics); }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // As with the other two factories, a non-null result means that the record was allocated, not
  // that the surface works; ask GetLastStatus.
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromHDC(HDC hdc, HANDLE hdevice) { return new Graphics(hdc, hdevice); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  // Returns nothing and leaves lastResult alone, so a failure to flush is not reported.
  void Flush(FlushIntention intention = FlushIntentionFlush) { GdipFlush(nativeGraphics, intention); }
  // Lends out a device context for GDI drawing. Give it back with ReleaseHDC before using this
  // Graphics again, since in between its calls may be refused as busy.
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
  // Sets the point from which hatch patterns and dithering are laid out, so that neighbouring
  // areas drawn separately can be made to match.
  Status SetRenderingOrigin(INT x, INT y) { return SetStatus(GdipSetRenderingOrigin(nativeGraphics, x, y)); }
  Status GetRenderingOrigin(INT* x, INT* y) const { return SetStatus(GdipGetRenderingOrigin(nativeGraphics, x, y)); }
  // Source-over blends by alpha; source-copy overwrites the pixels, alpha included.
  Status SetCompositingMode(CompositingMode m) { return SetStatus(GdipSetCompositingMode(nativeGraphics, m)); }
  CompositingMode GetCompositingMode() const {
    CompositingMode m = CompositingModeSourceOver;
    SetStatus(GdipGetCompositingMode(nativeGraphics, &m));
    return m;
  }
  Status SetCompositingQuality(CompositingQuality q) { return SetStatus(GdipSetCompositingQuality(nativeGraphics, q)); }
  CompositingQuality GetCompositingQuality() const {
    // The Invalid value cannot be mistaken for a real setting, so it marks a failed call, as in
    // the getters for smoothing, interpolation and pixel offset.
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
    // There is no Invalid value here: the system default also comes back after a failure.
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
  // Says what one page unit measures: with inches on a surface of 96 dots per inch, a length of 1
  // covers 96 pixels.
  Status SetPageUnit(Unit u) { return SetStatus(GdipSetPageUnit(nativeGraphics, u)); }
  Unit GetPageUnit() const {
    Unit u = UnitWorld;
    SetStatus(GdipGetPageUnit(nativeGraphics, &u));
    return u;
  }
  // Multiplies the page unit: a scale of 0.5 with inches at 96 dots per inch makes a length of 1
  // cover 48 pixels.
  Status SetPageScale(REAL s) { return SetStatus(GdipSetPageScale(nativeGraphics, s)); }
  REAL GetPageScale() const {
    REAL s = 0;
    SetStatus(GdipGetPageScale(nativeGraphics, &s));
    return s;
  }
  // Replaces the world transform but not the page unit and scale, which are applied after it.
  Status SetTransform(const Matrix* m) {
    return SetStatus(GdipSetWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr));
  }
  // Fills the caller's existing Matrix.
  Status GetTransform(Matrix* m) const {
    return SetStatus(GdipGetWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr));
  }
  Status ResetTransform() { return SetStatus(GdipResetWorldTransform(nativeGraphics)); }
  Status MultiplyTransform(const Matrix* m, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipMultiplyWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr, order));
  }
  // With the default order the shift is measured in the present world units: on a surface scaled
  // by 2, moving by 10 shifts later drawing by 20.
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipTranslateWorldTransform(nativeGraphics, dx, dy, order));
  }
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipScaleWorldTransform(nativeGraphics, sx, sy, order));
  }
  // Turns about the world origin. To turn about a point, translate to it, rotate, and translate
  // back, in that order with the default prepending.
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateWorldTransform(nativeGraphics, angle, order));
  }
  // Converts in place from src to dst; note that the target space comes first in the argument
  // list.
  Status TransformPoints(CoordinateSpace dst, CoordinateSpace src, PointF* pts, INT count) const {
    return SetStatus(GdipTransformPoints(nativeGraphics, dst, src, pts, count));
  }
  // Keep the returned value for Restore; 0 is also what a failure gives.
  GraphicsState Save() const {
    GraphicsState s = 0;
    SetStatus(GdipSaveGraphics(nativeGraphics, &s));
    return s;
  }
  // Also discards the states saved after s, so nested saves are undone from the inside out, or all
  // at once by the outermost one.
  Status Restore(GraphicsState s) { return SetStatus(GdipRestoreGraphics(nativeGraphics, s)); }
  // The default mode puts the new clip in place of the old one; the other modes combine the two. A
  // region from GDI is in device pixels, not world units.
  Status SetClip(HRGN hrgn, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipHrgn(nativeGraphics, hrgn, mode));
  }
  // Clips in world coordinates are fixed in device pixels when set.
  Status SetClip(const Graphics* g, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipGraphics(nativeGraphics, g ? g->nativeGraphics : nullptr, mode));
  }
  Status SetClip(const RectF& r, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipRect(nativeGraphics, r.X, r.Y, r.Width, r.Height, mode));
  }
  Status SetClip(const Rect& r, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipRectI(nativeGraphics, r.X, r.Y, r.Width, r.Height, mode));
  }
  Status SetClip(const GraphicsPath* path, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipPath(nativeGraphics, path ? path->nativePath : nullptr, mode));
  }
  Status SetClip(const Region* region, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipRegion(nativeGraphics, region ? region->nativeRegion : nullptr, mode));
  }
  // The Intersect and Exclude methods are SetClip with a fixed mode, so they follow its rules on
  // coordinates and status.
  Status IntersectClip(const RectF& r) { return SetClip(r, CombineModeIntersect); }
  Status IntersectClip(const Rect& r) { return SetClip(r, CombineModeIntersect); }
  Status IntersectClip(const Region* region) { return SetClip(region, CombineModeIntersect); }
  Status ExcludeClip(const RectF& r) { return SetClip(r, CombineModeExclude); }
  Status ExcludeClip(const Rect& r) { return SetClip(r, CombineModeExclude); }
  Status ExcludeClip(const Region* region) { return SetClip(region, CombineModeExclude); }
  // Copies the clip into a Region the caller has made, whose earlier contents are replaced.
  Status GetClip(Region* region) const {
    return SetStatus(GdipGetClip(nativeGraphics, region ? region->nativeRegion : nullptr));
  }
  // The rectangle around the clip, in world coordinates, so it depends on the transform in force.
  Status GetClipBounds(RectF* rect) const { return SetStatus(GdipGetClipBounds(nativeGraphics, rect)); }
  Status GetClipBounds(Rect* rect) const { return SetStatus(GdipGetClipBoundsI(nativeGraphics, rect)); }
  Status TranslateClip(REAL dx, REAL dy) { return SetStatus(GdipTranslateClip(nativeGraphics, dx, dy)); }
  Status TranslateClip(INT dx, INT dy) { return SetStatus(GdipTranslateClipI(nativeGraphics, dx, dy)); }
  // Makes the clip infinite again, so that drawing is limited only by the surface itself.
  Status ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }
  // FALSE can also mean that the call failed.
  BOOL IsClipEmpty() const {
    BOOL r = FALSE;
    SetStatus(GdipIsClipEmpty(nativeGraphics, &r));
    return r;
  }
  // Replaces the pixels inside the clip instead of blending over them, so a colour with alpha 0
  // makes them transparent.
  Status Clear(const Color& color) { return SetStatus(GdipGraphicsClear(nativeGraphics, color.GetValue())); }

  // Drawing: fills with a brush, outlines with a pen, in world coordinates.
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(GdipFillRectangle(nativeGraphics, nativeBrushOf(brush), x, y, width, height));
  }
  // The members are INT, so this ends in the whole-number overload; the rectangle forms of the
  // other shapes choose theirs in the same way.
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return SetStatus(GdipFillRectangleI(nativeGraphics, nativeBrushOf(brush), x, y, width, height));
  }
  // Passes count rectangles in a single call with one brush.
  Status FillRectangles(const Brush* brush, const RectF* rects, INT count) {
    return SetStatus(GdipFillRectangles(nativeGraphics, nativeBrushOf(brush), rects, count));
  }
  Status FillRectangles(const Brush* brush, const Rect* rects, INT count) {
    return SetStatus(GdipFillRectanglesI(nativeGraphics, nativeBrushOf(brush), rects, count));
  }
  // The polygon is closed by itself if the last point differs from the first. mode decides whether
  // areas it crosses twice are filled.
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate) {
    return SetStatus(GdipFillPolygon(nativeGraphics, nativeBrushOf(brush), points, count, mode));
  }
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate) {
    return SetStatus(GdipFillPolygonI(nativeGraphics, nativeBrushOf(brush), points, count, mode));
  }
  Status FillEllipse(const Brush* brush, const RectF& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(GdipFillEllipse(nativeGraphics, nativeBrushOf(brush), x, y, width, height));
  }
  Status FillEllipse(const Brush* brush, const Rect& r) { return FillEllipse(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    return SetStatus(GdipFillEllipseI(nativeGraphics, nativeBrushOf(brush), x, y, width, height));
  }
  Status FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  // Angles as in GraphicsPath::AddArc: degrees from the positive x axis, clockwise with y down.
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipFillPie(nativeGraphics, nativeBrushOf(brush), x, y, width, height, startAngle, sweepAngle));
  }
  Status FillPie(const Brush* brush, const Rect& r, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipFillPieI(nativeGraphics, nativeBrushOf(brush), x, y, width, height, startAngle, sweepAngle));
  }
  // Which areas count as inside follows the fill mode stored in the path, so there is no mode
  // argument.
  Status FillPath(const Brush* brush, const GraphicsPath* path) {
    return SetStatus(GdipFillPath(nativeGraphics, nativeBrushOf(brush), path ? path->nativePath : nullptr));
  }
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    return SetStatus(GdipDrawLine(nativeGraphics, nativePenOf(pen), x1, y1, x2, y2));
  }
  Status DrawLine(const Pen* pen, const PointF& a, const PointF& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return SetStatus(GdipDrawLineI(nativeGraphics, nativePenOf(pen), x1, y1, x2, y2));
  }
  Status DrawLine(const Pen* pen, const Point& a, const Point& b) { return DrawLine(pen, a.X, a.Y, b.X, b.Y); }
  // Draws a connected run of lines, with joins at the inner points, which separate DrawLine calls
  // do not give.
  Status DrawLines(const Pen* pen, const PointF* points, INT count) {
    return SetStatus(GdipDrawLines(nativeGraphics, nativePenOf(pen), points, count));
  }
  Status DrawLines(const Pen* pen, const Point* points, INT count) {
    return SetStatus(GdipDrawLinesI(nativeGraphics, nativePenOf(pen), points, count));
  }
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  // The line is centred on the edge, so a pen 2 wide reaches 1 unit outside the rectangle and 1
  // inside.
  Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(GdipDrawRectangle(nativeGraphics, nativePenOf(pen), x, y, width, height));
  }
  Status DrawRectangle(const Pen* pen, const Rect& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    return SetStatus(GdipDrawRectangleI(nativeGraphics, nativePenOf(pen), x, y, width, height));
  }
  Status DrawEllipse(const Pen* pen, const RectF& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(GdipDrawEllipse(nativeGraphics, nativePenOf(pen), x, y, width, height));
  }
  Status DrawEllipse(const Pen* pen, const Rect& r) { return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height); }
  Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    return SetStatus(GdipDrawEllipseI(nativeGraphics, nativePenOf(pen), x, y, width, height));
  }
  Status DrawArc(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle) {
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  // Draws just the curve; DrawPie adds the two lines to the centre.
  Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipDrawArc(nativeGraphics, nativePenOf(pen), x, y, width, height, startAngle, sweepAngle));
  }
  Status DrawArc(const Pen* pen, const Rect& r, REAL startAngle, REAL sweepAngle) {
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipDrawArcI(nativeGraphics, nativePenOf(pen), x, y, width, height, startAngle, sweepAngle));
  }
  Status DrawPie(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle) {
    return DrawPie(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipDrawPie(nativeGraphics, nativePenOf(pen), x, y, width, height, startAngle, sweepAngle));
  }
  Status DrawPie(const Pen* pen, const Rect& r, REAL startAngle, REAL sweepAngle) {
    return DrawPie(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipDrawPieI(nativeGraphics, nativePenOf(pen), x, y, width, height, startAngle, sweepAngle));
  }
  // Images: whole, into a rectangle, onto a parallelogram (three points:
  // top-left, top-right, bottom-left), or a source rectangle of them.
  Status DrawImage(Image* image, INT x, INT y) {
    return SetStatus(GdipDrawImageI(nativeGraphics, nativeImageOf(image), x, y));
  }
  // Without a size the image keeps its physical one: at 192 dots per inch it covers half its pixel
  // width on a surface of 96 at unit scale. Give a width and height to fix the size.
  Status DrawImage(Image* image, REAL x, REAL y) {
    return SetStatus(GdipDrawImage(nativeGraphics, nativeImageOf(image), x, y));
  }
  Status DrawImage(Image* image, const Point& p) { return DrawImage(image, p.X, p.Y); }
  Status DrawImage(Image* image, const PointF& p) { return DrawImage(image, p.X, p.Y); }
  Status DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    return SetStatus(GdipDrawImageRectI(nativeGraphics, nativeImageOf(image), x, y, width, height));
  }
  // Stretches the whole image into the rectangle; the proportions are kept only if the caller's
  // width and height have them.
  Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(GdipDrawImageRect(nativeGraphics, nativeImageOf(image), x, y, width, height));
  }
  Status DrawImage(Image* image, const Rect& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
  Status DrawImage(Image* image, const RectF& r) { return DrawImage(image, r.X, r.Y, r.Width, r.Height); }
  Status DrawImage(Image* image, const Point* points, INT count) {
    return SetStatus(GdipDrawImagePointsI(nativeGraphics, nativeImageOf(image), points, count));
  }
  // The fourth corner follows from the three: top-right plus bottom-left minus top-left. Moving
  // the points apart from a rectangle rotates or skews the image.
  Status DrawImage(Image* image, const PointF* points, INT count) {
    return SetStatus(GdipDrawImagePoints(nativeGraphics, nativeImageOf(image), points, count));
  }
  // Draws the part of the image given by the src values, measured in srcUnit, into dst. callback
  // may be polled during the drawing with callbackData, and stops it by returning TRUE.
  Status DrawImage(Image* image, const Rect& dst, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit,
                   const ImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr) {
    return SetStatus(GdipDrawImageRectRectI(nativeGraphics, nativeImageOf(image), dst.X, dst.Y, dst.Width, dst.Height,
                                            srcx, srcy, srcwidth, srcheight, srcUnit, nativeAttributesOf(attributes),
                                            callback, callbackData));
  }
  Status DrawImage(Image* image, const RectF& dst, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit,
                   const ImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr) {
    return SetStatus(GdipDrawImageRectRect(nativeGraphics, nativeImageOf(image), dst.X, dst.Y, dst.Width, dst.Height,
                                           srcx, srcy, srcwidth, srcheight, srcUnit, nativeAttributesOf(attributes),
                                           callback, callbackData));
  }
  Status DrawImage(Image* image, const Point* points, INT count, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                   Unit srcUnit, const ImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr) {
    return SetStatus(GdipDrawImagePointsRectI(nativeGraphics, nativeImageOf(image), points, count, srcx, srcy, srcwidth,
                                              srcheight, srcUnit, nativeAttributesOf(attributes), callback,
                                              callbackData));
  }
  // Combines the two forms above: a source rectangle mapped onto the parallelogram, with optional
  // attributes and abort callback.
  Status DrawImage(Image* image, const PointF* points, INT count, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                   Unit srcUnit, const ImageAttributes* attributes = nullptr, DrawImageAbort callback = nullptr,
                   void* callbackData = nullptr) {
    return SetStatus(GdipDrawImagePointsRect(nativeGraphics, nativeImageOf(image), points, count, srcx, srcy, srcwidth,
                                             srcheight, srcUnit, nativeAttributesOf(attributes), callback,
                                             callbackData));
  }
  // Unscaled at (x, y); refused under any transform but a translation.
  Status DrawCachedBitmap(CachedBitmap* cached, INT x, INT y) {
    // A null record is passed on as a null handle, so the flat call's status reports it.
    return SetStatus(GdipDrawCachedBitmap(nativeGraphics, cached ? cached->nativeCachedBitmap : nullptr, x, y));
  }
  // This and the similar helpers turn a null record into a null handle, so the drawing methods
  // need no tests of their own.
  static GpImage* nativeImageOf(const Image* i) { return i ? i->nativeImage : nullptr; }
  static GpImageAttributes* nativeAttributesOf(const ImageAttributes* a) { return a ? a->nativeImageAttr : nullptr; }
  Status DrawPath(const Pen* pen, const GraphicsPath* path) {
    return SetStatus(GdipDrawPath(nativeGraphics, nativePenOf(pen), path ? path->nativePath : nullptr));
  }
  // string, font and a rectangle with finite, non-negative sizes are required, or InvalidParameter
  // comes back; length may be -1 for text ending in a NUL. The text stays on one line: line breaks
  // and tabs take no room.
  Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                    const StringFormat* stringFormat, const Brush* brush) {
    return SetStatus(GdipDrawString(nativeGraphics, string, length, font ? font->nativeFont : nullptr, &layoutRect,
                                    stringFormat ? stringFormat->nativeFormat : nullptr,
                                    brush ? brush->nativeBrush : nullptr));
  }
  Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                    const StringFormat* stringFormat, const Brush* brush) {
    // The empty rectangle anchors the text at origin, as in GraphicsPath::AddString.
    RectF r(origin.X, origin.Y, 0, 0);
    return DrawString(string, length, font, r, stringFormat, brush);
  }
  // Without a format the text starts at origin and runs to the right and down from there.
  Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush) {
    return DrawString(string, length, font, origin, nullptr, brush);
  }
  // boundingBox is required, the two counts are optional. codepointsFitted counts UTF-16 units, so
  // a surrogate pair adds 2, and linesFilled is 1, or 0 for empty text. Trailing spaces widen the
  // box only if the format's flags ask for it.
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                       const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = nullptr,
                       INT* linesFilled = nullptr) const {
    return SetStatus(GdipMeasureString(nativeGraphics, string, length, font ? font->nativeFont : nullptr, &layoutRect,
                                       stringFormat ? stringFormat->nativeFormat : nullptr, boundingBox,
                                       codepointsFitted, linesFilled));
  }
  Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                       const StringFormat* stringFormat, RectF* boundingBox) const {
    // Measures around the same anchor that the matching DrawString uses, so the box lies where the
    // text will be drawn.
    RectF r(origin.X, origin.Y, 0, 0);
    return MeasureString(string, length, font, r, stringFormat, boundingBox);
  }
  static GpBrush* nativeBrushOf(const Brush* b) { return b ? b->nativeBrush : nullptr; }
  static GpPen* nativePenOf(const Pen* p) { return p ? p->nativePen : nullptr; }
  QV_GDIPLUS_STATUS_MEMBERS

  Graphics(GpGraphics* native, Status status) : nativeGraphics(native), lastResult(status) {}

  GpGraphics* nativeGraphics;
  mutable Status lastResult;
};

// Takes resolution and page unit from the surface, where the overload above takes a plain
// resolution.
inline REAL Font::GetHeight(const Graphics* graphics) const {
  REAL v = 0;
  SetStatus(GdipGetFontHeight(nativeFont, graphics ? graphics->nativeGraphics : nullptr, &v));
  return v;
}

#undef QV_GDIPLUS_STATUS_MEMBERS

// Defined here because it reads the handle of Graphics. Both arguments may be null and then reach
// the flat call as null handles.
inline CachedBitmap::CachedBitmap(Bitmap* bitmap, Graphics* graphics) : nativeCachedBitmap(nullptr), lastResult(Ok) {
  lastResult = GdipCreateCachedBitmap(bitmap ? bitmap->nativeBitmap() : nullptr,
                                      graphics ? graphics->nativeGraphics : nullptr, &nativeCachedBitmap);
}

// Region queries that need the surface's transforms.
inline Status Region::GetBounds(RectF* rect, const Graphics* g) const {
  // The queries from here on unwrap the surface in the same way and keep failures in the region,
  // although they are const.
  return SetStatus(GdipGetRegionBounds(nativeRegion, g ? g->nativeGraphics : nullptr, rect));
}
inline Status Region::GetBounds(Rect* rect, const Graphics* g) const {
  return SetStatus(GdipGetRegionBoundsI(nativeRegion, g ? g->nativeGraphics : nullptr, rect));
}
inline HRGN Region::GetHRGN(const Graphics* g) const {
  HRGN h = nullptr;
  // h stays null if the call fails without writing, so null has two meanings; GetLastStatus
  // separates an infinite region from an error.
  SetStatus(GdipGetRegionHRgn(nativeRegion, g ? g->nativeGraphics : nullptr, &h));
  return h;
}
inline BOOL Region::IsEmpty(const Graphics* g) const {
  BOOL r = FALSE;
  SetStatus(GdipIsEmptyRegion(nativeRegion, g ? g->nativeGraphics : nullptr, &r));
  return r;
}
// FALSE after a failure as well, like the other yes-or-no queries here.
inline BOOL Region::IsInfinite(const Graphics* g) const {
  BOOL r = FALSE;
  SetStatus(GdipIsInfiniteRegion(nativeRegion, g ? g->nativeGraphics : nullptr, &r));
  return r;
}
inline BOOL Region::IsVisible(REAL x, REAL y, const Graphics* g) const {
  BOOL r = FALSE;
  // Tests a single point, in world coordinates; r starts as FALSE, so a failed test reads as
  // outside.
  SetStatus(GdipIsVisibleRegionPoint(nativeRegion, x, y, g ? g->nativeGraphics : nullptr, &r));
  return r;
}
// The REAL members lead to the REAL overload, and in the Point form below the INT members lead to
// the INT one.
inline BOOL Region::IsVisible(const PointF& point, const Graphics* g) const { return IsVisible(point.X, point.Y, g); }
inline BOOL Region::IsVisible(INT x, INT y, const Graphics* g) const {
  BOOL r = FALSE;
  SetStatus(GdipIsVisibleRegionPointI(nativeRegion, x, y, g ? g->nativeGraphics : nullptr, &r));
  return r;
}
inline BOOL Region::IsVisible(const Point& point, const Graphics* g) const { return IsVisible(point.X, point.Y, g); }

}  // namespace Gdiplus

#endif
