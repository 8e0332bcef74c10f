// EMF+ drawing, state, transform and clip records.
#include "gdiplus/metafile/emfplus_writer.h"

#include <cmath>

namespace qv::emf {

namespace {

// This cap of 16,777,216 applies to the rectangles, points or UTF-16 units of one record. It keeps
// the narrowing of a count to uint32_t lossless, and even 16-byte rectangles then total
// 268,435,456 bytes, well within the 32-bit size that end() writes.
constexpr size_t kMaxItems = size_t(1) << 24;
// With this bit set the fill's 32-bit value is an ARGB colour; with it clear the same field is a
// brush slot.
constexpr uint16_t kColorFlag = 0x8000;

void rectF(ByteWriter& w, const RectF& r) {
  w.f32(r.x);
  w.f32(r.y);
  w.f32(r.width);
  w.f32(r.height);
}

void matrix(ByteWriter& w, const Matrix6& m) {
  for (float v : m.m) w.f32(v);
}

// The low byte stays zero so that callers can OR an object slot into it: a colour fill with font
// slot 5 gives 0x8005.
uint16_t fillFlags(PlusFill f) { return f.isColor ? kColorFlag : 0; }

}  // namespace

// begin() returns the shared record buffer, so the payload can be chained onto it. Nothing reaches
// the EmfWriter until end() has filled in the sizes.
Status EmfPlusWriter::clear(uint32_t argb) {
  begin(0x4009, 0).u32(argb);
  return end();
}

// Arguments are checked before begin(), so a refused call builds no record. reject() returns an
// earlier failure of the EmfWriter in preference to InvalidParameter.
Status EmfPlusWriter::fillRects(PlusFill fill, const RectF* rects, size_t n) {
  if (n == 0 || !rects || n > kMaxItems) return reject(Gdiplus::InvalidParameter);
  // usable() also answers with the EmfWriter's failure when there is one, so anything but Ok stops
  // the call here.
  if (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x400A, fillFlags(fill));
  w.u32(fill.value);
  // The count must agree with the rectangles that follow. Two of them make 12 header bytes + 4 + 4
  // + 32 = 52 bytes, of which 40 are data.
  w.u32(uint32_t(n));
  for (size_t i = 0; i < n; ++i) rectF(w, rects[i]);
  return end();
}

// The pen slot travels in the low byte of the flags, so unlike fillRects() the payload starts with
// the count.
Status EmfPlusWriter::drawRects(uint8_t pen, const RectF* rects, size_t n) {
  if (n == 0 || !rects || n > kMaxItems || usable(pen, PlusObjectType::Pen) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x400B, pen);
  w.u32(uint32_t(n));
  for (size_t i = 0; i < n; ++i) rectF(w, rects[i]);
  return end();
}

// Only an empty list is refused for being short; one or two points are written like any other
// number.
Status EmfPlusWriter::fillPolygon(PlusFill fill, const PointF* pts, size_t n) {
  if (n == 0 || !pts || n > kMaxItems) return reject(Gdiplus::InvalidParameter);
  if (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x400C, fillFlags(fill));
  w.u32(fill.value);
  w.u32(uint32_t(n));
  for (size_t i = 0; i < n; ++i) {
    w.f32(pts[i].x);
    w.f32(pts[i].y);
  }
  return end();
}

Status EmfPlusWriter::drawLines(uint8_t pen, const PointF* pts, size_t n, bool closed) {
  if (n == 0 || !pts || n > kMaxItems || usable(pen, PlusObjectType::Pen) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  // Closing the figure is left to the reader through bit 0x2000, so the first point is not
  // repeated at the end. Pen slot 3 with closed set gives flags 0x2003.
  ByteWriter& w = begin(0x400D, uint16_t((closed ? 0x2000 : 0) | pen));
  w.u32(uint32_t(n));
  for (size_t i = 0; i < n; ++i) {
    w.f32(pts[i].x);
    w.f32(pts[i].y);
  }
  return end();
}

// There is no count field: an ellipse record holds exactly one bounding rectangle after the fill
// value.
Status EmfPlusWriter::fillEllipse(PlusFill fill, const RectF& r) {
  if (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x400E, fillFlags(fill));
  w.u32(fill.value);
  rectF(w, r);
  return end();
}

Status EmfPlusWriter::drawEllipse(uint8_t pen, const RectF& r) {
  if (usable(pen, PlusObjectType::Pen) != Gdiplus::Ok) return reject(Gdiplus::InvalidParameter);
  rectF(begin(0x400F, pen), r);
  return end();
}

Status EmfPlusWriter::fillPie(PlusFill fill, float startAngle, float sweepAngle, const RectF& r) {
  if (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x4010, fillFlags(fill));
  w.u32(fill.value);
  // The start angle precedes the sweep and both precede the rectangle, the same order as in
  // drawPie() and drawArc(). The angles go out as passed, without being normalised.
  w.f32(startAngle);
  w.f32(sweepAngle);
  rectF(w, r);
  return end();
}

Status EmfPlusWriter::drawPie(uint8_t pen, float startAngle, float sweepAngle, const RectF& r) {
  if (usable(pen, PlusObjectType::Pen) != Gdiplus::Ok) return reject(Gdiplus::InvalidParameter);
  ByteWriter& w = begin(0x4011, pen);
  w.f32(startAngle);
  w.f32(sweepAngle);
  rectF(w, r);
  return end();
}

Status EmfPlusWriter::drawArc(uint8_t pen, float startAngle, float sweepAngle, const RectF& r) {
  if (usable(pen, PlusObjectType::Pen) != Gdiplus::Ok) return reject(Gdiplus::InvalidParameter);
  ByteWriter& w = begin(0x4012, pen);
  w.f32(startAngle);
  w.f32(sweepAngle);
  rectF(w, r);
  return end();
}

// Two objects can be involved: the path slot sits in the flags and the fill in the payload. Path 4
// with brush 7 gives flags 0x0004 and payload 7; with a colour it gives flags 0x8004 and the ARGB
// value.
Status EmfPlusWriter::fillPath(uint8_t path, PlusFill fill) {
  if (usable(path, PlusObjectType::Path) != Gdiplus::Ok ||
      (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok)) {
    return reject(Gdiplus::InvalidParameter);
  }
  begin(0x4014, uint16_t(fillFlags(fill) | path)).u32(fill.value);
  return end();
}

Status EmfPlusWriter::drawPath(uint8_t path, uint8_t pen) {
  if (usable(path, PlusObjectType::Path) != Gdiplus::Ok || usable(pen, PlusObjectType::Pen) != Gdiplus::Ok) {
    return reject(Gdiplus::InvalidParameter);
  }
  // The flags have room for the path slot, so the pen slot is widened to a 32-bit payload.
  begin(0x4015, path).u32(pen);
  return end();
}

Status EmfPlusWriter::fillRegion(uint8_t region, PlusFill fill) {
  if (usable(region, PlusObjectType::Region) != Gdiplus::Ok ||
      (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok)) {
    return reject(Gdiplus::InvalidParameter);
  }
  begin(0x4013, uint16_t(fillFlags(fill) | region)).u32(fill.value);
  return end();
}

Status EmfPlusWriter::drawImage(uint8_t image, uint32_t attributes, const RectF& src, const RectF& dest) {
  // The test against 63 has to come before the cast to uint8_t: 0x105 would otherwise shrink to 5
  // and be accepted as slot 5. kNoPlusObject skips both tests, since it stands for no slot at all.
  if (usable(image, PlusObjectType::Image) != Gdiplus::Ok ||
      (attributes != kNoPlusObject &&
       (attributes > 63 || usable(uint8_t(attributes), PlusObjectType::ImageAttributes) != Gdiplus::Ok))) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x401A, image);
  w.u32(attributes);
  w.i32(2);  // source unit: pixels, the only one readers honour
  rectF(w, src);
  rectF(w, dest);
  return end();
}

Status EmfPlusWriter::drawImagePoints(uint8_t image, uint32_t attributes, const RectF& src, const PointF dest[3]) {
  if (!dest || usable(image, PlusObjectType::Image) != Gdiplus::Ok ||
      (attributes != kNoPlusObject &&
       (attributes > 63 || usable(uint8_t(attributes), PlusObjectType::ImageAttributes) != Gdiplus::Ok))) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x401B, image);
  w.u32(attributes);
  w.i32(2);
  rectF(w, src);
  // The record has a general point count, but it is fixed at 3 here because dest holds exactly
  // three corners.
  w.u32(3);
  for (int i = 0; i < 3; ++i) {
    w.f32(dest[i].x);
    w.f32(dest[i].y);
  }
  return end();
}

// An empty text is accepted and gives a record with a zero length. The font slot goes into the
// flags beside the colour bit, while the format is a full 32-bit field so that it can hold
// kNoPlusObject.
Status EmfPlusWriter::drawString(uint8_t font, PlusFill fill, uint32_t format, const std::u16string& text,
                                 const RectF& layout) {
  if (text.size() > kMaxItems || usable(font, PlusObjectType::Font) != Gdiplus::Ok ||
      (!fill.isColor && usable(uint8_t(fill.value), PlusObjectType::Brush) != Gdiplus::Ok) ||
      (format != kNoPlusObject &&
       (format > 63 || usable(uint8_t(format), PlusObjectType::StringFormat) != Gdiplus::Ok))) {
    return reject(Gdiplus::InvalidParameter);
  }
  ByteWriter& w = begin(0x401C, uint16_t(fillFlags(fill) | font));
  w.u32(fill.value);
  w.u32(format);
  // The length counts UTF-16 units, so a surrogate pair counts as two, and no terminator is added.
  // Three units take 6 bytes, which end() pads to 8 without changing this count.
  w.u32(uint32_t(text.size()));
  rectF(w, layout);
  w.utf16(text.data(), text.size());
  return end();
}

// The index is written as given. No stack is kept here, so the caller must pass restore() the
// index it used for the matching save().
Status EmfPlusWriter::save(uint32_t stackIndex) {
  begin(0x4025, 0).u32(stackIndex);
  return end();
}

Status EmfPlusWriter::restore(uint32_t stackIndex) {
  begin(0x4026, 0).u32(stackIndex);
  return end();
}

Status EmfPlusWriter::setWorldTransform(const Matrix6& m) {
  matrix(begin(0x402A, 0), m);
  return end();
}

Status EmfPlusWriter::resetWorldTransform() {
  begin(0x402B, 0);
  return end();
}

Status EmfPlusWriter::multiplyWorldTransform(const Matrix6& m, bool append) {
  // Bit 0x2000 asks the reader to append the matrix to the current transform; without it the
  // matrix is prepended. The product is not computed or tracked here.
  matrix(begin(0x402C, append ? 0x2000 : 0), m);
  return end();
}

Status EmfPlusWriter::setPageTransform(uint32_t unit, float scale) {
  // Display and world are no page units of a recording.
  if (unit < 2 || unit > 6) return reject(Gdiplus::InvalidParameter);
  // The unit travels in the flags and only the scale is payload.
  begin(0x4030, uint16_t(unit)).f32(scale);
  return end();
}

Status EmfPlusWriter::setClipRect(uint32_t combine, const RectF& r) {
  if (combine > 5) return reject(Gdiplus::InvalidParameter);
  // The combine mode occupies the bits above the low byte, which stays zero because a rectangle
  // has no slot: intersect (1) gives 0x0100.
  rectF(begin(0x4032, uint16_t(combine << 8)), r);
  return end();
}

Status EmfPlusWriter::setClipRegion(uint32_t combine, uint8_t region) {
  if (combine > 5 || usable(region, PlusObjectType::Region) != Gdiplus::Ok) return reject(Gdiplus::InvalidParameter);
  // Mode and slot share the flags, so the record has no payload: exclude (4) with region slot 9
  // gives 0x0409.
  begin(0x4034, uint16_t((combine << 8) | region));
  return end();
}

Status EmfPlusWriter::setClipPath(uint32_t combine, uint8_t path) {
  if (combine > 5 || usable(path, PlusObjectType::Path) != Gdiplus::Ok) return reject(Gdiplus::InvalidParameter);
  begin(0x4033, uint16_t((combine << 8) | path));
  return end();
}

Status EmfPlusWriter::resetClip() {
  // With no payload, the record is just its 12-byte header, with a data size of 0.
  begin(0x4031, 0);
  return end();
}

Status EmfPlusWriter::setTextContrast(uint32_t contrast) {
  // The record keeps a gamma times 1000: contrast 0 .. 12 is 1.0 .. 2.2.
  if (contrast > 12) return reject(Gdiplus::InvalidParameter);
  // For example, contrast 4 is written as 1400, a gamma of 1.4.
  begin(0x4020, uint16_t(1000 + 100 * contrast));
  return end();
}

Status EmfPlusWriter::offsetClip(float dx, float dy) {
  // NaN and infinities are refused before a record is begun.
  if (!std::isfinite(dx) || !std::isfinite(dy)) return reject(Gdiplus::InvalidParameter);
  ByteWriter& w = begin(0x4035, 0);
  w.f32(dx);
  w.f32(dy);
  return end();
}

Status EmfPlusWriter::setAntiAliasMode(uint32_t smoothingMode, bool antiAlias) {
  // The parameter is unsigned, so an API value of -1 arrives as a huge number and is refused by
  // this one comparison.
  if (smoothingMode > 5) return reject(Gdiplus::InvalidParameter);
  // The mode sits above the on/off bit: mode 4 with antialiasing gives (4 << 1) | 1 = 9.
  begin(0x401E, uint16_t((smoothingMode << 1) | (antiAlias ? 1 : 0)));
  return end();
}

Status EmfPlusWriter::setTextRenderingHint(uint32_t hint) {
  if (hint > 5) return reject(Gdiplus::InvalidParameter);
  begin(0x401F, uint16_t(hint));
  return end();
}

Status EmfPlusWriter::setInterpolationMode(uint32_t mode) {
  if (mode > 7) return reject(Gdiplus::InvalidParameter);
  begin(0x4021, uint16_t(mode));
  return end();
}

Status EmfPlusWriter::setCompositingMode(uint32_t mode) {
  if (mode > 1) return reject(Gdiplus::InvalidParameter);
  begin(0x4023, uint16_t(mode));
  return end();
}

Status EmfPlusWriter::setCompositingQuality(uint32_t quality) {
  // Zero is refused because this numbering starts at 1; a caller that forwards API value 0 has to
  // add one first.
  if (quality < 1 || quality > 5) return reject(Gdiplus::InvalidParameter);
  begin(0x4024, uint16_t(quality));
  return end();
}

Status EmfPlusWriter::setPixelOffsetMode(uint32_t mode) {
  if (mode > 4) return reject(Gdiplus::InvalidParameter);
  begin(0x4022, uint16_t(mode));
  return end();
}

Status EmfPlusWriter::setRenderingOrigin(int32_t x, int32_t y) {
  // Two signed 32-bit coordinates do not fit the 16-bit flags, so they form the payload.
  ByteWriter& w = begin(0x401D, 0);
  w.i32(x);
  w.i32(y);
  return end();
}

// Tells the reader that the plain EMF records that follow are to be played as well.
Status EmfPlusWriter::getDC() {
  begin(0x4004, 0);
  return end();
}

}  // namespace qv::emf
