// The EMF+ record writer. Records are built whole and handed to the
// EmfWriter, which gathers them into EMR_COMMENT records and flushes them
// before any GDI record.
//
// Intended use by a recording device, after EmfWriter::start():
//   EmfPlusWriter plus(emf, ImageEncoding::Png);
//   plus.writeHeader(dual, true, dpiX, dpiY);   // must be the first record after EMR_HEADER
//   plus.setPageTransform(2, 1);                // coordinates in reference-device pixels
//   uint8_t pen; plus.pen(penDesc, &pen);       // defines the object, or reuses its slot
//   plus.drawLines(pen, pts, n, false);
//   plus.fillRects(PlusFill::color(0xFF00A000), rects, 1);
//   emf.includeBounds(devicePixels);            // header bounds of what was drawn
// EmfWriter::finish() adds EmfPlusEndOfFile. Coordinates are floats in world
// units; matrices are Matrix6; brushes are passed as a colour or a slot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gdiplus/metafile/emf_writer.h"
#include "gdiplus/metafile/emfplus_object_table.h"
#include "gdiplus/metafile/emfplus_objects.h"

namespace qv::emf {

// A fill: an ARGB colour written into the record, or a brush object's slot.
struct PlusFill {
  bool isColor = true;
  uint32_t value = 0xFF000000;
  static PlusFill color(uint32_t argb) { return {true, argb}; }
  static PlusFill object(uint8_t id) { return {false, id}; }
};

// The id written for "no image attributes" / "no string format".
constexpr uint32_t kNoPlusObject = 0xFFFFFFFF;

class EmfPlusWriter {
 public:
  // An object larger than this is split into continued records.
  static constexpr size_t kObjectPiece = 32 * 1024 - 16;

  EmfPlusWriter(EmfWriter& emf, ImageEncoding images = ImageEncoding::Png);

  Status writeHeader(bool dual, bool videoDisplay, float dpiX, float dpiY);

  // Objects: *id receives the slot that holds the object afterwards.
  Status brush(const BrushDesc& b, uint8_t* id);
  Status pen(const PenDesc& p, uint8_t* id);
  Status path(const PathView& p, uint8_t* id);
  Status region(const RegionNode* nodes, size_t count, uint8_t* id);
  Status image(const ImageView& image, uint8_t* id);
  Status font(const FontDesc& f, uint8_t* id);
  Status stringFormat(const StringFormatDesc& f, uint8_t* id);
  Status imageAttributes(const ImageAttributesDesc& a, uint8_t* id);
  const PlusObjectTable& objects() const { return table_; }

  // Drawing.
  Status clear(uint32_t argb);
  Status fillRects(PlusFill fill, const RectF* rects, size_t n);
  Status drawRects(uint8_t pen, const RectF* rects, size_t n);
  Status fillPolygon(PlusFill fill, const PointF* pts, size_t n);
  Status drawLines(uint8_t pen, const PointF* pts, size_t n, bool closed);
  Status fillEllipse(PlusFill fill, const RectF& r);
  Status drawEllipse(uint8_t pen, const RectF& r);
  Status fillPie(PlusFill fill, float startAngle, float sweepAngle, const RectF& r);
  Status drawPie(uint8_t pen, float startAngle, float sweepAngle, const RectF& r);
  Status drawArc(uint8_t pen, float startAngle, float sweepAngle, const RectF& r);
  Status fillPath(uint8_t path, PlusFill fill);
  Status drawPath(uint8_t path, uint8_t pen);
  Status fillRegion(uint8_t region, PlusFill fill);
  // Source rectangles in image pixels; attributes kNoPlusObject or a slot.
  Status drawImage(uint8_t image, uint32_t attributes, const RectF& src, const RectF& dest);
  // dest: upper-left, upper-right, lower-left corners.
  Status drawImagePoints(uint8_t image, uint32_t attributes, const RectF& src, const PointF dest[3]);
  Status drawString(uint8_t font, PlusFill fill, uint32_t format, const std::u16string& text, const RectF& layout);

  // State.
  Status save(uint32_t stackIndex);
  Status restore(uint32_t stackIndex);
  Status setWorldTransform(const Matrix6& m);
  Status resetWorldTransform();
  Status multiplyWorldTransform(const Matrix6& m, bool append);
  Status setPageTransform(uint32_t unit, float scale);
  // Combine modes: 0 replace, 1 intersect, 2 union, 3 xor, 4 exclude, 5 complement.
  Status setClipRect(uint32_t combine, const RectF& r);
  Status setClipRegion(uint32_t combine, uint8_t region);
  Status setClipPath(uint32_t combine, uint8_t path);
  Status resetClip();
  // Moves the clip by (dx, dy) world units.
  Status offsetClip(float dx, float dy);
  Status setAntiAliasMode(uint32_t smoothingMode, bool antiAlias);
  Status setTextRenderingHint(uint32_t hint);
  Status setTextContrast(uint32_t contrast);  // 0 .. 12, as the surface keeps it
  Status setInterpolationMode(uint32_t mode);
  Status setCompositingMode(uint32_t mode);
  Status setCompositingQuality(uint32_t quality);  // the record's numbering (API value + 1)
  Status setPixelOffsetMode(uint32_t mode);
  Status setRenderingOrigin(int32_t x, int32_t y);
  Status getDC();

 private:
  ByteWriter& begin(uint16_t type, uint16_t flags);
  Status end();
  Status defineObject(PlusObjectType type, const ByteWriter& body, uint8_t* id);
  // Objects that carry pixels (images, texture brushes) are known by a key
  // of their description, so that drawing one again finds its slot without
  // encoding its pixels again.
  struct SourceKey {
    bool valid = false;
    PlusObjectType type = PlusObjectType::Image;
    uint64_t h1 = 0, h2 = 0, stamp = 0;
    bool operator==(const SourceKey& o) const { return type == o.type && h1 == o.h1 && h2 == o.h2; }
  };
  static SourceKey sourceKey(PlusObjectType type, const ImageView& image, const void* extra, size_t extraSize);
  bool findSource(const SourceKey& key, uint8_t* id);
  void rememberSource(SourceKey key, uint8_t id);
  Status writeObject(PlusObjectType type, uint8_t id, const ByteWriter& body);
  Status reject(Status s) const { return emf_.status() != Gdiplus::Ok ? emf_.status() : s; }
  Status usable(uint8_t id, PlusObjectType type) const;

  EmfWriter& emf_;
  ImageEncoding images_;
  PlusObjectTable table_;
  ByteWriter record_;
  ByteWriter scratch_;
  std::array<SourceKey, PlusObjectTable::kSlots> sources_;
};

}  // namespace qv::emf
