// EMF header, EOF, comments, state and object records.
#include "gdiplus/metafile/emf_writer.h"

#include <algorithm>
#include <cmath>

#include "gdiplus/metafile/dib.h"
#include "gdiplus/metafile/emf_record_types.h"

namespace qv::emf {

namespace {

constexpr uint32_t kHeaderFixedSize = 108;  // with HeaderExtension1 and 2

// Euclid's algorithm. atDpi() passes positive values, so the result is at least 1 and can be
// divided by: gcd(254, 960) ends at 2.
int32_t gcd(int32_t a, int32_t b) {
  while (b) {
    int32_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// The smallest multiple of the pixel step at least `min` (and one step).
// Sizes are capped so that the micrometre fields stay inside 32 bits.
int32_t exactPixels(int32_t min, int32_t step) {
  // A negative minimum counts as 0, and the result is at least one step even then. The cap comes
  // before the rounding up, so a result may pass it by less than a step. With a step of 480, a
  // minimum of 1000 gives three steps, 1440.
  int64_t want = std::min<int64_t>(std::max<int32_t>(min, 0), 1 << 20);
  int64_t n = std::max<int64_t>(1, (want + step - 1) / step);
  return int32_t(n * step);
}

void rectL(ByteWriter& w, const RectL& r) {
  w.i32(r.left);
  w.i32(r.top);
  w.i32(r.right);
  w.i32(r.bottom);
}

void xform(ByteWriter& w, const Matrix6& m) {
  for (float v : m.m) w.f32(v);
}

}  // namespace

ReferenceDevice ReferenceDevice::atDpi(float dpiX, float dpiY, int32_t minWidth, int32_t minHeight) {
  ReferenceDevice d;
  // A dpi that is NaN or infinite becomes 96; the others are rounded and held to 1 through 10000,
  // so the divisions below never meet zero. At 96 dpi the step is 960 / 2 = 480 pixels, which is
  // exactly 127 mm.
  int32_t ix = std::max<int32_t>(1, int32_t(std::lround(std::isfinite(dpiX) ? dpiX : 96)));
  int32_t iy = std::max<int32_t>(1, int32_t(std::lround(std::isfinite(dpiY) ? dpiY : 96)));
  ix = std::min(ix, 10000);
  iy = std::min(iy, 10000);
  // px * 25.4 / dpi is whole when px is a multiple of 10 dpi / gcd(254, 10 dpi).
  int32_t stepX = 10 * ix / gcd(254, 10 * ix);
  int32_t stepY = 10 * iy / gcd(254, 10 * iy);
  d.widthPx = exactPixels(minWidth, stepX);
  d.heightPx = exactPixels(minHeight, stepY);
  // The division leaves no remainder because widthPx is a multiple of stepX: 1440 pixels at 96 dpi
  // give 1440 * 254 / 960 = 381 mm. The product is formed in 64 bits.
  d.widthMm = int32_t(int64_t(d.widthPx) * 254 / (10 * ix));
  d.heightMm = int32_t(int64_t(d.heightPx) * 254 / (10 * iy));
  d.widthUm = d.widthMm * 1000;
  d.heightUm = d.heightMm * 1000;
  d.dpiX = float(ix);
  d.dpiY = float(iy);
  return d;
}

RectL frameFromPixels(const RectF& px, float dpiX, float dpiY) {
  // One inch is 2540 units of 0.01 mm. Both dpi values must be nonzero.
  auto to = [](double v, double dpi) { return int32_t(std::lround(v * 2540.0 / dpi)); };
  RectL r;
  r.left = to(px.x, dpiX);
  r.top = to(px.y, dpiY);
  // The far edge is rounded first and then reduced by one, as the frame includes its last unit: 96
  // pixels from 0 at 96 dpi give 0 to 2539. A zero width gives right = left - 1.
  r.right = to(double(px.x) + px.width, dpiX) - 1;
  r.bottom = to(double(px.y) + px.height, dpiY) - 1;
  return r;
}

uint32_t GdiHandleTable::acquire() {
  // The search skips entry 0, so a returned index is never 0 and 0 can stand for "no object".
  auto it = std::find(used_.begin() + 1, used_.end(), false);
  uint32_t index = uint32_t(it - used_.begin());
  if (it == used_.end()) {
    used_.push_back(true);
  } else {
    *it = true;
  }
  // release() never lowers this, because the header's handle count has to cover the highest index
  // used at any time in the recording.
  highest_ = std::max(highest_, index);
  return index;
}

bool GdiHandleTable::release(uint32_t index) {
  if (index == 0 || !inUse(index)) return false;
  used_[index] = false;
  return true;
}

EmfWriter::EmfWriter(std::unique_ptr<ByteSink> sink, EmfHeaderInfo header)
    : sink_(std::move(sink)), header_(std::move(header)) {
  // A missing sink is recorded as a failure at once, so start() returns InvalidParameter without
  // writing.
  if (!sink_) status_ = Gdiplus::InvalidParameter;
}

EmfWriter::~EmfWriter() = default;

// Runs twice, in start() to reserve the space and in finish() with the final totals. Both runs
// must yield the same length, which holds because only the frame of header_ can be changed after
// construction. A description of 5 units takes 10 bytes, padded to 12, for a record of 120.
void EmfWriter::writeHeader(ByteWriter& w) const {
  const std::u16string& desc = header_.description;
  size_t descBytes = align4(desc.size() * 2);
  w.u32(rec::kHeader);
  w.u32(uint32_t(kHeaderFixedSize + descBytes));
  RectL b = bounds();
  rectL(w, b);
  rectL(w, header_.frame);
  w.u32(0x464D4520);  // " EMF"
  w.u32(0x00010000);
  w.u32(uint32_t(std::min<uint64_t>(sink_->size(), UINT32_MAX)));
  w.u32(records_);
  w.u16(uint16_t(std::min<uint32_t>(handles_.tableSize(), 0xFFFF)));
  w.u16(0);
  w.u32(uint32_t(desc.size()));
  // The description sits right after the fixed fields, so its offset equals their size; 0 means
  // there is none.
  w.u32(desc.empty() ? 0 : kHeaderFixedSize);
  w.u32(0);  // palette entries
  const ReferenceDevice& d = header_.device;
  w.i32(d.widthPx);
  w.i32(d.heightPx);
  w.i32(d.widthMm);
  w.i32(d.heightMm);
  w.u32(0);  // pixel format size, offset, OpenGL
  w.u32(0);
  w.u32(0);
  w.i32(d.widthUm);
  w.i32(d.heightUm);
  w.utf16(desc.data(), desc.size());
  w.pad4();
}

Status EmfWriter::start() {
  if (status_ != Gdiplus::Ok) return status_;
  if (started_) return fail(Gdiplus::WrongState);
  // Set before end(), which refuses to write while the recording isn't started.
  started_ = true;
  ByteWriter& w = begin(rec::kHeader);
  // Drops the type and size that begin() wrote, since writeHeader() writes both itself.
  w.clear();
  writeHeader(w);
  return end();
}

Status EmfWriter::finish() {
  if (finished_) return status_;
  if (!started_) fail(Gdiplus::WrongState);
  if (status_ != Gdiplus::Ok) {
    // A failed recording leaves nothing: a file sink discards its bytes.
    finished_ = true;
    sink_->abandon();
    return status_;
  }
  if (plusStarted_) {
    // EmfPlusEndOfFile: type 0x4002, flags 0, size 12, data size 0.
    static const uint8_t eof[12] = {0x02, 0x40, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0};
    // This only joins the batch. The begin() below flushes it, which puts the EMF+ end before the
    // EMF end.
    appendPlusRecord(eof, sizeof eof);
  }
  ByteWriter& w = begin(rec::kEof);
  w.u32(0);   // palette entries
  w.u32(16);  // palette offset
  // Repeats the size of this record: 8 bytes of type and size plus three 4-byte fields.
  w.u32(20);  // SizeLast
  end();
  if (status_ != Gdiplus::Ok) return status_;
  // Must follow end(), which rejects records once the recording is finished.
  finished_ = true;
  if (status_ != Gdiplus::Ok) {
    sink_->abandon();
    return status_;
  }
  // Sizes, record and handle counts and bounds are final only now. The header is rewritten in
  // place, before commit().
  ByteWriter h;
  writeHeader(h);
  Status s = sink_->patch(0, h.data(), h.size());
  if (s == Gdiplus::Ok) s = sink_->commit();
  if (s != Gdiplus::Ok) sink_->abandon();
  return s == Gdiplus::Ok ? s : fail(s);
}

void EmfWriter::includeBounds(const RectL& drawn) {
  RectL r = drawn;
  // The limit clips only rectangles that arrive after limitBounds(); bounds gathered earlier are
  // not cut back.
  if (haveLimit_) {
    r.left = std::max(r.left, limit_.left);
    r.top = std::max(r.top, limit_.top);
    r.right = std::min(r.right, limit_.right);
    r.bottom = std::min(r.bottom, limit_.bottom);
  }
  // Edges are inclusive, so right == left is still one pixel wide and counts. Only a rectangle
  // with nothing left is dropped.
  if (r.right < r.left || r.bottom < r.top) return;
  if (!haveBounds_) {
    bounds_ = r;
    haveBounds_ = true;
    return;
  }
  bounds_.left = std::min(bounds_.left, r.left);
  bounds_.top = std::min(bounds_.top, r.top);
  bounds_.right = std::max(bounds_.right, r.right);
  bounds_.bottom = std::max(bounds_.bottom, r.bottom);
}

RectL EmfWriter::bounds() const {
  // Nothing drawn: an empty rectangle, right below left.
  return haveBounds_ ? bounds_ : RectL{0, 0, -1, -1};
}

ByteWriter& EmfWriter::begin(uint32_t type) {
  // The flush has to come before the clear, because flushPlus() builds its comment in this same
  // record_. Comments are exempt since flushPlus() itself calls begin() with its batch still full
  // and would recurse without end. The header is exempt so that it stays first in the stream.
  if (type != rec::kComment && type != rec::kHeader) flushPlus();
  record_.clear();
  record_.u32(type);
  record_.u32(0);
  return record_;
}

Status EmfWriter::end() {
  // Padding comes before the size is patched in at offset 4, as the size field includes it.
  // records_ grows only after the sink has taken the bytes.
  record_.pad4();
  if (status_ != Gdiplus::Ok) return status_;
  if (!started_ || finished_) return fail(Gdiplus::WrongState);
  if (record_.size() > UINT32_MAX) return fail(Gdiplus::ValueOverflow);
  record_.patchU32(4, uint32_t(record_.size()));
  Status s = sink_->append(record_.data(), record_.size());
  if (s != Gdiplus::Ok) return fail(s);
  ++records_;
  return Gdiplus::Ok;
}

Status EmfWriter::appendPlusRecord(const uint8_t* data, size_t n) {
  if (status_ != Gdiplus::Ok) return status_;
  // 12 bytes is the size of an EMF+ record header, and EMF+ records are multiples of 4 long.
  if (n < 12 || n % 4 != 0) return reject(Gdiplus::InvalidParameter);
  // With 16000 bytes waiting, a record of 500 would pass 16384, so the batch goes out first. A
  // record is never split: one of 20000 bytes travels alone in a larger comment.
  if (!plusBatch_.bytes().empty() && plusBatch_.size() + n > kCommentBatch) flushPlus();
  plusBatch_.raw(data, n);
  if (plusBatch_.size() >= kCommentBatch) return flushPlus();
  return status_;
}

Status EmfWriter::flushPlus() {
  if (plusBatch_.size() == 0 || status_ != Gdiplus::Ok) return status_;
  ByteWriter& w = begin(rec::kComment);
  // The data size counts the 4-byte identifier: a batch of 100 bytes gives 104 here and a record
  // of 116.
  w.u32(uint32_t(4 + plusBatch_.size()));
  w.u32(rec::kEmfPlusComment);
  w.raw(plusBatch_.data(), plusBatch_.size());
  plusBatch_.clear();
  return end();
}

// This and the setters below share one shape: begin() flushes waiting EMF+ records, the fields
// follow, and end() pads, sizes and appends. Values are written as given unless a method checks
// them.
Status EmfWriter::saveDC() {
  begin(rec::kSaveDC);
  return end();
}

Status EmfWriter::restoreDC(int32_t relative) {
  begin(rec::kRestoreDC).i32(relative);
  return end();
}

Status EmfWriter::setWorldTransform(const Matrix6& m) {
  xform(begin(rec::kSetWorldTransform), m);
  return end();
}

Status EmfWriter::modifyWorldTransform(const Matrix6& m, uint32_t mode) {
  // Checked before begin(), so a rejected call doesn't even flush the EMF+ batch.
  if (mode < 1 || mode > 4) return reject(Gdiplus::InvalidParameter);
  ByteWriter& w = begin(rec::kModifyWorldTransform);
  xform(w, m);
  w.u32(mode);
  return end();
}

Status EmfWriter::setMapMode(uint32_t mode) {
  begin(rec::kSetMapMode).u32(mode);
  return end();
}

Status EmfWriter::setBkMode(uint32_t mode) {
  begin(rec::kSetBkMode).u32(mode);
  return end();
}

Status EmfWriter::setPolyFillMode(uint32_t mode) {
  begin(rec::kSetPolyFillMode).u32(mode);
  return end();
}

Status EmfWriter::setTextAlign(uint32_t align) {
  begin(rec::kSetTextAlign).u32(align);
  return end();
}

Status EmfWriter::setTextColor(uint32_t colorRef) {
  begin(rec::kSetTextColor).u32(colorRef);
  return end();
}

Status EmfWriter::createObject(uint32_t* ih) {
  *ih = 0;
  if (status_ != Gdiplus::Ok) return status_;
  // The index is taken before the create record is written. If the sink then fails it stays taken,
  // but the failure sticks and no later record is written.
  uint32_t index = handles_.acquire();
  // The header's handle count is 16-bit.
  if (index >= 0xFFFF) {
    handles_.release(index);
    return fail(Gdiplus::ValueOverflow);
  }
  *ih = index;
  return Gdiplus::Ok;
}

Status EmfWriter::createPen(const LogPen& pen, uint32_t* ih) {
  if (createObject(ih) != Gdiplus::Ok) return status_;
  ByteWriter& w = begin(rec::kCreatePen);
  w.u32(*ih);
  w.u32(pen.style);
  w.i32(pen.width);
  // The pen width is a point in the record; its y part isn't used.
  w.i32(0);
  w.u32(pen.color);
  return end();
}

Status EmfWriter::extCreatePen(const LogPenEx& pen, uint32_t* ih) {
  // Rejected before createObject(), so no index is used up and *ih is left as it was.
  if (pen.styleEntries.size() > 1024) return reject(Gdiplus::InvalidParameter);
  if (createObject(ih) != Gdiplus::Ok) return status_;
  ByteWriter& w = begin(rec::kExtCreatePen);
  w.u32(*ih);
  w.u32(0);  // no DIB: offBmi, cbBmi, offBits, cbBits
  w.u32(0);
  w.u32(0);
  w.u32(0);
  w.u32(pen.style);
  w.u32(pen.width);
  w.u32(pen.brushStyle);
  w.u32(pen.color);
  w.u32(pen.hatch);
  w.u32(uint32_t(pen.styleEntries.size()));
  for (uint32_t e : pen.styleEntries) w.u32(e);
  return end();
}

Status EmfWriter::createBrushIndirect(const LogBrush& brush, uint32_t* ih) {
  if (createObject(ih) != Gdiplus::Ok) return status_;
  ByteWriter& w = begin(rec::kCreateBrushIndirect);
  w.u32(*ih);
  w.u32(brush.style);
  w.u32(brush.color);
  w.u32(brush.hatch);
  return end();
}

Status EmfWriter::createDibPatternBrush(const ImageView& image, uint32_t* ih) {
  if (!validImage(image)) return reject(Gdiplus::InvalidParameter);
  if (createObject(ih) != Gdiplus::Ok) return status_;
  // Type, size, index, usage and the four offset and size fields, 4 bytes each. Offsets count from
  // the start of the record, so the bitmap header lies at 32 and the bits directly behind it.
  constexpr uint32_t kFixed = 32;
  ByteWriter& w = begin(rec::kCreateDibPatternBrushPt);
  w.u32(*ih);
  w.u32(0);  // DIB_RGB_COLORS
  w.u32(kFixed);
  w.u32(uint32_t(kBitmapInfoSize));
  w.u32(uint32_t(kFixed + kBitmapInfoSize));
  w.u32(uint32_t(dibBitsSize(image)));
  writeBitmapInfo(w, image);
  writeDibBits(w, image, DibAlpha::Straight);
  return end();
}

Status EmfWriter::extCreateFontIndirectW(const LogFontW& f, uint32_t* ih) {
  if (createObject(ih) != Gdiplus::Ok) return status_;
  ByteWriter& w = begin(rec::kExtCreateFontIndirectW);
  w.u32(*ih);
  w.i32(f.height);
  w.i32(f.width);
  w.i32(f.escapement);
  w.i32(f.orientation);
  w.i32(f.weight);
  w.u8(f.italic);
  w.u8(f.underline);
  w.u8(f.strikeOut);
  w.u8(f.charSet);
  w.u8(f.outPrecision);
  w.u8(f.clipPrecision);
  w.u8(f.quality);
  w.u8(f.pitchAndFamily);
  // 32 units, NUL-terminated and zero-filled.
  size_t n = std::min<size_t>(f.faceName.size(), 31);
  // A name of 5 units is followed by 27 zero units; one of 40 is cut to 31 and still gets its
  // terminator.
  w.utf16(f.faceName.data(), n);
  w.zeros((32 - n) * 2);
  return end();
}

Status EmfWriter::selectObject(uint32_t ih) {
  // Stock objects carry the top bit and a number up to 0x13, so 0x80000005 passes without a table
  // entry. Other values must be indexes in use.
  bool stock = (ih & 0x80000000u) != 0 && (ih & 0x7FFFFFFFu) <= 0x13;
  if (!stock && !handles_.inUse(ih)) return reject(Gdiplus::InvalidParameter);
  begin(rec::kSelectObject).u32(ih);
  return end();
}

Status EmfWriter::deleteObject(uint32_t ih) {
  if (!handles_.inUse(ih)) return reject(Gdiplus::InvalidParameter);
  begin(rec::kDeleteObject).u32(ih);
  Status s = end();
  // Released only after the record is out; the next create call may then get this index again.
  handles_.release(ih);
  return s;
}

}  // namespace qv::emf
