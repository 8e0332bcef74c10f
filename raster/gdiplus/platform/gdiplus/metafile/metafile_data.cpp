/*
 * Turns the bytes of a metafile into the shared, read-only data that playing and header queries
 * use. Loading parses the header, settles the type and resolution, and works out the frame in
 * pixels, then takes ownership of the bytes. After that only the cache of decoded images changes,
 * under its own lock. Counting records opens a new reader over the stored bytes, while the header
 * description is filled from the values kept at load.
 */
#include "gdiplus/metafile/metafile_data.h"

#include <cmath>
#include <cstring>

#include "gdiplus/core/failure.h"

namespace qv::play {

namespace {

// There are 2540 hundredths of a millimetre in an inch, so 2540 at 96 dpi gives 96. The clamp to a
// billion either way also lets two results be subtracted without overflowing 32 bits.
int32_t toPixels(int64_t hundredthsMm, double dpi) {
  double v = std::round(double(hundredthsMm) * dpi / 2540.0);
  return int32_t(std::fmax(-1e9, std::fmin(1e9, v)));
}

}  // namespace

// *out is set only on success.
Gdiplus::Status loadMetafile(std::vector<uint8_t> bytes, std::shared_ptr<const MetafileData>* out) {
  emf::EmfReader r;
  Gdiplus::Status s = r.open(bytes.data(), bytes.size());
  if (s != Gdiplus::Ok) return s;
  auto d = std::make_shared<MetafileData>();
  d->header = r.header();
  const emf::EmfFileHeader& h = d->header;
  d->type = !h.plus  ? Gdiplus::MetafileTypeEmf
            : h.dual ? Gdiplus::MetafileTypeEmfPlusDual
                     : Gdiplus::MetafileTypeEmfPlusOnly;
  d->dpiX = h.dpiX();
  d->dpiY = h.dpiY();
  // The frame's pixels: its inclusive far edge is one unit short of the
  // next pixel's edge. A frame without area takes the bounds instead.
  const emf::RectL& f = h.frame;
  // A frame from 0 to 2539 at 96 dpi ends at toPixels(2540) = 96, so it is 96 pixels wide.
  if (f.right >= f.left && f.bottom >= f.top) {
    int32_t x = toPixels(f.left, d->dpiX), y = toPixels(f.top, d->dpiY);
    d->frame =
        Gdiplus::Rect(x, y, toPixels(int64_t(f.right) + 1, d->dpiX) - x, toPixels(int64_t(f.bottom) + 1, d->dpiY) - y);
  }
  // Also taken when a tiny frame rounds to no pixels. If the bounds are empty or too large as
  // well, a 1 by 1 frame keeps the size above zero for later divisions.
  if (d->frame.Width <= 0 || d->frame.Height <= 0) {
    const emf::RectL& b = h.bounds;
    if (b.right >= b.left && b.bottom >= b.top && int64_t(b.right) - b.left < 1000000000 &&
        int64_t(b.bottom) - b.top < 1000000000)
      d->frame = Gdiplus::Rect(b.left, b.top, b.right - b.left + 1, b.bottom - b.top + 1);
    else
      d->frame = Gdiplus::Rect(0, 0, 1, 1);
  }
  // The records are read from the bytes the header declares.
  if (r.extent() < bytes.size()) bytes.resize(r.extent());
  d->bytes = std::move(bytes);
  *out = std::move(d);
  return Gdiplus::Ok;
}

// Keyed by the image's address within the stored bytes. The shared pointer keeps the image alive
// for the caller after the lock is released.
std::shared_ptr<const emf::DecodedImage> MetafileData::cachedImage(const uint8_t* at) const {
  std::lock_guard<std::mutex> hold(imagesLock_);
  auto it = images_.find(at);
  return it == images_.end() ? nullptr : it->second;
}

void MetafileData::keepImage(const uint8_t* at, std::shared_ptr<const emf::DecodedImage> image) const {
  std::lock_guard<std::mutex> hold(imagesLock_);
  // Bounded by the file: one entry per image object in it.
  if (holds(at)) images_[at] = std::move(image);
}

// Adds to whatever counts already holds. A broken EMF+ run does not stop the count, but the result
// is then false, as it is when the end record is not reached.
bool countRecords(const MetafileData& data, std::map<uint32_t, uint32_t>* counts) {
  emf::EmfReader r;
  if (r.open(data.bytes.data(), data.bytes.size()) != Gdiplus::Ok) return false;
  ++(*counts)[1];
  emf::EmfRecord rec;
  bool whole = true;
  while (r.next(&rec)) {
    // A record that carries EMF+ records is counted itself, and so is each one inside it.
    ++(*counts)[rec.type];
    emf::PlusRecordIterator it;
    if (!emf::plusRecords(rec, &it)) continue;
    emf::PlusRecord p;
    while (it.next(&p)) ++(*counts)[p.type];
    if (it.broken()) whole = false;
  }
  return whole && r.status() == Gdiplus::Ok && r.sawEof();
}

void describe(const MetafileData& d, Gdiplus::MetafileHeader* out) {
  // Cleared first so that fields not set below read as zero.
  std::memset(out, 0, sizeof *out);
  const emf::EmfFileHeader& h = d.header;
  out->Type = d.type;
  out->Size = UINT(d.bytes.size());
  out->Version = h.plus ? h.plusVersion : 0x00010000u;
  out->EmfPlusFlags = h.plus && h.videoDisplay ? 1 : 0;
  out->DpiX = float(d.dpiX);
  out->DpiY = float(d.dpiY);
  out->X = d.frame.X;
  out->Y = d.frame.Y;
  out->Width = d.frame.Width;
  out->Height = d.frame.Height;
  Gdiplus::ENHMETAHEADER3& e = out->EmfHeader;
  e.iType = 1;
  e.nSize = h.headerSize;
  e.rclBounds = {h.bounds.left, h.bounds.top, h.bounds.right, h.bounds.bottom};
  e.rclFrame = {h.frame.left, h.frame.top, h.frame.right, h.frame.bottom};
  e.dSignature = 0x464D4520;
  e.nVersion = 0x00010000;
  e.nBytes = h.fileBytes;
  e.nRecords = h.records;
  e.nHandles = h.handles;
  e.nDescription = DWORD(h.description.size());
  e.offDescription = h.description.empty() ? 0 : 108;
  e.szlDevice = {h.devicePx[0], h.devicePx[1]};
  e.szlMillimeters = {h.deviceMm[0], h.deviceMm[1]};
  out->EmfPlusHeaderSize = h.plus ? 28 : 0;
  // EMF+ files state their own logical resolution; plain EMF falls back to the device's.
  out->LogicalDpiX = INT(std::lround(h.plus ? h.plusDpiX : d.dpiX));
  out->LogicalDpiY = INT(std::lround(h.plus ? h.plusDpiY : d.dpiY));
}

}  // namespace qv::play
