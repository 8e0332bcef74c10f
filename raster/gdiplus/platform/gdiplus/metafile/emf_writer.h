// The EMF record writer: the header, EOF, EMF+ comments and the GDI records
// a fallback picture needs, streamed to a ByteSink as they are made.
//
// Intended use by a recording device:
//   auto sink = ...;                            // MemorySink or FileSink::create
//   EmfWriter emf(std::move(sink), header);     // header: description, frame, reference device
//   emf.start();                                // writes EMR_HEADER (patched at the end)
//   EmfPlusWriter plus(emf, ...);               // optional: EMF+ records go in comments
//   ... GDI records (createPen, selectObject, beginPath, ...), plus.* records ...
//   emf.includeBounds(devicePixels)             // for every EMF+-only draw
//   emf.finish();                               // EMF+ EOF, EMR_EOF, header patch, commit
// Every call answers a Status. Bad arguments (InvalidParameter) write
// nothing and leave the recording usable; a failure of the sink or of the
// call order sticks, later calls write nothing and finish() leaves no file. GDI drawing records take their bounds in
// device pixels and add them to the header's bounds themselves. EMF+ records waiting in the comment batch are flushed
// before every GDI record, so a dual file keeps the order the device drew in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus/metafile/byte_sink.h"
#include "gdiplus/metafile/byte_writer.h"
#include "gdiplus/metafile/emf_inputs.h"

namespace qv::emf {

// The reference device of a recording and the header fields derived from it.
struct ReferenceDevice {
  int32_t widthPx = 0, heightPx = 0;
  int32_t widthMm = 0, heightMm = 0;
  int32_t widthUm = 0, heightUm = 0;
  float dpiX = 96, dpiY = 96;

  // A device at least minWidth x minHeight pixels whose size is a whole
  // number of millimetres in both directions (readers map pixels to 0.01 mm
  // with the integer ratio of the two, so it must be exact).
  static ReferenceDevice atDpi(float dpiX, float dpiY, int32_t minWidth, int32_t minHeight);
};

// Pixels at `dpi` to an inclusive-inclusive frame in 0.01 mm.
RectL frameFromPixels(const RectF& px, float dpiX, float dpiY);

struct EmfHeaderInfo {
  std::u16string description;  // UTF-16 units, NULs included; may be empty
  RectL frame;                 // 0.01 mm, inclusive-inclusive
  ReferenceDevice device;
};

// EMF object indexes: 1-based, the lowest free index first.
class GdiHandleTable {
 public:
  uint32_t acquire();
  // False when the index is not in use.
  bool release(uint32_t index);
  bool inUse(uint32_t index) const { return index > 0 && index < used_.size() && used_[index]; }
  // The header's nHandles: highest index ever used + 1, at least 1.
  uint32_t tableSize() const { return highest_ + 1; }

 private:
  std::vector<bool> used_{true};  // index 0 is reserved
  uint32_t highest_ = 0;
};

struct LogPen {
  uint32_t style = 0;
  int32_t width = 1;
  uint32_t color = 0;  // COLORREF 0x00BBGGRR
};

struct LogPenEx {
  uint32_t style = 0x10000;  // PS_GEOMETRIC | PS_SOLID | round cap | round join
  uint32_t width = 1;
  uint32_t brushStyle = 0;  // BS_SOLID
  uint32_t color = 0;       // COLORREF
  uint32_t hatch = 0;
  std::vector<uint32_t> styleEntries;  // PS_USERSTYLE dash, gap, ...
};

struct LogBrush {
  uint32_t style = 0;  // 0 solid, 1 null, 2 hatched
  uint32_t color = 0;  // COLORREF
  uint32_t hatch = 0;
};

struct LogFontW {
  int32_t height = -12, width = 0, escapement = 0, orientation = 0, weight = 400;
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 1;
  uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  std::u16string faceName;  // at most 31 units are kept
};

struct TextOut {
  RectL bounds;               // device pixels
  uint32_t graphicsMode = 2;  // GM_ADVANCED
  float exScale = 0, eyScale = 0;
  PointL reference;
  std::u16string text;
  uint32_t options = 0x100;  // ETO_NO_RECT
  RectL rect;                // written unless options has ETO_NO_RECT
  std::vector<int32_t> dx;   // advances in logical units: empty, or one per unit
};

// A source rectangle of an image and where it lands, in logical units.
struct BlitGeometry {
  RectL bounds;  // device pixels
  int32_t xDest = 0, yDest = 0, cxDest = 0, cyDest = 0;
  int32_t xSrc = 0, ySrc = 0, cxSrc = 0, cySrc = 0;
};

// ARGB (0xAARRGGBB) to COLORREF (0x00BBGGRR).
inline uint32_t colorRefFromArgb(uint32_t argb) {
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

class EmfWriter {
 public:
  EmfWriter(std::unique_ptr<ByteSink> sink, EmfHeaderInfo header);
  ~EmfWriter();
  EmfWriter(const EmfWriter&) = delete;
  EmfWriter& operator=(const EmfWriter&) = delete;

  Status start();
  // Flushes EMF+, writes EmfPlusEndOfFile (when EMF+ was started) and
  // EMR_EOF, patches the header and commits the sink.
  Status finish();
  Status status() const { return status_; }
  bool finished() const { return finished_; }
  const EmfHeaderInfo& header() const { return header_; }
  // The frame the header will carry (a recording may measure it at the end).
  void setFrame(const RectL& frame) { header_.frame = frame; }
  ByteSink& sink() { return *sink_; }

  // Device pixels drawn by a record that carries no bounds of its own.
  void includeBounds(const RectL& devicePixels);
  // Pixels outside `devicePixels` (the frame's) are not part of the picture:
  // the header's bounds stop there.
  void limitBounds(const RectL& devicePixels) {
    limit_ = devicePixels;
    haveLimit_ = true;
  }
  RectL bounds() const;

  // EMF+: whole EMF+ records gathered into EMR_COMMENT records. A record
  // that does not fit the current batch starts a new comment.
  static constexpr size_t kCommentBatch = 16 * 1024;
  Status appendPlusRecord(const uint8_t* data, size_t n);
  Status flushPlus();
  void markPlusStarted() { plusStarted_ = true; }
  bool plusStarted() const { return plusStarted_; }
  // Records written so far (EMF+ records still in the batch not counted).
  uint32_t recordCount() const { return records_; }
  size_t pendingPlusBytes() const { return plusBatch_.size(); }

  // State.
  Status saveDC();
  Status restoreDC(int32_t relative);
  Status setWorldTransform(const Matrix6& m);
  Status modifyWorldTransform(const Matrix6& m, uint32_t mode);
  Status setMapMode(uint32_t mode);
  Status setBkMode(uint32_t mode);
  Status setPolyFillMode(uint32_t mode);
  Status setTextAlign(uint32_t align);
  Status setTextColor(uint32_t colorRef);

  // Objects. The index goes to *ih; deleteObject frees it for reuse.
  Status createPen(const LogPen& pen, uint32_t* ih);
  Status extCreatePen(const LogPenEx& pen, uint32_t* ih);
  Status createBrushIndirect(const LogBrush& brush, uint32_t* ih);
  Status createDibPatternBrush(const ImageView& image, uint32_t* ih);
  Status extCreateFontIndirectW(const LogFontW& font, uint32_t* ih);
  Status selectObject(uint32_t ih);  // a created index or 0x80000000 | stock
  Status deleteObject(uint32_t ih);
  const GdiHandleTable& handles() const { return handles_; }

  // Paths and shapes (logical coordinates; bounds in device pixels).
  Status beginPath();
  Status endPath();
  Status closeFigure();
  Status moveTo(PointL p);
  Status lineTo(PointL p);
  Status polylineTo(const RectL& bounds, const PointL* pts, size_t n);
  Status polyBezierTo(const RectL& bounds, const PointL* pts, size_t n);  // n = 3k
  Status polygon(const RectL& bounds, const PointL* pts, size_t n);
  Status polyline(const RectL& bounds, const PointL* pts, size_t n);
  Status polyPolygon(const RectL& bounds, const uint32_t* counts, size_t figures, const PointL* pts);
  // The figures of a platform path, coordinates multiplied by `scale` and
  // rounded (a device sets the world transform to 1/scale to keep subpixel
  // positions), as MOVETOEX / POLYLINETO / POLYBEZIERTO / CLOSEFIGURE.
  Status pathFigures(const RectL& bounds, const PathView& path, float scale);
  Status fillPath(const RectL& bounds);
  Status strokePath(const RectL& bounds);
  Status strokeAndFillPath(const RectL& bounds);

  // Clip. Modes: 1 AND, 2 OR, 3 XOR, 4 DIFF, 5 COPY.
  Status selectClipPath(uint32_t mode);
  Status extSelectClipRgn(uint32_t mode, const RectL* rects, size_t n);
  Status resetClip() { return extSelectClipRgn(5, nullptr, 0); }
  Status intersectClipRect(const RectL& r);

  // Text and images.
  Status extTextOutW(const TextOut& t);
  Status stretchDIBits(const BlitGeometry& g, const ImageView& image, uint32_t rop = 0x00CC0020);
  Status alphaBlend(const BlitGeometry& g, const ImageView& image, uint8_t constantAlpha = 255);

 private:
  ByteWriter& begin(uint32_t type);
  Status end();
  Status emitPoints(uint32_t type16, uint32_t type32, const RectL& bounds, const PointL* pts, size_t n);
  Status createObject(uint32_t* ih);
  void writeHeader(ByteWriter& w) const;
  Status fail(Status s) {
    if (status_ == Gdiplus::Ok) status_ = s;
    return status_;
  }
  // Bad arguments: the call writes nothing, the recording goes on.
  Status reject(Status s) { return status_ != Gdiplus::Ok ? status_ : s; }

  std::unique_ptr<ByteSink> sink_;
  EmfHeaderInfo header_;
  Status status_ = Gdiplus::Ok;
  bool started_ = false, finished_ = false, plusStarted_ = false;
  uint32_t records_ = 0;
  bool haveBounds_ = false;
  RectL bounds_;
  std::vector<PointL> logical_;  // pathFigures' points, kept between calls
  bool haveLimit_ = false;
  RectL limit_;
  GdiHandleTable handles_;
  ByteWriter record_;
  ByteWriter plusBatch_;
};

}  // namespace qv::emf
