// Platform types and enumerations with the published GDI+ names and values.
#ifndef QV_GDIPLUS_TYPES_H
#define QV_GDIPLUS_TYPES_H

#include <stdint.h>

#include "windows.h"

#if defined(QV_BUILDING_PLATFORM)
// Marks the flat API's functions as exported while the platform library itself is being built, so
// they stay visible even under a hidden default visibility. Code that merely includes the header
// gets the empty form below.
#define QV_GDIP_API __attribute__((visibility("default")))
#else
#define QV_GDIP_API
#endif
#define WINGDIPAPI
#define GDIPCONST const

namespace Gdiplus {

// Every enumeration has INT as its underlying type: values arrive from
// callers as 32-bit integers, and an out-of-range one must be representable
// so that the flat API can refuse it.

typedef float REAL;
// One colour packed as 0xAARRGGBB, alpha in the top byte: opaque red is 0xFFFF0000, and 0 is fully
// transparent black.
typedef uint32_t ARGB;
typedef uint32_t GraphicsState;
typedef uint32_t GraphicsContainer;
// Signed, yet every format constant defined below stays under 0x80000000, so none of them turns
// negative when stored here.
typedef int32_t PixelFormat;

// Success is the zero value, so a plain non-zero test detects failure. The numbers cross the flat
// API as integers and must not be renumbered.
enum Status : INT {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
  PropertyNotFound = 19,
  PropertyNotSupported = 20,
  ProfileNotFound = 21,
};

// Values 2 to 6 are shared with MetafileFrameUnit below; keep the two in step.
enum Unit : INT {
  UnitWorld = 0,
  UnitDisplay = 1,
  UnitPixel = 2,
  UnitPoint = 3,
  UnitInch = 4,
  UnitDocument = 5,
  UnitMillimeter = 6,
};

// Two names share the value 4, so a switch can't carry a case for both. The -1 relies on the
// signed underlying type.
enum SmoothingMode : INT {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x4 = 4,
  SmoothingModeAntiAlias8x8 = 5,
};

enum PixelOffsetMode : INT {
  PixelOffsetModeInvalid = -1,
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4,
};

enum TextRenderingHint : INT {
  TextRenderingHintSystemDefault = 0,
  TextRenderingHintSingleBitPerPixelGridFit = 1,
  TextRenderingHintSingleBitPerPixel = 2,
  TextRenderingHintAntiAliasGridFit = 3,
  TextRenderingHintAntiAlias = 4,
  TextRenderingHintClearTypeGridFit = 5,
};

enum InterpolationMode : INT {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum CompositingMode : INT {
  CompositingModeSourceOver = 0,
  CompositingModeSourceCopy = 1,
};

enum CompositingQuality : INT {
  CompositingQualityInvalid = -1,
  CompositingQualityDefault = 0,
  CompositingQualityHighSpeed = 1,
  CompositingQualityHighQuality = 2,
  CompositingQualityGammaCorrected = 3,
  CompositingQualityAssumeLinear = 4,
};

// The last two are mirror images: Exclude keeps the existing area minus the new one, Complement
// keeps the new area minus the existing one. Swapping the operands of one gives the other.
enum CombineMode : INT {
  CombineModeReplace = 0,
  CombineModeIntersect = 1,
  CombineModeUnion = 2,
  CombineModeXor = 3,
  CombineModeExclude = 4,
  CombineModeComplement = 5,
};

enum FillMode : INT {
  FillModeAlternate = 0,
  FillModeWinding = 1,
};

enum FlushIntention : INT {
  FlushIntentionFlush = 0,
  FlushIntentionSync = 1,
};

// Decides which side the new matrix is multiplied on. Points are row vectors, so a prepended
// transform acts on a point before the existing one and an appended transform acts after it.
enum MatrixOrder : INT {
  MatrixOrderPrepend = 0,
  MatrixOrderAppend = 1,
};

enum CoordinateSpace : INT {
  CoordinateSpaceWorld = 0,
  CoordinateSpacePage = 1,
  CoordinateSpaceDevice = 2,
};

enum ColorAdjustType : INT {
  ColorAdjustTypeDefault = 0,
  ColorAdjustTypeBitmap = 1,
  ColorAdjustTypeBrush = 2,
  ColorAdjustTypePen = 3,
  ColorAdjustTypeText = 4,
  // The number of real categories before it, 0 to 4, rather than a category itself. An array sized
  // by it has no slot for ColorAdjustTypeAny, which is 6.
  ColorAdjustTypeCount = 5,
  ColorAdjustTypeAny = 6,
};

enum ColorMatrixFlags : INT {
  ColorMatrixFlagsDefault = 0,
  ColorMatrixFlagsSkipGrays = 1,
  ColorMatrixFlagsAltGray = 2,
};

enum WrapMode : INT {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};

// Plain caps sit in the low nibble and anchor caps set 0x10 as well.
enum LineCap : INT {
  LineCapFlat = 0,
  LineCapSquare = 1,
  LineCapRound = 2,
  LineCapTriangle = 3,
  LineCapNoAnchor = 0x10,
  LineCapSquareAnchor = 0x11,
  LineCapRoundAnchor = 0x12,
  LineCapDiamondAnchor = 0x13,
  LineCapArrowAnchor = 0x14,
  LineCapCustom = 0xff,
  // Isolates the high nibble to tell the families apart: LineCapArrowAnchor 0x14 gives 0x10,
  // LineCapRound 2 gives 0, and LineCapCustom 0xff gives 0xf0. It is a mask, not a cap to draw
  // with.
  LineCapAnchorMask = 0xf0,
};

// The numbers follow LineCap, which is why 1 is skipped: that is the square cap, and dashes have
// no such choice.
enum DashCap : INT {
  DashCapFlat = 0,
  DashCapRound = 2,
  DashCapTriangle = 3,
};

enum LineJoin : INT {
  LineJoinMiter = 0,
  LineJoinBevel = 1,
  LineJoinRound = 2,
  LineJoinMiterClipped = 3,
};

enum DashStyle : INT {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
  DashStyleCustom = 5,
};

enum PenAlignment : INT {
  PenAlignmentCenter = 0,
  PenAlignmentInset = 1,
};

enum BrushType : INT {
  BrushTypeSolidColor = 0,
  BrushTypeHatchFill = 1,
  BrushTypeTextureFill = 2,
  BrushTypePathGradient = 3,
  BrushTypeLinearGradient = 4,
};

enum HatchStyle : INT {
  HatchStyleHorizontal = 0,
  HatchStyleVertical = 1,
  HatchStyleForwardDiagonal = 2,
  HatchStyleBackwardDiagonal = 3,
  HatchStyleCross = 4,
  HatchStyleDiagonalCross = 5,
  HatchStyle05Percent = 6,
  HatchStyle10Percent = 7,
  HatchStyle20Percent = 8,
  HatchStyle25Percent = 9,
  HatchStyle30Percent = 10,
  HatchStyle40Percent = 11,
  HatchStyle50Percent = 12,
  HatchStyle60Percent = 13,
  HatchStyle70Percent = 14,
  HatchStyle75Percent = 15,
  HatchStyle80Percent = 16,
  HatchStyle90Percent = 17,
  HatchStyleLightDownwardDiagonal = 18,
  HatchStyleLightUpwardDiagonal = 19,
  HatchStyleDarkDownwardDiagonal = 20,
  HatchStyleDarkUpwardDiagonal = 21,
  HatchStyleWideDownwardDiagonal = 22,
  HatchStyleWideUpwardDiagonal = 23,
  HatchStyleLightVertical = 24,
  HatchStyleLightHorizontal = 25,
  HatchStyleNarrowVertical = 26,
  HatchStyleNarrowHorizontal = 27,
  HatchStyleDarkVertical = 28,
  HatchStyleDarkHorizontal = 29,
  HatchStyleDashedDownwardDiagonal = 30,
  HatchStyleDashedUpwardDiagonal = 31,
  HatchStyleDashedHorizontal = 32,
  HatchStyleDashedVertical = 33,
  HatchStyleSmallConfetti = 34,
  HatchStyleLargeConfetti = 35,
  HatchStyleZigZag = 36,
  HatchStyleWave = 37,
  HatchStyleDiagonalBrick = 38,
  HatchStyleHorizontalBrick = 39,
  HatchStyleWeave = 40,
  HatchStylePlaid = 41,
  HatchStyleDivot = 42,
  HatchStyleDottedGrid = 43,
  HatchStyleDottedDiamond = 44,
  HatchStyleShingle = 45,
  HatchStyleTrellis = 46,
  HatchStyleSphere = 47,
  HatchStyleSmallGrid = 48,
  HatchStyleSmallCheckerBoard = 49,
  HatchStyleLargeCheckerBoard = 50,
  HatchStyleOutlinedDiamond = 51,
  HatchStyleSolidDiamond = 52,
  // A count, not a pattern: styles run from 0 to 52, so a range check must reject 53 itself. A new
  // style has to go before it and raise it by one.
  HatchStyleTotal = 53,
  // Alias of value 4, so it adds nothing to the total and can't appear beside HatchStyleCross in
  // one switch.
  HatchStyleLargeGrid = HatchStyleCross,
  HatchStyleMin = HatchStyleHorizontal,
  HatchStyleMax = HatchStyleTotal - 1,
};

// Each path point has one type byte: the low three bits hold the kind and the higher bits are
// flags. For example 0x83 masked with 0x07 gives 3, a Bezier point, and its 0x80 bit closes the
// subpath. Mask before comparing kinds, or a flagged point matches none of them.
enum PathPointType : INT {
  PathPointTypeStart = 0,
  PathPointTypeLine = 1,
  PathPointTypeBezier = 3,
  PathPointTypePathTypeMask = 0x07,
  PathPointTypeDashMode = 0x10,
  PathPointTypePathMarker = 0x20,
  PathPointTypeCloseSubpath = 0x80,
  PathPointTypeBezier3 = 3,
};

enum StringAlignment : INT {
  StringAlignmentNear = 0,
  StringAlignmentCenter = 1,
  StringAlignmentFar = 2,
};

// Independent bits meant to be combined: NoWrap with NoClip is 0x5000. Or-ing two enumerators
// yields an integer in C++, so the result needs a cast to become this type again.
enum StringFormatFlags : INT {
  StringFormatFlagsDirectionRightToLeft = 0x00000001,
  StringFormatFlagsDirectionVertical = 0x00000002,
  StringFormatFlagsNoFitBlackBox = 0x00000004,
  StringFormatFlagsDisplayFormatControl = 0x00000020,
  StringFormatFlagsNoFontFallback = 0x00000400,
  StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
  StringFormatFlagsNoWrap = 0x00001000,
  StringFormatFlagsLineLimit = 0x00002000,
  StringFormatFlagsNoClip = 0x00004000,
};

enum StringTrimming : INT {
  StringTrimmingNone = 0,
  StringTrimmingCharacter = 1,
  StringTrimmingWord = 2,
  StringTrimmingEllipsisCharacter = 3,
  StringTrimmingEllipsisWord = 4,
  StringTrimmingEllipsisPath = 5,
};

// A bit set in which BoldItalic is simply 1 | 2. Other mixes have no name, such as bold
// underlined, 1 | 4 = 5, so test single bits instead of comparing whole values.
enum FontStyle : INT {
  FontStyleRegular = 0,
  FontStyleBold = 1,
  FontStyleItalic = 2,
  FontStyleBoldItalic = 3,
  FontStyleUnderline = 4,
  FontStyleStrikeout = 8,
};

enum GenericFontFamily : INT {
  GenericFontFamilySerif = 0,
  GenericFontFamilySansSerif = 1,
  GenericFontFamilyMonospace = 2,
};

// Same numbers as the three EMF members of MetafileType, 3 to 5.
enum EmfType : INT {
  EmfTypeEmfOnly = 3,
  EmfTypeEmfPlusOnly = 4,
  EmfTypeEmfPlusDual = 5,
};

enum MetafileFrameUnit : INT {
  MetafileFrameUnitPixel = 2,
  MetafileFrameUnitPoint = 3,
  MetafileFrameUnitInch = 4,
  MetafileFrameUnitDocument = 5,
  MetafileFrameUnitMillimeter = 6,
  // Has no counterpart in Unit; it stands for 0.01 mm, the unit in which rclFrame is stored.
  MetafileFrameUnitGdi = 7,
};

enum ImageType : INT {
  ImageTypeUnknown = 0,
  ImageTypeBitmap = 1,
  ImageTypeMetafile = 2,
};

// The order carries meaning: MetafileHeader tests the EMF kinds with >=, so the WMF kinds must
// stay below 3 and the EMF+ kinds at 4 and above.
enum MetafileType : INT {
  MetafileTypeInvalid = 0,
  MetafileTypeWmf = 1,
  MetafileTypeWmfPlaceable = 2,
  MetafileTypeEmf = 3,
  MetafileTypeEmfPlusOnly = 4,
  MetafileTypeEmfPlusDual = 5,
};

// The fixed part of an enhanced metafile's header record (88 bytes).
struct ENHMETAHEADER3 {
  DWORD iType;
  // Size of this header record, which can exceed 88 bytes because later header revisions append
  // fields. Step to the next record by this value, not by sizeof.
  DWORD nSize;
  RECTL rclBounds;  // device pixels drawn, inclusive
  RECTL rclFrame;   // picture frame, 0.01 mm, inclusive
  DWORD dSignature;
  DWORD nVersion;
  // Covers the whole metafile, unlike nSize, which covers the header record alone.
  DWORD nBytes;
  DWORD nRecords;
  WORD nHandles;
  WORD sReserved;
  DWORD nDescription;
  DWORD offDescription;
  DWORD nPalEntries;
  SIZEL szlDevice;       // reference device, pixels
  SIZEL szlMillimeters;  // reference device, millimetres
};

#pragma pack(push, 2)
// Matches the 18-byte header on disk. The two-byte packing places mtSize at offset 6 and
// mtMaxRecord at 12; with natural alignment they would move to 8 and 16 and the struct would grow
// to 24 bytes.
struct METAHEADER {
  WORD mtType;
  WORD mtHeaderSize;
  WORD mtVersion;
  // Counted in 16-bit words, not bytes.
  DWORD mtSize;
  WORD mtNoObjects;
  DWORD mtMaxRecord;
  WORD mtNoParameters;
};
#pragma pack(pop)

// Bits to be combined: reading and writing together is 3, which has no name of its own.
// UserInputBuf means that the caller supplies the pixel buffer through BitmapData.
enum ImageLockMode : INT {
  ImageLockModeRead = 0x0001,
  ImageLockModeWrite = 0x0002,
  ImageLockModeUserInputBuf = 0x0004,
};

enum DebugEventLevel : INT {
  DebugEventLevelFatal = 0,
  DebugEventLevelWarning = 1,
};

typedef void(WINAPI* DebugEventProc)(DebugEventLevel level, CHAR* message);
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);
// Polled during a long drawing operation; returning TRUE asks for it to be abandoned.
typedef BOOL(CALLBACK* DrawImageAbort)(void* data);
typedef DrawImageAbort GetThumbnailImageAbort;

// Record types handed to a metafile enumeration: GDI records by their EMF
// type number, EMF+ records by theirs (0x4001 and up).
enum EmfPlusRecordType : INT {
  EmfRecordTypeHeader = 1,
  EmfRecordTypeEOF = 14,
  // EMF+ records travel inside comment records of this type, which lets a GDI-only player skip
  // them.
  EmfRecordTypeGdiComment = 70,
  // Base of the EMF+ range. The GDI record types listed above lie below it, so comparing with this
  // value separates the two families.
  EmfPlusRecordTypeInvalid = 0x4000,
  EmfPlusRecordTypeHeader = 0x4001,
  EmfPlusRecordTypeEndOfFile = 0x4002,
  EmfPlusRecordTypeComment = 0x4003,
  EmfPlusRecordTypeGetDC = 0x4004,
  EmfPlusRecordTypeObject = 0x4008,
  EmfPlusRecordTypeClear = 0x4009,
  EmfPlusRecordTypeFillRects = 0x400A,
  EmfPlusRecordTypeDrawRects = 0x400B,
  EmfPlusRecordTypeFillPolygon = 0x400C,
  EmfPlusRecordTypeDrawLines = 0x400D,
  EmfPlusRecordTypeFillEllipse = 0x400E,
  EmfPlusRecordTypeDrawEllipse = 0x400F,
  EmfPlusRecordTypeFillPie = 0x4010,
  EmfPlusRecordTypeDrawPie = 0x4011,
  EmfPlusRecordTypeDrawArc = 0x4012,
  EmfPlusRecordTypeFillRegion = 0x4013,
  EmfPlusRecordTypeFillPath = 0x4014,
  EmfPlusRecordTypeDrawPath = 0x4015,
  EmfPlusRecordTypeDrawImage = 0x401A,
  EmfPlusRecordTypeDrawImagePoints = 0x401B,
  EmfPlusRecordTypeDrawString = 0x401C,
  EmfPlusRecordTypeSetWorldTransform = 0x402A,
  EmfPlusRecordTypeSetPageTransform = 0x4030,
  EmfPlusRecordTypeSetClipRect = 0x4032,
};

// Called once per record; returning FALSE ends the enumeration early.
typedef BOOL(CALLBACK* EnumerateMetafileProc)(EmfPlusRecordType recordType, UINT flags, UINT dataSize, const BYTE* data,
                                              void* callbackData);

// Pixel formats: index in bits 0-7, bits per pixel in 8-15, then flags.
#define PixelFormatIndexed 0x00010000
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
// Colour channels are already multiplied by alpha. The formats below that set it set
// PixelFormatAlpha too, so testing the alpha flag alone doesn't tell straight from premultiplied.
#define PixelFormatPAlpha 0x00080000
#define PixelFormatExtended 0x00100000
#define PixelFormatCanonical 0x00200000
#define PixelFormatUndefined 0
#define PixelFormatDontCare 0
// Reads as index 1, 1 bit per pixel, and 0x30000 for Indexed plus GDI.
#define PixelFormat1bppIndexed 0x00030101
#define PixelFormat4bppIndexed 0x00030402
#define PixelFormat8bppIndexed 0x00030803
#define PixelFormat16bppGrayScale 0x00101004
// The 15 colour bits still occupy 16 bits of storage, so the size byte is 0x10.
#define PixelFormat16bppRGB555 0x00021005
#define PixelFormat16bppRGB565 0x00021006
#define PixelFormat16bppARGB1555 0x00061007
#define PixelFormat24bppRGB 0x00021808
#define PixelFormat32bppRGB 0x00022009
// Worked through: 0x0A is the index, 0x20 is 32 bits per pixel, and 0x260000 is Canonical, Alpha
// and GDI together. Bytes per pixel follow as ((format >> 8) & 0xff) / 8 = 4; for the 1 and 4 bpp
// formats that division gives 0, so size rows in bits.
#define PixelFormat32bppARGB 0x0026200A
#define PixelFormat32bppPARGB 0x000E200B
#define PixelFormat48bppRGB 0x0010300C
#define PixelFormat64bppARGB 0x0034400D
#define PixelFormat64bppPARGB 0x001C400E

struct GdiplusStartupInput {
  UINT32 GdiplusVersion;
  DebugEventProc DebugEventCallback;
  BOOL SuppressBackgroundThread;
  BOOL SuppressExternalCodecs;

  // All arguments have defaults, so a default-constructed object is ready for startup with version
  // 1, no callback and nothing suppressed.
  GdiplusStartupInput(DebugEventProc callback = nullptr, BOOL suppressBackgroundThread = FALSE,
                      BOOL suppressExternalCodecs = FALSE)
      : GdiplusVersion(1),
        DebugEventCallback(callback),
        SuppressBackgroundThread(suppressBackgroundThread),
        SuppressExternalCodecs(suppressExternalCodecs) {}
};

// Matters when the background thread is suppressed: the caller then runs the hooks itself.
// NotificationHook writes a token through its pointer, and that token is what NotificationUnhook
// takes.
struct GdiplusStartupOutput {
  NotificationHookProc NotificationHook;
  NotificationUnhookProc NotificationUnhook;
};

class Point {
 public:
  Point() : X(0), Y(0) {}
  Point(INT x, INT y) : X(x), Y(y) {}
  bool Equals(const Point& p) const { return X == p.X && Y == p.Y; }
  INT X;
  INT Y;
};

class PointF {
 public:
  PointF() : X(0), Y(0) {}
  PointF(REAL x, REAL y) : X(x), Y(y) {}
  // Exact comparison without tolerance: results of different calculations may differ in the last
  // bit, and a NaN coordinate makes a point unequal even to itself.
  bool Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
  REAL X;
  REAL Y;
};

class Size {
 public:
  Size() : Width(0), Height(0) {}
  Size(INT w, INT h) : Width(w), Height(h) {}
  INT Width;
  INT Height;
};

class SizeF {
 public:
  SizeF() : Width(0), Height(0) {}
  SizeF(REAL w, REAL h) : Width(w), Height(h) {}
  REAL Width;
  REAL Height;
};

class Rect {
 public:
  Rect() : X(0), Y(0), Width(0), Height(0) {}
  Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
  INT GetLeft() const { return X; }
  INT GetTop() const { return Y; }
  // Exclusive edge: X 10 and Width 5 give 15, while the last column covered is 14. The metafile's
  // rclBounds and rclFrame are inclusive, so converting between the two needs an adjustment of
  // one.
  INT GetRight() const { return X + Width; }
  INT GetBottom() const { return Y + Height; }
  // Negative sizes count as empty too; nothing here normalises a flipped rectangle.
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  bool Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
  INT X;
  INT Y;
  INT Width;
  INT Height;
};

class RectF {
 public:
  RectF() : X(0), Y(0), Width(0), Height(0) {}
  RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
  REAL GetLeft() const { return X; }
  REAL GetTop() const { return Y; }
  REAL GetRight() const { return X + Width; }
  REAL GetBottom() const { return Y + Height; }
  bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};

// Multiplies the row vector (R, G, B, A, 1), so the first index is the input channel and row 4
// holds the constant offsets added to each output.
struct ColorMatrix {
  REAL m[5][5];
};

struct ColorMap {
  ARGB oldColor;
  ARGB newColor;
};

class BitmapData {
 public:
  UINT Width;
  UINT Height;
  // Byte distance from one row to the next, negative for bottom-up images. Row y starts at Scan0 +
  // y * Stride, so keep the arithmetic signed and don't derive Stride from Width.
  INT Stride;
  // The type is qualified because the member has the same name, which would otherwise change its
  // meaning within the class.
  Gdiplus::PixelFormat PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};

// What GdipGetMetafileHeaderFromMetafile reports of a metafile.
class MetafileHeader {
 public:
  MetafileType Type;
  UINT Size;          // bytes of the whole metafile
  UINT Version;       // the EMF+ version, or the EMF version when GDI-only
  UINT EmfPlusFlags;  // 1: the reference device was a display
  REAL DpiX;
  REAL DpiY;
  INT X;  // the frame in device pixels at DpiX, DpiY
  INT Y;
  INT Width;
  INT Height;
  // Type decides which member is meaningful: WmfHeader for the two WMF kinds, EmfHeader for 3 and
  // above. Both share storage, so set Type and the matching header together.
  union {
    METAHEADER WmfHeader;
    ENHMETAHEADER3 EmfHeader;
  };
  INT EmfPlusHeaderSize;  // bytes of the EMF+ header record; 0 when GDI-only
  INT LogicalDpiX;        // the reference device's resolution
  INT LogicalDpiY;

  MetafileType GetType() const { return Type; }
  UINT GetMetafileSize() const { return Size; }
  UINT GetVersion() const { return Version; }
  UINT GetEmfPlusFlags() const { return EmfPlusFlags; }
  REAL GetDpiX() const { return DpiX; }
  REAL GetDpiY() const { return DpiY; }
  // Writes all four fields through rect without a check, so the pointer must not be null.
  void GetBounds(Rect* rect) const {
    rect->X = X;
    rect->Y = Y;
    rect->Width = Width;
    rect->Height = Height;
  }
  BOOL IsWmf() const { return Type == MetafileTypeWmf || Type == MetafileTypeWmfPlaceable; }
  BOOL IsWmfPlaceable() const { return Type == MetafileTypeWmfPlaceable; }
  BOOL IsEmf() const { return Type == MetafileTypeEmf; }
  // True for 3, 4 and 5, that is plain EMF, EMF+ only and dual; relies on the order of
  // MetafileType.
  BOOL IsEmfOrEmfPlus() const { return Type >= MetafileTypeEmf; }
  BOOL IsEmfPlus() const { return Type >= MetafileTypeEmfPlusOnly; }
  BOOL IsEmfPlusDual() const { return Type == MetafileTypeEmfPlusDual; }
  BOOL IsEmfPlusOnly() const { return Type == MetafileTypeEmfPlusOnly; }
  // Bit 0 of the flags counts only for EMF+ files, so a plain EMF reports FALSE here whatever
  // EmfPlusFlags holds.
  BOOL IsDisplay() const { return IsEmfPlus() && (EmfPlusFlags & 1) != 0; }
  // Points into this object, so it lives no longer than the header does. Null for WMF and invalid
  // types, where the union doesn't hold an EMF header.
  const ENHMETAHEADER3* GetEmfHeader() const { return IsEmfOrEmfPlus() ? &EmfHeader : nullptr; }
};

}  // namespace Gdiplus

// Opaque native objects of the flat API.
struct GpGraphics {};
struct GpImage {};
// Inheritance lets a bitmap pointer pass wherever a GpImage pointer is expected. With no virtual
// members there is no run-time type to query: going back down takes a static_cast and prior
// knowledge of the kind.
struct GpBitmap : GpImage {};
struct GpMetafile : GpImage {};
struct GpCachedBitmap {};
struct GpMatrix {};
struct GpRegion {};
struct GpPath {};
struct GpPen {};
struct GpBrush {};
struct GpSolidFill : GpBrush {};
struct GpHatch : GpBrush {};
struct GpTexture : GpBrush {};
struct GpFont {};
struct GpFontFamily {};
struct GpFontCollection {};
struct GpStringFormat {};
struct GpImageAttributes {};

// These are aliases, not new types, so values pass between the flat API's names and the Gdiplus
// namespace without casts.
typedef Gdiplus::Status GpStatus;
typedef Gdiplus::Unit GpUnit;
typedef Gdiplus::FillMode GpFillMode;
typedef Gdiplus::MatrixOrder GpMatrixOrder;
typedef Gdiplus::CoordinateSpace GpCoordinateSpace;
typedef Gdiplus::FlushIntention GpFlushIntention;
typedef Gdiplus::LineCap GpLineCap;
typedef Gdiplus::DashCap GpDashCap;
typedef Gdiplus::LineJoin GpLineJoin;
typedef Gdiplus::DashStyle GpDashStyle;
typedef Gdiplus::PenAlignment GpPenAlignment;
typedef Gdiplus::BrushType GpBrushType;
typedef Gdiplus::HatchStyle GpHatchStyle;
typedef Gdiplus::WrapMode GpWrapMode;
typedef Gdiplus::Point GpPoint;
typedef Gdiplus::PointF GpPointF;
typedef Gdiplus::Rect GpRect;
typedef Gdiplus::RectF GpRectF;

#endif
