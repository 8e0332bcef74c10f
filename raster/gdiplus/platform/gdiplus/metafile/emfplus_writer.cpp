// EMF+ header and object records.
#include "gdiplus/metafile/emfplus_writer.h"

#include "gdiplus/metafile/dib.h"

#include <algorithm>
#include <cmath>

namespace qv::emf {

namespace {
constexpr uint16_t kHeaderRecord = 0x4001, kObjectRecord = 0x4008;
}  // namespace

// The EmfWriter is held by reference and must outlive this object. The encoding is fixed here for
// every image and texture serialised later.
EmfPlusWriter::EmfPlusWriter(EmfWriter& emf, ImageEncoding images) : emf_(emf), images_(images) {}

// Every record is built in the one member buffer, so only one can be open at a time and the
// returned reference is overwritten by the next begin(). The two zeros hold the places of the
// sizes at offsets 4 and 8.
ByteWriter& EmfPlusWriter::begin(uint16_t type, uint16_t flags) {
  record_.clear();
  record_.u16(type);
  record_.u16(flags);
  record_.u32(0);
  record_.u32(0);
  return record_;
}

Status EmfPlusWriter::end() {
  // Padding comes first so that both sizes include it.
  record_.pad4();
  if (record_.size() > UINT32_MAX) return reject(Gdiplus::ValueOverflow);
  // The first size covers the whole record and the second leaves out the 12-byte header:
  // drawLines() with two points gives 32 and 20.
  record_.patchU32(4, uint32_t(record_.size()));
  record_.patchU32(8, uint32_t(record_.size() - 12));
  // Checking here covers every record type at once: nothing is passed on until writeHeader() has
  // marked the EMF+ stream as started.
  if (!emf_.plusStarted()) return reject(Gdiplus::WrongState);
  return emf_.appendPlusRecord(record_.data(), record_.size());
}

Status EmfPlusWriter::writeHeader(bool dual, bool videoDisplay, float dpiX, float dpiY) {
  // The EMF+ header must follow EMR_HEADER directly.
  if (emf_.plusStarted() || emf_.recordCount() != 1 || emf_.pendingPlusBytes() != 0) {
    return reject(Gdiplus::WrongState);
  }
  // Written as a negated comparison so that NaN, for which dpiX > 0 is false, is refused too.
  if (!(dpiX > 0) || !(dpiY > 0) || !std::isfinite(dpiX) || !std::isfinite(dpiY)) {
    return reject(Gdiplus::InvalidParameter);
  }
  // This must come before end(), which turns away records until the stream is marked as started.
  emf_.markPlusStarted();
  ByteWriter& w = begin(kHeaderRecord, dual ? 0x0001 : 0);
  w.u32(kPlusVersion);
  w.u32(videoDisplay ? 1 : 0);
  w.u32(uint32_t(std::lround(dpiX)));
  w.u32(uint32_t(std::lround(dpiY)));
  return end();
}

// The object type fills the high byte of the flags and the slot the low byte: a pen (2) in slot 5
// gives 0x0205.
Status EmfPlusWriter::writeObject(PlusObjectType type, uint8_t id, const ByteWriter& body) {
  const uint16_t flags = uint16_t((uint16_t(type) << 8) | id);
  if (body.size() <= kObjectPiece) {
    ByteWriter& w = begin(kObjectRecord, flags);
    w.raw(body.data(), body.size());
    return end();
  }
  // Continued pieces: the continuation bit and the whole size on every
  // piece, the last one included (the form readers honour).
  if (body.size() > UINT32_MAX) return reject(Gdiplus::ValueOverflow);
  // A piece holds 32,752 bytes, a multiple of 4, so only the last one can need padding. A body of
  // 70,000 bytes goes out as 32,752, 32,752 and 4,496, each preceded by the total of 70,000.
  for (size_t at = 0; at < body.size(); at += kObjectPiece) {
    size_t n = std::min(kObjectPiece, body.size() - at);
    ByteWriter& w = begin(kObjectRecord, uint16_t(flags | 0x8000));
    w.u32(uint32_t(body.size()));
    w.raw(body.data() + at, n);
    Status s = end();
    if (s != Gdiplus::Ok) return s;
  }
  return Gdiplus::Ok;
}

// The table chooses the slot, or finds one that already holds this body, in which case no record
// is written.
Status EmfPlusWriter::defineObject(PlusObjectType type, const ByteWriter& body, uint8_t* id) {
  PlusObjectTable::Placement p = table_.place(type, body.data(), body.size());
  *id = p.id;
  if (p.defined) return reject(Gdiplus::Ok);
  Status s = writeObject(type, p.id, body);
  // Committed only after the record was accepted, so that the table does not list an object the
  // metafile lacks.
  if (s == Gdiplus::Ok) table_.commit(p.id, type, body.data(), body.size());
  return s;
}

// Besides matching slot and type, this passes Ok through reject(), so an earlier EmfWriter failure
// makes every slot unusable.
Status EmfPlusWriter::usable(uint8_t id, PlusObjectType type) const {
  if (!table_.occupied(id) || table_.typeAt(id) != type) return reject(Gdiplus::InvalidParameter);
  return reject(Gdiplus::Ok);
}

// Returns from the enclosing method on every path, so code after a use runs only if the use was
// skipped by a condition. The body is built in scratch_ because record_ is rewritten for each
// object record.
#define QV_DEFINE_OBJECT(TYPE, CALL)                         \
  do {                                                       \
    *id = 0;                                                 \
    scratch_.clear();                                        \
    if (!(CALL)) return reject(Gdiplus::InvalidParameter);   \
    return defineObject(PlusObjectType::TYPE, scratch_, id); \
  } while (0)

// The image must have passed validImage() first, since its rows are read directly from the pixel
// pointer.
EmfPlusWriter::SourceKey EmfPlusWriter::sourceKey(PlusObjectType type, const ImageView& image, const void* extra,
                                                  size_t extraSize) {
  // Two 64-bit hashes of the visible pixels, the size and the extra fields.
  SourceKey k;
  k.valid = true;
  k.type = type;
  uint64_t h1 = 0xcbf29ce484222325ull, h2 = 0x84222325cbf29ce4ull;
  auto mix = [&](const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h1 = (h1 ^ p[i]) * 0x100000001b3ull;
      h2 = (h2 ^ p[i]) * 0x9E3779B97F4A7C15ull;
      h2 ^= h2 >> 29;
    }
  };
  const int32_t dims[3] = {image.width, image.height, image.premultiplied ? 1 : 0};
  mix(reinterpret_cast<const uint8_t*>(dims), sizeof dims);
  mix(static_cast<const uint8_t*>(extra), extraSize);
  // Only width * 4 bytes of each row are hashed, so padding between rows does not affect the key.
  // The signed offset lets a negative stride work.
  for (int32_t y = 0; y < image.height; ++y) mix(image.pixels + ptrdiff_t(y) * image.stride, size_t(image.width) * 4);
  k.h1 = h1;
  k.h2 = h2;
  return k;
}

bool EmfPlusWriter::findSource(const SourceKey& key, uint8_t* id) {
  for (size_t i = 0; i < sources_.size(); ++i) {
    const SourceKey& s = sources_[i];
    // The stamp is compared separately because operator== leaves it out. A differing stamp means
    // the slot was redefined since the key was stored, so the key no longer describes it.
    if (s.valid && s == key && table_.occupied(uint8_t(i)) && table_.typeAt(uint8_t(i)) == key.type &&
        table_.stamp(uint8_t(i)) == s.stamp) {
      table_.touch(uint8_t(i));
      *id = uint8_t(i);
      return true;
    }
  }
  return false;
}

// Call this only after defineObject() succeeded, so that the stamp read belongs to the object just
// placed. The key is taken by value in order to receive it.
void EmfPlusWriter::rememberSource(SourceKey key, uint8_t id) {
  key.stamp = table_.stamp(id);
  sources_[id] = key;
}

Status EmfPlusWriter::brush(const BrushDesc& b, uint8_t* id) {
  // Brushes without a valid texture take the ordinary path and return inside the macro, so the
  // hashing below sees only valid pixels.
  if (b.kind != BrushKind::Texture || !validImage(b.texture)) {
    QV_DEFINE_OBJECT(Brush, serializeBrush(scratch_, b, images_));
  }
  // Hashed as raw bytes: 4 + 24 + 4 = 32 with no padding between fields, so equal settings give
  // equal hashes. A new field must keep it free of padding.
  struct {
    int32_t wrap;
    float m[6];
    int32_t encoding;
  } extra = {b.wrapMode, {}, int32_t(images_)};
  std::copy(std::begin(b.transform.m), std::end(b.transform.m), extra.m);
  SourceKey key = sourceKey(PlusObjectType::Brush, b.texture, &extra, sizeof extra);
  *id = 0;
  if (findSource(key, id)) return reject(Gdiplus::Ok);
  scratch_.clear();
  if (!serializeBrush(scratch_, b, images_)) return reject(Gdiplus::InvalidParameter);
  Status s = defineObject(PlusObjectType::Brush, scratch_, id);
  if (s == Gdiplus::Ok) rememberSource(key, *id);
  return s;
}
Status EmfPlusWriter::pen(const PenDesc& p, uint8_t* id) { QV_DEFINE_OBJECT(Pen, serializePen(scratch_, p, images_)); }
Status EmfPlusWriter::path(const PathView& p, uint8_t* id) { QV_DEFINE_OBJECT(Path, serializePath(scratch_, p)); }
Status EmfPlusWriter::region(const RegionNode* nodes, size_t count, uint8_t* id) {
  QV_DEFINE_OBJECT(Region, serializeRegion(scratch_, nodes, count));
}
Status EmfPlusWriter::image(const ImageView& image, uint8_t* id) {
  // An invalid image returns here with whatever serializeImage() decides, before sourceKey() could
  // read its pixels.
  if (!validImage(image)) QV_DEFINE_OBJECT(Image, serializeImage(scratch_, image, images_));
  const int32_t encoding = int32_t(images_);
  SourceKey key = sourceKey(PlusObjectType::Image, image, &encoding, sizeof encoding);
  *id = 0;
  if (findSource(key, id)) return reject(Gdiplus::Ok);
  scratch_.clear();
  if (!serializeImage(scratch_, image, images_)) return reject(Gdiplus::InvalidParameter);
  Status s = defineObject(PlusObjectType::Image, scratch_, id);
  if (s == Gdiplus::Ok) rememberSource(key, *id);
  return s;
}
Status EmfPlusWriter::font(const FontDesc& f, uint8_t* id) { QV_DEFINE_OBJECT(Font, serializeFont(scratch_, f)); }
Status EmfPlusWriter::stringFormat(const StringFormatDesc& f, uint8_t* id) {
  QV_DEFINE_OBJECT(StringFormat, serializeStringFormat(scratch_, f));
}
Status EmfPlusWriter::imageAttributes(const ImageAttributesDesc& a, uint8_t* id) {
  QV_DEFINE_OBJECT(ImageAttributes, serializeImageAttributes(scratch_, a));
}

#undef QV_DEFINE_OBJECT

}  // namespace qv::emf
