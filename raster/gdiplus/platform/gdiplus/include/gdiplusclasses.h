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

// Gives the records class-level new and delete over GdipAlloc and GdipFree. It has no data and no
// virtual functions, so deriving from it adds nothing in front of a record's handle. When new
// yields null the constructor is not run, which is why the factories and Clone methods below can
// return null. These operators also hide the global placement and nothrow forms, so those need
// ::new.
class GdiplusBase {
 public:
  // Non-throwing: a failed allocation makes the new-expression yield null.
  static void* operator new(size_t size) noexcept { return GdipAlloc(size); }
  static void* operator new[](size_t size) noexcept { return GdipAlloc(size); }
  // Has to match operator new above: memory from GdipAlloc goes back through GdipFree, whichever
  // module runs the delete.
  static void operator delete(void* p) noexcept { GdipFree(p); }
  static void operator delete[](void* p) noexcept { GdipFree(p); }
};

// A plain value holding one straight 0xAARRGGBB word. It is not a GdiplusBase record: it has no
// handle or status, and copies freely.
class Color {
 public:
  Color() : Argb(0xFF000000u) {}
  // Without an alpha argument the colour is opaque: Color(255, 0, 0) holds 0xFFFF0000.
  Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
  // Being implicit, it lets an ARGB word stand wherever a const Color& is taken, as in
  // SetColor(0x80FF0000) for a half-transparent red. The top byte counts as alpha, so 0x00FF0000
  // is fully transparent, not opaque red.
  Color(ARGB argb) : Argb(argb) {}  // NOLINT: implicit as published
  BYTE GetA() const { return BYTE(Argb >> 24); }
  // The cast to BYTE drops the higher channels: 0xFF336699 >> 16 is 0xFF33, of which 0x33 remains.
  BYTE GetR() const { return BYTE(Argb >> 16); }
  BYTE GetG() const { return BYTE(Argb >> 8); }
  BYTE GetB() const { return BYTE(Argb); }
  BYTE GetAlpha() const { return GetA(); }
  BYTE GetRed() const { return GetR(); }
  BYTE GetGreen() const { return GetG(); }
  BYTE GetBlue() const { return GetB(); }
  ARGB GetValue() const { return Argb; }
  void SetValue(ARGB argb) { Argb = argb; }
  // The bytes are widened to ARGB before the shift. As a BYTE, a would be promoted to int, and a
  // << 24 would reach the sign bit from a = 128 on. MakeARGB(0x80, 0x11, 0x22, 0x33) gives
  // 0x80112233.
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

// Owns a native affine matrix, given as m11, m12, m21, m22, dx, dy; a point (x, y) maps to (x *
// m11 + y * m21 + dx, x * m12 + y * m22 + dy). The destructor is not virtual, so the handle is the
// first thing in the record; adding a virtual function would move it.
class Matrix : public GdiplusBase {
 public:
  // A constructor cannot return a status, so the result of the creation is stored and has to be
  // asked for with GetLastStatus. The handle starts as null so that a creation that fails without
  // writing it does not leave garbage for the destructor.
  Matrix() : nativeMatrix(nullptr), lastResult(Ok) { lastResult = GdipCreateMatrix(&nativeMatrix); }
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : nativeMatrix(nullptr), lastResult(Ok) {
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
  }
  ~Matrix() { GdipDeleteMatrix(nativeMatrix); }
  // Two records holding one handle would both delete it, so copying is off; Clone makes a second
  // native object instead.
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;

  // Duplicates the native matrix first and then wraps it in a new record, which the caller
  // deletes. The status of the native copy is kept in this record; the new one starts at Ok.
  Matrix* Clone() const {
    GpMatrix* m = nullptr;
    if (SetStatus(GdipCloneMatrix(nativeMatrix, &m)) != Ok) return nullptr;
    Matrix* r = new Matrix(m, Ok);
    // No record has taken over the native copy yet, so it has to be freed here.
    if (!r) GdipDeleteMatrix(m);
    return r;
  }
  // m must have room for six values, written in the order the six-value constructor takes them.
  Status GetElements(REAL* m) const { return SetStatus(GdipGetMatrixElements(nativeMatrix, m)); }
  Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
  }
  // Element 4 is dx and element 5 is dy. The array is zeroed first, so a call that fails without
  // writing it reads as an offset of 0, with the reason in the last status.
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
  // Writes the identity into the existing native matrix; the handle stays the same, so pointers
  // taken from it remain good.
  Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
  // A null m is passed on as a null handle, which leaves the verdict to the flat API and gets its
  // status recorded like any other.
  Status Multiply(const Matrix* m, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, m ? m->nativeMatrix : nullptr, order));
  }
  // With the default prepend order a new step acts on points before what the matrix already does.
  // After Translate(10, 0), Scale(2, 2) sends (1, 1) to (12, 2); with MatrixOrderAppend the scale
  // comes last and the result is (22, 2).
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipTranslateMatrix(nativeMatrix, dx, dy, order));
  }
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipScaleMatrix(nativeMatrix, sx, sy, order));
  }
  // The angle is in degrees. With y pointing down, a positive angle turns clockwise: Rotate(90)
  // alone sends (1, 0) to (0, 1).
  Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
  }
  // Works in place, so keep a Clone when the forward transform is needed later.
  Status Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
  // Overwrites the points with their images. The default count of 1 lets the address of a single
  // point be passed.
  Status TransformPoints(PointF* pts, INT count = 1) const {
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, pts, count));
  }
  // The results are stored back as integers, so fractions are lost; for several transforms in a
  // row use the PointF overload.
  Status TransformPoints(Point* pts, INT count = 1) const {
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, pts, count));
  }
  // FALSE can also mean that the query failed. As a failing status stays until it is read, call
  // GetLastStatus once before the query if the two cases must be told apart.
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
  // Expanded in the class rather than inherited, because the two methods work on the lastResult
  // declared in this class. Both are const so that getters can record a failure as well.
  QV_GDIPLUS_STATUS_MEMBERS

  Matrix(GpMatrix* native, Status status) : nativeMatrix(native), lastResult(status) {}

  // Owned by the record. Code that takes the handle away has to put null or another owned handle
  // here, or the destructor deletes what was taken.
  GpMatrix* nativeMatrix;
  // Mutable because const getters and Clone write it.
  mutable Status lastResult;
};

// Common base of the bitmap and metafile records. The virtual destructor lets an Image* be deleted
// whatever its class, and puts the virtual table pointer in front of the handle.
class Image : public GdiplusBase {
 public:
  // Disposes the handle for the derived classes too. They declare no destructor of their own, and
  // one added there must not dispose it again.
  virtual ~Image() { GdipDisposeImage(nativeImage); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // 0 is the answer when the query fails without writing a width, so a zero size should be checked
  // against GetLastStatus.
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
  // Unlike a width of 0, PixelFormatUndefined is a marker that already shows a failed query by
  // itself; ImageTypeUnknown does the same in GetType.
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
  // Starts as Ok and stays outside the SetStatus rule, so GetLastStatus does not report it. It
  // counts towards the size of the record, which has to match the published one.
  Status loadStatus;

 protected:
  // For the derived constructors, which create their native object in the body and then fill in
  // the handle and status.
  Image() : nativeImage(nullptr), lastResult(Ok), loadStatus(Ok) {}
};

// Adds no fields, so a Bitmap record has the layout of an Image and can be used through an Image*.
class Bitmap : public Image {
 public:
  // Wraps pixels at scan0, which stay the caller's memory as in GDI+ and must outlive the bitmap.
  // The stride is the distance in bytes from one row to the next, 40 for ten unpadded 32-bit
  // pixels. The local b is needed because the API writes a GpBitmap*, while the record stores the
  // base type GpImage*.
  Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &b);
    nativeImage = b;
  }
  // Stride 0 and a null scan0 ask the API to allocate the pixels itself. The default format has
  // straight, not premultiplied, alpha.
  Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) {
    GpBitmap* b = nullptr;
    lastResult = GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, &b);
    nativeImage = b;
  }
  // Takes over an existing native bitmap: the record disposes it when deleted, so the caller must
  // not.
  explicit Bitmap(GpBitmap* native, Status status = Ok) {
    nativeImage = native;
    lastResult = status;
  }

  // An unchecked downcast. It holds because the constructors above store a GpBitmap; code that
  // writes nativeImage directly has to keep to that.
  GpBitmap* nativeBitmap() const { return static_cast<GpBitmap*>(nativeImage); }
  // The colour is written on success alone, so the caller's value survives a failure. A null color
  // is accepted here and the status is still that of the read; SolidBrush::GetColor treats null as
  // an error instead.
  Status GetPixel(INT x, INT y, Color* color) {
    ARGB argb = 0;
    Status s = SetStatus(GdipBitmapGetPixel(nativeBitmap(), x, y, &argb));
    if (s == Ok && color) color->SetValue(argb);
    return s;
  }
  Status SetPixel(INT x, INT y, const Color& color) {
    return SetStatus(GdipBitmapSetPixel(nativeBitmap(), x, y, color.GetValue()));
  }
  // Fills data with the address, stride and format of the locked pixels. Keep data unchanged until
  // UnlockBits, which needs it to finish the lock.
  Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data) {
    return SetStatus(GdipBitmapLockBits(nativeBitmap(), rect, flags, format, data));
  }
  // For a lock that allowed writing in a format other than the bitmap's own, the changes reach the
  // bitmap here, so they must be complete before this call.
  Status UnlockBits(BitmapData* data) { return SetStatus(GdipBitmapUnlockBits(nativeBitmap(), data)); }
  Status SetResolution(REAL xdpi, REAL ydpi) {
    return SetStatus(GdipBitmapSetResolution(nativeBitmap(), xdpi, ydpi));
  }
};

// Wraps a metafile handle created through the flat API and takes it over; the disposal is done by
// the Image destructor.
class Metafile : public Image {
 public:
  explicit Metafile(GpMetafile* native, Status status = Ok) {
    nativeImage = native;
    lastResult = status;
  }
};

// Has a handle type of its own and is not an Image, so none of the image queries apply. As with
// Image, the virtual destructor places the handle behind the virtual table pointer.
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

// Base of the brush records. The native object knows its own kind; the record does not store it,
// so GetType asks the API and Clone uses the same query to choose a class.
class Brush : public GdiplusBase {
 public:
  virtual ~Brush() { GdipDeleteBrush(nativeBrush); }
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  // A record of the brush's own class around a native copy, or null.
  virtual Brush* Clone() const;
  // The starting value is a real type, so after a failed query the answer looks like a solid brush
  // and the last status alone tells the difference.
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
  // Leaves the handle null for SolidBrush, whose colour constructor sets it after creating the
  // native fill.
  Brush() : nativeBrush(nullptr), lastResult(Ok) {}
};

class SolidBrush : public Brush {
 public:
  // The creation writes a GpSolidFill*, hence the local before the handle is stored as the base
  // type GpBrush*.
  SolidBrush(const Color& color) {  // NOLINT: implicit as published
    GpSolidFill* b = nullptr;
    lastResult = GdipCreateSolidFill(color.GetValue(), &b);
    nativeBrush = b;
  }
  // The native brush must be a solid fill, because solidFill() casts it back without asking for
  // its type.
  explicit SolidBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
  // A null color becomes InvalidParameter without a call to the API. That also guards the write
  // below: s can be Ok only when color is not null.
  Status GetColor(Color* color) const {
    ARGB argb = 0;
    Status s = SetStatus(color ? GdipGetSolidFillColor(solidFill(), &argb) : InvalidParameter);
    if (s == Ok) color->SetValue(argb);
    return s;
  }
  Status SetColor(const Color& color) { return SetStatus(GdipSetSolidFillColor(solidFill(), color.GetValue())); }
  GpSolidFill* solidFill() const { return static_cast<GpSolidFill*>(nativeBrush); }
};

// Created by wrapping a native hatch brush. The separate class matters to Clone, which returns
// hatch copies under this type.
class HatchBrush : public Brush {
 public:
  explicit HatchBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
};

// The counterpart for native texture brushes, again used by Clone to keep the class of a copy.
class TextureBrush : public Brush {
 public:
  explicit TextureBrush(GpBrush* native, Status status = Ok) : Brush(native, status) {}
};

// Clones keep their class, so that a cloned SolidBrush is one.
inline Brush* Brush::Clone() const {
  // Defined after the brush classes because it constructs them and needs their full definitions.
  // The native copy is made first; from then until a record exists, this function is its owner.
  GpBrush* copy = nullptr;
  if (SetStatus(GdipCloneBrush(nativeBrush, &copy)) != Ok) return nullptr;
  BrushType type = BrushTypeSolidColor;
  GdipGetBrushType(copy, &type);
  Brush* r = nullptr;
  // Kinds without a class here, such as gradients, get a plain Brush. It still owns and frees the
  // copy and can be used for filling. A new brush class needs its own case, or its clones lose
  // their class.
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
    default:
      r = new Brush(copy, Ok);
      break;
  }
  // The native copy succeeded, so the status so far is Ok; the failed record allocation has to be
  // reported separately, and the copy freed.
  if (!r) {
    GdipDeleteBrush(copy);
    SetStatus(OutOfMemory);
  }
  return r;
}

// Owns a native pen. There is no virtual destructor and no derived class, so the handle is the
// first field, as in Matrix.
class Pen : public GdiplusBase {
 public:
  // A solid pen; the width is in world units.
  Pen(const Color& color, REAL width = 1.0f) : nativePen(nullptr), lastResult(Ok) {
    // The field has the exact type the API writes, so no local is needed as it is in the bitmap
    // and solid brush constructors.
    lastResult = GdipCreatePen1(color.GetValue(), width, UnitWorld, &nativePen);
  }
  ~Pen() { GdipDeletePen(nativePen); }
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;

  // The copy is a separate pen that the caller deletes; later changes to either one do not show in
  // the other.
  Pen* Clone() const {
    GpPen* p = nullptr;
    if (SetStatus(GdipClonePen(nativePen, &p)) != Ok) return nullptr;
    Pen* r = new Pen(p, Ok);
    // Null with OutOfMemory in the last status means the record could not be allocated; null with
    // another status comes from the native copy.
    if (!r) {
      GdipDeletePen(p);
      SetStatus(OutOfMemory);
    }
    return r;
  }
  Status SetWidth(REAL width) { return SetStatus(GdipSetPenWidth(nativePen, width)); }
  REAL GetWidth() const {
    REAL w = 0;
    SetStatus(GdipGetPenWidth(nativePen, &w));
    return w;
  }
  Status SetColor(const Color& color) { return SetStatus(GdipSetPenColor(nativePen, color.GetValue())); }
  // Same rule for null as SolidBrush::GetColor: InvalidParameter, and no call to the API.
  Status GetColor(Color* color) const {
    ARGB argb = 0;
    Status s = SetStatus(color ? GdipGetPenColor(nativePen, &argb) : InvalidParameter);
    if (s == Ok) color->SetValue(argb);
    return s;
  }
  // Sets both line ends and the caps of the dashes in one call, with one status for the three. The
  // setters below change them singly.
  Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap) {
    return SetStatus(GdipSetPenLineCap197819(nativePen, startCap, endCap, dashCap));
  }
  Status SetStartCap(LineCap cap) { return SetStatus(GdipSetPenStartCap(nativePen, cap)); }
  Status SetEndCap(LineCap cap) { return SetStatus(GdipSetPenEndCap(nativePen, cap)); }
  Status SetDashCap(DashCap cap) { return SetStatus(GdipSetPenDashCap197819(nativePen, cap)); }
  // Flat is both a real cap and the value left by a failed query, as in the two getters that
  // follow.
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
  // The limit is a ratio of miter length to pen width and matters for miter joins. With width 2
  // and limit 10, a miter may be up to 20 units long.
  Status SetMiterLimit(REAL limit) { return SetStatus(GdipSetPenMiterLimit(nativePen, limit)); }
  REAL GetMiterLimit() const {
    REAL m = 0;
    SetStatus(GdipGetPenMiterLimit(nativePen, &m));
    return m;
  }
  QV_GDIPLUS_STATUS_MEMBERS

  Pen(GpPen* native, Status status) : nativePen(native), lastResult(status) {}

  GpPen* nativePen;
  mutable Status lastResult;
};

// Has no constructor that looks up a family: the handle comes from the flat API, and the record
// takes it over and deletes it.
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

// Wraps a font handle made through the flat API. It keeps no link to a FontFamily record.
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

// Owns the native format passed to it, so a handle must not be given to two records.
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

// Collects figures in a native path. Segments added one after another continue the open figure,
// and GDI+ joins the end of one to the start of the next with a line. Call StartFigure between
// parts that must stay apart, and CloseFigure to join the end of a figure to its start.
class GraphicsPath : public GdiplusBase {
 public:
  // The default mode fills by the even-odd rule: where two figures overlap, the shared part stays
  // empty. FillModeWinding also fills it when both run in the same direction.
  GraphicsPath(FillMode fillMode = FillModeAlternate)  // NOLINT: implicit as published
      : nativePath(nullptr), lastResult(Ok) {
    lastResult = GdipCreatePath(fillMode, &nativePath);
  }
  ~GraphicsPath() { GdipDeletePath(nativePath); }
  GraphicsPath(const GraphicsPath&) = delete;
  GraphicsPath& operator=(const GraphicsPath&) = delete;

  // The copy has its own native path, so it can be extended or reset without touching this one.
  // The caller deletes it.
  GraphicsPath* Clone() const {
    GpPath* p = nullptr;
    if (SetStatus(GdipClonePath(nativePath, &p)) != Ok) return nullptr;
    GraphicsPath* r = new GraphicsPath(p, Ok);
    if (!r) GdipDeletePath(p);
    return r;
  }
  // Empties the path for reuse. In GDI+ this also sets the fill mode back to alternate, so call
  // SetFillMode again afterwards if winding is wanted.
  Status Reset() { return SetStatus(GdipResetPath(nativePath)); }
  Status SetFillMode(FillMode mode) { return SetStatus(GdipSetPathFillMode(nativePath, mode)); }
  FillMode GetFillMode() const {
    FillMode m = FillModeAlternate;
    SetStatus(GdipGetPathFillMode(nativePath, &m));
    return m;
  }
  // Leaves the previous figure open; it does not draw the closing line that CloseFigure adds.
  Status StartFigure() { return SetStatus(GdipStartPathFigure(nativePath)); }
  Status CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
  // Gives the buffer size for the two methods below. It is 0 for an empty path and also when a
  // failed query leaves n untouched.
  INT GetPointCount() const {
    INT n = 0;
    SetStatus(GdipGetPointCount(nativePath, &n));
    return n;
  }
  // The array must hold count points. Entry i here belongs with entry i of GetPathTypes, so read
  // both without changing the path in between.
  Status GetPathPoints(PointF* points, INT count) const {
    return SetStatus(GdipGetPathPoints(nativePath, points, count));
  }
  Status GetPathTypes(BYTE* types, INT count) const { return SetStatus(GdipGetPathTypes(nativePath, types, count)); }
  // The matrix and pen are optional. With a matrix the bounds are those of the transformed path;
  // with a pen they are widened to take in the outline.
  Status GetBounds(RectF* bounds, const Matrix* matrix = nullptr, const Pen* pen = nullptr) const {
    return SetStatus(GdipGetPathWorldBounds(nativePath, bounds, matrix ? matrix->nativeMatrix : nullptr,
                                            pen ? pen->nativePen : nullptr));
  }

  // The PointF members are REAL, so this picks the REAL overload below, and the Point version
  // picks the INT one. The rectangle and point forms further down unpack their arguments in the
  // same way.
  Status AddLine(const PointF& a, const PointF& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
  }
  Status AddLine(const Point& a, const Point& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
  // Calls that mix the number types do not compile: in AddLine(0, 0, 1.5f, 2) neither overload is
  // better for all four arguments. The same holds for AddEllipse and the other REAL and INT pairs.
  Status AddLine(INT x1, INT y1, INT x2, INT y2) { return SetStatus(GdipAddPathLineI(nativePath, x1, y1, x2, y2)); }
  // Joins the points in order, so count points make count - 1 lines, and the figure stays open.
  Status AddLines(const PointF* points, INT count) { return SetStatus(GdipAddPathLine2(nativePath, points, count)); }
  Status AddLines(const Point* points, INT count) { return SetStatus(GdipAddPathLine2I(nativePath, points, count)); }
  // Unlike AddLines, this makes a closed figure; the first point need not be repeated at the end.
  Status AddPolygon(const PointF* points, INT count) {
    return SetStatus(GdipAddPathPolygon(nativePath, points, count));
  }
  Status AddPolygon(const Point* points, INT count) {
    return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
  }
  // The last two arguments are a width and height, not a second corner: a RectF of 10, 20, 30, 40
  // ends at (40, 60).
  Status AddRectangle(const RectF& r) {
    return SetStatus(GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
  }
  Status AddRectangle(const Rect& r) {
    return SetStatus(GdipAddPathRectangleI(nativePath, r.X, r.Y, r.Width, r.Height));
  }
  Status AddEllipse(const RectF& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
  Status AddEllipse(REAL x, REAL y, REAL w, REAL h) { return SetStatus(GdipAddPathEllipse(nativePath, x, y, w, h)); }
  Status AddEllipse(const Rect& r) { return AddEllipse(r.X, r.Y, r.Width, r.Height); }
  Status AddEllipse(INT x, INT y, INT w, INT h) { return SetStatus(GdipAddPathEllipseI(nativePath, x, y, w, h)); }
  // Angles are in degrees, clockwise from the x axis. In the box 0, 0, 100, 100, start 0 and sweep
  // 90 run from (100, 50) to (50, 100). The second angle is a sweep, not an end angle.
  Status AddArc(const RectF& r, REAL start, REAL sweep) { return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddArc(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathArc(nativePath, x, y, w, h, start, sweep));
  }
  // Integer boxes still take REAL angles, so the type of the box decides which overload is used.
  Status AddArc(const Rect& r, REAL start, REAL sweep) { return AddArc(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddArc(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathArcI(nativePath, x, y, w, h, start, sweep));
  }
  // Adds the arc and the two lines to the centre as a closed figure; for the box 0, 0, 100, 100
  // the tip is at (50, 50).
  Status AddPie(const RectF& r, REAL start, REAL sweep) { return AddPie(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddPie(REAL x, REAL y, REAL w, REAL h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathPie(nativePath, x, y, w, h, start, sweep));
  }
  Status AddPie(const Rect& r, REAL start, REAL sweep) { return AddPie(r.X, r.Y, r.Width, r.Height, start, sweep); }
  Status AddPie(INT x, INT y, INT w, INT h, REAL start, REAL sweep) {
    return SetStatus(GdipAddPathPieI(nativePath, x, y, w, h, start, sweep));
  }
  // The curve starts at p1 and ends at p4; p2 and p3 are control points that it generally does not
  // pass through.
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
  // Curves share their end points, so count must be 3 * n + 1 for n curves: 4 points make one
  // curve and 7 make two.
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

// Owns a native region made through the flat API. Graphics::SetClip below takes an HRGN, not this
// record.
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

// Owns the native attributes; changes to them go through the flat API on the public handle, as the
// record has no setters.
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

// Draws through a native graphics object, which holds the transforms, clip and quality modes. The
// methods unwrap the records given to them into native handles, with null records becoming null
// handles, and keep the status of the call. The native graphics is deleted with the record.
class Graphics : public GdiplusBase {
 public:
  // The device context stays the caller's and has to remain valid for as long as this object draws
  // to it.
  explicit Graphics(HDC hdc) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFromHDC(hdc, &nativeGraphics);
  }
  Graphics(HDC hdc, HANDLE hdevice) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = GdipCreateFromHDC2(hdc, hdevice, &nativeGraphics);
  }
  // A null image gives InvalidParameter and leaves the handle null. The record holds no reference
  // to the image, so the caller has to keep it alive while drawing.
  explicit Graphics(Image* image) : nativeGraphics(nullptr), lastResult(Ok) {
    lastResult = image ? GdipGetImageGraphicsContext(image->nativeImage, &nativeGraphics) : InvalidParameter;
  }
  ~Graphics() { GdipDeleteGraphics(nativeGraphics); }
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The caller deletes the result. Null means that the record could not be allocated; a non-null
  // result may still hold a failed creation, so check GetLastStatus before drawing.
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  static Graphics* FromHDC(HDC hdc, HANDLE hdevice) { return new Graphics(hdc, hdevice); }
  static Graphics* FromImage(Image* image) { return new Graphics(image); }

  // The status of the flush is not recorded, so GetLastStatus says nothing about it.
  void Flush(FlushIntention intention = FlushIntentionFlush) { GdipFlush(nativeGraphics, intention); }
  // Pair with ReleaseHDC on the same handle, and do not draw through this object in between: GDI+
  // treats the graphics as busy until then.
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
  // Sets the point from which hatch patterns are laid out, so shapes drawn in separate pieces can
  // share one continuous pattern.
  Status SetRenderingOrigin(INT x, INT y) { return SetStatus(GdipSetRenderingOrigin(nativeGraphics, x, y)); }
  Status GetRenderingOrigin(INT* x, INT* y) const { return SetStatus(GdipGetRenderingOrigin(nativeGraphics, x, y)); }
  // Source over blends with what is there; source copy replaces it, so a half-transparent brush
  // then writes its own alpha to the target.
  Status SetCompositingMode(CompositingMode m) { return SetStatus(GdipSetCompositingMode(nativeGraphics, m)); }
  // Source over is a real mode as well as the value after a failed query. The quality, smoothing,
  // interpolation and pixel offset getters start from an Invalid value instead, which shows the
  // failure by itself.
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
  // The system default is a valid hint too, so here a failure shows in the last status alone.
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
  // The page unit and page scale form a second step after the world transform, from page to device
  // coordinates.
  Status SetPageUnit(Unit u) { return SetStatus(GdipSetPageUnit(nativeGraphics, u)); }
  Unit GetPageUnit() const {
    Unit u = UnitWorld;
    SetStatus(GdipGetPageUnit(nativeGraphics, &u));
    return u;
  }
  // With pixel units, a page scale of 2 takes the page point (3, 4) to the device point (6, 8).
  Status SetPageScale(REAL s) { return SetStatus(GdipSetPageScale(nativeGraphics, s)); }
  REAL GetPageScale() const {
    REAL s = 0;
    SetStatus(GdipGetPageScale(nativeGraphics, &s));
    return s;
  }
  // Replaces the world transform; use MultiplyTransform to combine with the current one.
  Status SetTransform(const Matrix* m) {
    return SetStatus(GdipSetWorldTransform(nativeGraphics, m ? m->nativeMatrix : nullptr));
  }
  // Writes into the native matrix that m already owns, so m has to be a constructed Matrix. A
  // failure is recorded in this Graphics and not in m.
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
  // Prepending makes the rotation happen around the current origin. After TranslateTransform(100,
  // 0), RotateTransform(90) takes the world point (10, 0) first to (0, 10) and then to (100, 10).
  Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend) {
    return SetStatus(GdipRotateWorldTransform(nativeGraphics, angle, order));
  }
  // The destination space comes before the source space. To find where world points land on the
  // device, pass CoordinateSpaceDevice and then CoordinateSpaceWorld. The points are overwritten.
  Status TransformPoints(CoordinateSpace dst, CoordinateSpace src, PointF* pts, INT count) const {
    return SetStatus(GdipTransformPoints(nativeGraphics, dst, src, pts, count));
  }
  // Returns a token for Restore that covers the transforms, clip and quality modes. Saves nest:
  // restoring an outer token also drops the states saved after it. The token is 0 when a failed
  // call leaves s untouched.
  GraphicsState Save() const {
    GraphicsState s = 0;
    SetStatus(GdipSaveGraphics(nativeGraphics, &s));
    return s;
  }
  Status Restore(GraphicsState s) { return SetStatus(GdipRestoreGraphics(nativeGraphics, s)); }
  // The default mode replaces the current clip; pass CombineModeIntersect to narrow it. The region
  // is in device units, so the world transform does not move it.
  Status SetClip(HRGN hrgn, CombineMode mode = CombineModeReplace) {
    return SetStatus(GdipSetClipHrgn(nativeGraphics, hrgn, mode));
  }
  Status ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }
  // FALSE after a failed query too, so it does not prove that anything can be drawn.
  BOOL IsClipEmpty() const {
    BOOL r = FALSE;
    SetStatus(GdipIsClipEmpty(nativeGraphics, &r));
    return r;
  }
  // Color converts implicitly from an ARGB word, so Clear(0xFFFFFFFF) gives opaque white.
  Status Clear(const Color& color) { return SetStatus(GdipGraphicsClear(nativeGraphics, color.GetValue())); }

  // Drawing: fills with a brush, outlines with a pen, in world coordinates.
  Status FillRectangle(const Brush* brush, const RectF& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  // The box is an origin and a size. It passes through the world and page transforms, so under a
  // rotation the filled shape is no longer upright.
  Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
    return SetStatus(GdipFillRectangle(nativeGraphics, nativeBrushOf(brush), x, y, width, height));
  }
  Status FillRectangle(const Brush* brush, const Rect& r) { return FillRectangle(brush, r.X, r.Y, r.Width, r.Height); }
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    return SetStatus(GdipFillRectangleI(nativeGraphics, nativeBrushOf(brush), x, y, width, height));
  }
  // One call and one status for the whole array, so a failure does not tell which rectangle caused
  // it.
  Status FillRectangles(const Brush* brush, const RectF* rects, INT count) {
    return SetStatus(GdipFillRectangles(nativeGraphics, nativeBrushOf(brush), rects, count));
  }
  Status FillRectangles(const Brush* brush, const Rect* rects, INT count) {
    return SetStatus(GdipFillRectanglesI(nativeGraphics, nativeBrushOf(brush), rects, count));
  }
  // The mode decides about self-crossing outlines: the middle of a five-pointed star drawn in one
  // stroke stays empty with the default alternate mode and is filled with winding.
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
  // Angles follow the rule of GraphicsPath::AddPie: degrees clockwise from the x axis, with a
  // start and a sweep.
  Status FillPie(const Brush* brush, const RectF& r, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipFillPie(nativeGraphics, nativeBrushOf(brush), x, y, width, height, startAngle, sweepAngle));
  }
  Status FillPie(const Brush* brush, const Rect& r, REAL startAngle, REAL sweepAngle) {
    return FillPie(brush, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle) {
    return SetStatus(GdipFillPieI(nativeGraphics, nativeBrushOf(brush), x, y, width, height, startAngle, sweepAngle));
  }
  // Has no mode argument, unlike FillPolygon: the fill mode stored in the path applies.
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
  // The line stays open, with count - 1 segments; repeat the first point or use a path with
  // CloseFigure for a closed outline.
  Status DrawLines(const Pen* pen, const PointF* points, INT count) {
    return SetStatus(GdipDrawLines(nativeGraphics, nativePenOf(pen), points, count));
  }
  Status DrawLines(const Pen* pen, const Point* points, INT count) {
    return SetStatus(GdipDrawLinesI(nativeGraphics, nativePenOf(pen), points, count));
  }
  // The pen is centred on the edges by default, so a pen of width 4 reaches 2 units outside the
  // rectangle and 2 units inside.
  Status DrawRectangle(const Pen* pen, const RectF& r) { return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height); }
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
  // Strokes the curve alone; DrawPie below adds the two lines to the centre.
  Status DrawArc(const Pen* pen, const RectF& r, REAL startAngle, REAL sweepAngle) {
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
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
  // Strokes the figures as they were built: the gap of an open figure stays open, while FillPath
  // fills it as if closed.
  Status DrawPath(const Pen* pen, const GraphicsPath* path) {
    return SetStatus(GdipDrawPath(nativeGraphics, nativePenOf(pen), path ? path->nativePath : nullptr));
  }
  // Lets a null record travel on as a null handle instead of being dereferenced here; the status
  // the flat API answers is then recorded by the calling method.
  static GpBrush* nativeBrushOf(const Brush* b) { return b ? b->nativeBrush : nullptr; }
  static GpPen* nativePenOf(const Pen* p) { return p ? p->nativePen : nullptr; }
  QV_GDIPLUS_STATUS_MEMBERS

  Graphics(GpGraphics* native, Status status) : nativeGraphics(native), lastResult(status) {}

  // Public for code on the flat API. Calls made directly on it bypass SetStatus, so their failures
  // do not appear in GetLastStatus.
  GpGraphics* nativeGraphics;
  mutable Status lastResult;
};

#undef QV_GDIPLUS_STATUS_MEMBERS

}  // namespace Gdiplus

#endif
