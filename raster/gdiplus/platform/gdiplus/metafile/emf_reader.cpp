/*
 * Walks an enhanced metafile in place, each layer bounded by the one around it. open checks the
 * header, fixes the extent and peeks at the first record for an EMF+ header; next then steps
 * through the GDI records. plusRecords turns a suitable comment into an iterator over the EMF+
 * records inside, and PlusObjectAssembler joins objects split across several of them. Records
 * point into the caller's bytes, which must outlive them, while joined objects live in the
 * assembler's buffer.
 */
#include "gdiplus/metafile/emf_reader.h"

#include "gdiplus/core/failure.h"
#include "gdiplus/metafile/emf_record_types.h"

namespace qv::emf {

namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr size_t kMinHeader = 88;
constexpr size_t kMaxDescription = 32768;

RectL readRect(Cursor& c) {
  RectL r;
  r.left = c.i32();
  r.top = c.i32();
  r.right = c.i32();
  r.bottom = c.i32();
  return r;
}

// Pixels per millimetre times 25.4: 1920 px over 508 mm gives 96.
double dpiOf(int32_t px, int32_t mm) {
  if (px <= 0 || mm <= 0) return 96;
  double d = px * 25.4 / mm;
  return d >= 1 && d <= 100000 ? d : 96;
}

// The EMF+ header, when the comment right after EMR_HEADER starts with one.
void readPlusHeader(const EmfRecord& r, EmfFileHeader* h) {
  PlusRecordIterator it;
  PlusRecord p;
  if (!plusRecords(r, &it) || !it.next(&p) || p.type != plus::kHeader) return;
  Cursor c = p.body();
  uint32_t version = c.u32();
  uint32_t flags = c.u32();
  uint32_t dpiX = c.u32(), dpiY = c.u32();
  // Only the upper 20 bits are compared, so the low 12 may vary: 0xDBC01002 passes.
  if (!c.ok() || (version >> 12) != 0xDBC01) return;
  h->plus = true;
  h->plusVersion = version;
  h->dual = (p.flags & 1) != 0;
  h->videoDisplay = (flags & 1) != 0;
  if (dpiX > 0 && dpiX <= 100000) h->plusDpiX = float(dpiX);
  if (dpiY > 0 && dpiY <= 100000) h->plusDpiY = float(dpiY);
}

}  // namespace

double EmfFileHeader::dpiX() const { return dpiOf(devicePx[0], deviceMm[0]); }
double EmfFileHeader::dpiY() const { return dpiOf(devicePx[1], deviceMm[1]); }

Status EmfReader::open(const uint8_t* bytes, size_t n) {
  *this = EmfReader();
  if (!bytes || n < kMinHeader) return qv::fail(Gdiplus::InvalidParameter);
  if (n > kMaxMetafileBytes) return qv::fail(Gdiplus::OutOfMemory);
  Cursor c(bytes, n);
  uint32_t type = c.u32(), size = c.u32();
  // The fields read below end exactly at byte 88, so the minimum size covers them all.
  if (type != rec::kHeader || size < kMinHeader || size % 4 != 0 || size > n)
    return qv::fail(Gdiplus::InvalidParameter);
  EmfFileHeader h;
  h.headerSize = size;
  h.bounds = readRect(c);
  h.frame = readRect(c);
  uint32_t signature = c.u32();
  c.u32();  // version: files in the wild carry several
  h.fileBytes = c.u32();
  h.records = c.u32();
  h.handles = c.u16();
  c.u16();
  uint32_t nDescription = c.u32(), offDescription = c.u32();
  c.u32();  // palette entries
  h.devicePx[0] = c.i32();
  h.devicePx[1] = c.i32();
  h.deviceMm[0] = c.i32();
  h.deviceMm[1] = c.i32();
  if (!c.ok() || signature != kSignature) return qv::fail(Gdiplus::InvalidParameter);
  // The description must lie inside the header record; a broken one is
  // dropped rather than refusing the picture.
  if (nDescription > 0 && nDescription <= kMaxDescription && offDescription >= kMinHeader && offDescription <= size &&
      size_t(nDescription) * 2 <= size - offDescription) {
    Cursor d = c.at(offDescription, size_t(nDescription) * 2);
    for (uint32_t i = 0; i < nDescription; ++i) h.description.push_back(char16_t(d.u16()));
  }
  p_ = bytes;
  // A declared size smaller than the buffer (trailing bytes) bounds the
  // records; a larger one (a truncated file) does not stretch it.
  extent_ = h.fileBytes >= size && h.fileBytes < n ? h.fileBytes : n;
  at_ = size;
  header_ = std::move(h);
  // The EMF+ header is the record after EMR_HEADER.
  EmfRecord first;
  // This look ahead may move the position, reach the end or fail. rewind undoes all three, so the
  // caller meets the same record, and any error in it, on its own first call. It depends on
  // header_ being set already.
  if (next(&first)) readPlusHeader(first, &header_);
  rewind();
  return Gdiplus::Ok;
}

bool EmfReader::next(EmfRecord* out) {
  // Running out of bytes without an end record also returns false with status Ok; sawEof tells the
  // two apart.
  if (eof_ || status_ != Gdiplus::Ok || at_ >= extent_) return false;
  if (extent_ - at_ < 8) {
    status_ = qv::fail(Gdiplus::InvalidParameter);
    return false;
  }
  Cursor c(p_ + at_, extent_ - at_);
  uint32_t type = c.u32(), size = c.u32();
  // The lower limit makes every step move forward and keeps size - 8 in body() from wrapping.
  if (size < 8 || size % 4 != 0 || size > extent_ - at_) {
    status_ = qv::fail(Gdiplus::InvalidParameter);
    return false;
  }
  out->type = type;
  out->size = size;
  out->bytes = p_ + at_;
  out->offset = at_;
  at_ += size;
  if (type == rec::kEof) eof_ = true;
  return true;
}

bool plusRecords(const EmfRecord& r, PlusRecordIterator* it) {
  // 16 bytes hold the type, the size, the data size and the identifier.
  if (r.type != rec::kComment || r.size < 16) return false;
  Cursor c = r.body();
  uint32_t dataSize = c.u32();
  uint32_t id = c.u32();
  // The declared size counts the identifier, so below 4 the subtraction that follows would wrap.
  if (!c.ok() || id != rec::kEmfPlusComment || dataSize < 4) return false;
  // The payload after the identifier, as declared, within the record.
  size_t payload = std::min<size_t>(dataSize - 4, c.left());
  *it = PlusRecordIterator(c.take(payload), payload);
  return true;
}

bool PlusRecordIterator::next(PlusRecord* out) {
  if (broken_ || c_.left() == 0) return false;
  if (c_.left() < 12) {
    broken_ = true;
    return false;
  }
  uint16_t type = c_.u16(), flags = c_.u16();
  uint32_t size = c_.u32(), dataSize = c_.u32();
  // size is tested against 12 first so that size - 12 cannot wrap. The data may be shorter than
  // the space: size 16 with dataSize 2 leaves 2 bytes of padding, which take steps over to reach
  // the next record.
  if (size < 12 || size - 12 > c_.left() || dataSize > size - 12) {
    broken_ = true;
    return false;
  }
  out->type = type;
  out->flags = flags;
  out->dataSize = dataSize;
  out->data = c_.take(size - 12);
  return true;
}

PlusObjectAssembler::Result PlusObjectAssembler::feed(const PlusRecord& r, const uint8_t** data, size_t* n) {
  bool continued = (r.flags & 0x8000) != 0;
  uint16_t key = r.flags & 0x7FFF;
  Cursor c = r.body();
  if (pending_ && key != key_) drop();
  if (!pending_) {
    if (!continued) {
      *data = r.data;
      *n = r.dataSize;
      return Result::Complete;
    }
    uint32_t total = c.u32();
    // The total comes from the file, so it is held to the limit before anything is buffered, and a
    // first piece longer than its own total is refused.
    if (!c.ok() || total > limit_ || total < c.left()) return Result::Refused;
    pending_ = true;
    key_ = key;
    total_ = total;
    buffer_.clear();
    buffer_.insert(buffer_.end(), r.data + 4, r.data + r.dataSize);
  } else {
    // Later pieces carry the total again when the continue bit is set (and
    // some writers keep it on the last piece too).
    size_t need = total_ - buffer_.size();
    size_t skip = 0;
    // Without the continue bit, a repeated total is recognised by length and value. With 100 in
    // total and 60 buffered, a 44-byte piece starting with 100 loses its first 4 bytes, while a
    // 40-byte piece is all data.
    if (continued || (r.dataSize == need + 4 && c.u32() == total_)) {
      Cursor t = r.body();
      if (t.u32() != total_) {
        drop();
        return Result::Refused;
      }
      skip = 4;
    }
    size_t piece = r.dataSize - skip;
    if (piece > need) {
      drop();
      return Result::Refused;
    }
    buffer_.insert(buffer_.end(), r.data + skip, r.data + r.dataSize);
  }
  if (buffer_.size() < total_) return Result::Pending;
  // Only the flag is cleared, because the caller is about to receive a pointer into the buffer.
  pending_ = false;
  *data = buffer_.data();
  *n = buffer_.size();
  return Result::Complete;
}

}  // namespace qv::emf
