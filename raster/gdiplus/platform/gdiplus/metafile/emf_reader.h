// Bounded reading of enhanced metafiles: a little-endian cursor that never
// reads past its span, the header checked against the file, GDI records
// checked against what is left of the file, EMF+ records checked against
// the comment that holds them, and EMF+ objects split over continued
// records put back together under a size limit.
//
//   EmfReader r;
//   if (r.open(bytes, n) != Ok) ...;          // not a metafile we can read
//   EmfRecord rec;
//   while (r.next(&rec)) {
//     PlusRecordIterator plus;
//     if (plusRecords(rec, &plus)) { PlusRecord p; while (plus.next(&p)) ...; }
//   }
//   r.status();                               // Ok, or why iteration stopped early
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gdiplus/metafile/emf_inputs.h"
#include "gdiplustypes.h"

namespace qv::emf {

using Status = Gdiplus::Status;

// Files (and nested pictures, and EMF+ objects) larger than this are refused.
constexpr size_t kMaxMetafileBytes = size_t(256) << 20;

class Cursor {
 public:
  Cursor() = default;
  Cursor(const uint8_t* p, size_t n) : p_(p), n_(n) {}

  bool ok() const { return ok_; }
  size_t size() const { return n_; }
  size_t pos() const { return at_; }
  size_t left() const { return ok_ ? n_ - at_ : 0; }
  const uint8_t* base() const { return p_; }

  // False (and the cursor broken) when k more bytes are not there.
  bool need(size_t k) {
    if (!ok_ || k > n_ - at_) ok_ = false;
    return ok_;
  }
  uint8_t u8() { return need(1) ? p_[at_++] : 0; }
  uint16_t u16() {
    if (!need(2)) return 0;
    uint16_t v = uint16_t(p_[at_] | (p_[at_ + 1] << 8));
    at_ += 2;
    return v;
  }
  uint32_t u32() {
    if (!need(4)) return 0;
    uint32_t v =
        uint32_t(p_[at_]) | uint32_t(p_[at_ + 1]) << 8 | uint32_t(p_[at_ + 2]) << 16 | uint32_t(p_[at_ + 3]) << 24;
    at_ += 4;
    return v;
  }
  int16_t i16() { return int16_t(u16()); }
  int32_t i32() { return int32_t(u32()); }
  float f32() {
    uint32_t u = u32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  // k bytes in place, or null (cursor broken).
  const uint8_t* take(size_t k) {
    if (!need(k)) return nullptr;
    const uint8_t* p = p_ + at_;
    at_ += k;
    return p;
  }
  void skip(size_t k) { take(k); }
  // Moves to an absolute offset inside the span.
  bool seek(size_t at) {
    if (!ok_ || at > n_) ok_ = false;
    if (ok_) at_ = at;
    return ok_;
  }
  // The next k bytes as a cursor of their own; this one moves past them.
  Cursor sub(size_t k) {
    const uint8_t* p = take(k);
    return p ? Cursor(p, k) : broken();
  }
  // k bytes at an absolute offset as a cursor of their own.
  Cursor at(size_t offset, size_t k) const {
    if (!ok_ || offset > n_ || k > n_ - offset) return broken();
    return Cursor(p_ + offset, k);
  }

 private:
  static Cursor broken() {
    Cursor c;
    c.ok_ = false;
    return c;
  }
  const uint8_t* p_ = nullptr;
  size_t n_ = 0;
  size_t at_ = 0;
  bool ok_ = true;
};

// The EMR_HEADER as read (fields described as the writer writes them), and
// the EMF+ header when the record after it carries one.
struct EmfFileHeader {
  RectL bounds;            // device pixels, inclusive
  RectL frame;             // 0.01 mm, inclusive
  uint32_t fileBytes = 0;  // nBytes as declared
  uint32_t records = 0;    // nRecords as declared
  uint16_t handles = 0;
  std::u16string description;
  int32_t devicePx[2] = {0, 0};
  int32_t deviceMm[2] = {0, 0};
  uint32_t headerSize = 0;
  // EMF+
  bool plus = false;
  bool dual = false;
  bool videoDisplay = false;
  uint32_t plusVersion = 0;
  float plusDpiX = 96, plusDpiY = 96;

  // The reference device's resolution from its size in pixels and in
  // millimetres (96 when they are missing or absurd).
  double dpiX() const;
  double dpiY() const;
};

struct EmfRecord {
  uint32_t type = 0;
  uint32_t size = 0;               // the whole record, header included
  const uint8_t* bytes = nullptr;  // the whole record
  size_t offset = 0;               // from the start of the file
  // The record after its type and size.
  Cursor body() const { return Cursor(bytes + 8, size - 8); }
  // The whole record, for offsets counted from its start.
  Cursor whole() const { return Cursor(bytes, size); }
};

class EmfReader {
 public:
  // Checks the header: InvalidParameter when the bytes are not an enhanced
  // metafile, OutOfMemory when they are larger than the limit.
  Status open(const uint8_t* bytes, size_t n);
  const EmfFileHeader& header() const { return header_; }
  // The bytes the records are read from: the declared size when it is
  // smaller than what was given and still holds the header.
  size_t extent() const { return extent_; }

  // The next record after the header, up to and including EMR_EOF; false
  // at the end or at a record whose size does not fit (status() then says
  // InvalidParameter).
  bool next(EmfRecord* out);
  Status status() const { return status_; }
  bool sawEof() const { return eof_; }
  void rewind() {
    at_ = header_.headerSize;
    eof_ = false;
    status_ = Gdiplus::Ok;
  }

 private:
  const uint8_t* p_ = nullptr;
  size_t extent_ = 0;
  size_t at_ = 0;
  bool eof_ = false;
  Status status_ = Gdiplus::Ok;
  EmfFileHeader header_;
};

// One EMF+ record inside a comment.
struct PlusRecord {
  uint16_t type = 0;
  uint16_t flags = 0;
  uint32_t dataSize = 0;
  const uint8_t* data = nullptr;  // dataSize bytes after the 12-byte header
  Cursor body() const { return Cursor(data, dataSize); }
};

class PlusRecordIterator {
 public:
  PlusRecordIterator() = default;
  PlusRecordIterator(const uint8_t* p, size_t n) : c_(p, n) {}
  // False at the end, or at a record whose sizes do not fit the comment
  // (broken() then says so; the rest of the comment is not read).
  bool next(PlusRecord* out);
  bool broken() const { return broken_; }

 private:
  Cursor c_;
  bool broken_ = false;
};

// Whether the record is an EMR_COMMENT holding EMF+ records; *it then
// iterates over them.
bool plusRecords(const EmfRecord& r, PlusRecordIterator* it);

// EMF+ record type numbers.
namespace plus {
constexpr uint16_t kHeader = 0x4001, kEndOfFile = 0x4002, kComment = 0x4003, kGetDC = 0x4004, kObject = 0x4008,
                   kClear = 0x4009, kFillRects = 0x400A, kDrawRects = 0x400B, kFillPolygon = 0x400C,
                   kDrawLines = 0x400D, kFillEllipse = 0x400E, kDrawEllipse = 0x400F, kFillPie = 0x4010,
                   kDrawPie = 0x4011, kDrawArc = 0x4012, kFillRegion = 0x4013, kFillPath = 0x4014, kDrawPath = 0x4015,
                   kFillClosedCurve = 0x4016, kDrawClosedCurve = 0x4017, kDrawCurve = 0x4018, kDrawBeziers = 0x4019,
                   kDrawImage = 0x401A, kDrawImagePoints = 0x401B, kDrawString = 0x401C, kSetRenderingOrigin = 0x401D,
                   kSetAntiAliasMode = 0x401E, kSetTextRenderingHint = 0x401F, kSetTextContrast = 0x4020,
                   kSetInterpolationMode = 0x4021, kSetPixelOffsetMode = 0x4022, kSetCompositingMode = 0x4023,
                   kSetCompositingQuality = 0x4024, kSave = 0x4025, kRestore = 0x4026, kBeginContainer = 0x4027,
                   kBeginContainerNoParams = 0x4028, kEndContainer = 0x4029, kSetWorldTransform = 0x402A,
                   kResetWorldTransform = 0x402B, kMultiplyWorldTransform = 0x402C, kTranslateWorldTransform = 0x402D,
                   kScaleWorldTransform = 0x402E, kRotateWorldTransform = 0x402F, kSetPageTransform = 0x4030,
                   kResetClip = 0x4031, kSetClipRect = 0x4032, kSetClipPath = 0x4033, kSetClipRegion = 0x4034,
                   kOffsetClip = 0x4035, kDrawDriverString = 0x4036;
}  // namespace plus

// EMF+ objects split over EmfPlusObject records with the continue bit, put
// back together. A piece of another object, or any other record, drops an
// unfinished object.
class PlusObjectAssembler {
 public:
  enum class Result { Complete, Pending, Refused };
  // Feeds one EmfPlusObject record. Complete: *data/*n hold the whole
  // object's bytes (valid until the next feed). Refused: the piece does not
  // fit what came before or declares more than `limit` bytes.
  Result feed(const PlusRecord& r, const uint8_t** data, size_t* n);
  void drop() {
    pending_ = false;
    buffer_.clear();
  }
  void setLimit(size_t limit) { limit_ = limit; }

 private:
  bool pending_ = false;
  uint16_t key_ = 0;  // object type and id
  uint32_t total_ = 0;
  size_t limit_ = kMaxMetafileBytes;
  std::vector<uint8_t> buffer_;
};

}  // namespace qv::emf
