// Flat API: recording metafiles, the Graphics that draws into one, and the
// finished picture (its header, its bytes as an HENHMETAFILE).
#include <cmath>
#include <cstring>
#include <string>

#include "common/utf8_name.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/device/devices.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplus/metafile/metafile_object.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Longest description taken, in UTF-16 units.
constexpr size_t kMaxDescription = 32768;

// A description ends at its first pair of NULs (application name, NUL,
// picture name, NUL, NUL); both NULs are kept.
GpStatus readDescription(const WCHAR* d, std::u16string* out) {
  // A null description is allowed and leaves the output empty.
  out->clear();
  if (!d) return Ok;
  for (size_t i = 0; i < kMaxDescription; ++i) {
    out->push_back(char16_t(d[i]));
    // The i > 0 test keeps the look back inside the string. "A", NUL, "B", NUL, NUL is taken as 5
    // units, both final NULs included; with no such pair within 32,768 units the call fails.
    if (d[i] == 0 && i > 0 && d[i - 1] == 0) return Ok;
  }
  return qv::fail(InvalidParameter);
}

// UTF-16 to the UTF-8 the file system takes; unpaired surrogates and
// over-long names are refused.
GpStatus utf8Path(const WCHAR* name, std::string* out) {
  if (!utf8FromUtf16Name(name, out)) return qv::fail(InvalidParameter);
  // An empty name has its own error, Win32Error, while one that cannot be converted gives
  // InvalidParameter.
  if (out->empty()) return qv::fail(Gdiplus::Win32Error);
  return Ok;
}

// Takes an int so that any number a caller put into the enum can be range-checked; it relies on
// the accepted enum values being consecutive.
bool isEmfType(int t) { return t >= Gdiplus::EmfTypeEmfOnly && t <= Gdiplus::EmfTypeEmfPlusDual; }
bool isFrameUnit(int u) { return u >= Gdiplus::MetafileFrameUnitPixel && u <= Gdiplus::MetafileFrameUnitGdi; }

// Shared by the four flat recording functions. toFile is separate from fileName so that a null
// name is an error for the file variants rather than a request to record in memory.
GpStatus record(const WCHAR* fileName, bool toFile, HDC referenceHdc, Gdiplus::EmfType type,
                const Gdiplus::RectF* frame, Gdiplus::MetafileFrameUnit unit, const WCHAR* description,
                GpMetafile** metafile) {
  return guarded([&]() -> GpStatus {
    if (!metafile) return qv::fail(InvalidParameter);
    *metafile = nullptr;
    RecordingRequest rq;
    // Besides validating the DC, this fills in the resolution that the recording and its Graphics
    // use later.
    if (!referenceHdc || !win32::dcResolution(referenceHdc, &rq.dpiX, &rq.dpiY)) return qv::fail(InvalidParameter);
    if (!isEmfType(type) || !isFrameUnit(unit)) return qv::fail(InvalidParameter);
    if (frame) {
      // The far edges too, as the singles they are kept in.
      float right = frame->X + frame->Width, bottom = frame->Y + frame->Height;
      // The edges can overflow although each field is finite: X and Width of 3e38 add up to
      // infinity as a float. Zero width or height passes, negative ones do not.
      if (!allFinite(frame->X, frame->Y, frame->Width, frame->Height, right, bottom) || frame->Width < 0 ||
          frame->Height < 0) {
        return qv::fail(InvalidParameter);
      }
      // A frame without area is measured from the drawing, as a null one.
      rq.hasFrame = frame->Width > 0 && frame->Height > 0;
      rq.frame = *frame;
    }
    rq.type = type;
    rq.frameUnit = unit;
    GpStatus s = readDescription(description, &rq.description);
    if (s != Ok) return s;
    if (toFile) {
      if (!fileName) return qv::fail(InvalidParameter);
      s = utf8Path(fileName, &rq.path);
      if (s != Ok) return s;
    }
    // The reference device's size: the pixels behind the DC, or a display's.
    PixelView view;
    // A DC without pixels behind it, or with an empty view, falls back to 1024 x 768, so both
    // dimensions are positive from here on.
    if (win32::dcPixels(referenceHdc, &view) && view.width > 0 && view.height > 0) {
      rq.widthPx = view.width;
      rq.heightPx = view.height;
    } else {
      rq.widthPx = 1024;
      rq.heightPx = 768;
    }
    std::unique_ptr<Recording> r;
    s = Recording::open(rq, &r);
    if (s != Ok) return s;
    // Ownership becomes shared because the device made in recordingGraphics() holds the same
    // recording as the metafile object.
    return publish(std::make_unique<MetafileObject>(std::shared_ptr<Recording>(std::move(r))), metafile);
  });
}

// Returns false for null, which the integer entry points turn into a null frame, so that a missing
// frame is not mistaken for an empty one.
bool toRectF(const Gdiplus::Rect* r, Gdiplus::RectF* out) {
  if (!r) return false;
  *out = Gdiplus::RectF(float(r->X), float(r->Y), float(r->Width), float(r->Height));
  return true;
}

// The recording behind a metafile handle once it can be read: a metafile
// that never had a Graphics is finished now.
GpStatus finishedRecording(GpMetafile* metafile, Recording** out) {
  // An Open recording is finished on the spot. One that a Graphics is still drawing into is
  // neither Open nor Finished and gives WrongState. The pointer handed out is not owning: it is
  // valid only while the metafile object keeps its recording.
  MetafileObject* m = lookup<MetafileObject>(metafile);
  if (!m) return qv::fail(InvalidParameter);
  if (!m->recording) return qv::fail(Gdiplus::WrongState);
  Recording& r = *m->recording;
  if (r.phase() == Recording::Phase::Open) {
    GpStatus s = r.finish();
    if (s != Ok) return qv::fail(s);
  }
  if (r.phase() != Recording::Phase::Finished) return qv::fail(Gdiplus::WrongState);
  // Finishing may have happened earlier, so a failure stored in the recording is reported here on
  // each later call as well.
  if (r.status() != Ok) return qv::fail(r.status());
  *out = &r;
  return Ok;
}

}  // namespace

namespace qv {

// Only an Open recording accepts a Graphics. While one is drawing the answer is ObjectBusy, and in
// any later phase WrongState, so a finished picture cannot be drawn into again.
Gdiplus::Status recordingGraphics(MetafileObject& m, GpGraphics** graphics) {
  // A picture that was read takes no drawing.
  if (!m.recording) return qv::fail(Gdiplus::WrongState);
  switch (m.recording->phase()) {
    case Recording::Phase::Open:
      break;
    case Recording::Phase::Recording:
      return qv::fail(Gdiplus::ObjectBusy);
    default:
      return qv::fail(Gdiplus::WrongState);
  }
  if (m.recording->status() != Ok) return qv::fail(m.recording->status());
  float dpiX = m.recording->dpiX(), dpiY = m.recording->dpiY();
  // The device shares ownership of the recording, so the recording stays alive while the Graphics
  // exists, even if the metafile object goes first.
  auto device = makeDevice(m.recording);
  return publish(std::make_unique<GraphicsObject>(std::move(device), dpiX, dpiY, nullptr), graphics);
}

}  // namespace qv

extern "C" {

GpStatus WINGDIPAPI GdipRecordMetafile(HDC referenceHdc, Gdiplus::EmfType type, GDIPCONST GpRectF* frameRect,
                                       Gdiplus::MetafileFrameUnit frameUnit, GDIPCONST WCHAR* description,
                                       GpMetafile** metafile) {
  return record(nullptr, false, referenceHdc, type, frameRect, frameUnit, description, metafile);
}

GpStatus WINGDIPAPI GdipRecordMetafileI(HDC referenceHdc, Gdiplus::EmfType type, GDIPCONST GpRect* frameRect,
                                        Gdiplus::MetafileFrameUnit frameUnit, GDIPCONST WCHAR* description,
                                        GpMetafile** metafile) {
  // The converted frame lives in this local, which lasts for the whole call; record() copies it
  // into the request.
  Gdiplus::RectF f;
  return record(nullptr, false, referenceHdc, type, toRectF(frameRect, &f) ? &f : nullptr, frameUnit, description,
                metafile);
}

GpStatus WINGDIPAPI GdipRecordMetafileFileName(GDIPCONST WCHAR* fileName, HDC referenceHdc, Gdiplus::EmfType type,
                                               GDIPCONST GpRectF* frameRect, Gdiplus::MetafileFrameUnit frameUnit,
                                               GDIPCONST WCHAR* description, GpMetafile** metafile) {
  return record(fileName, true, referenceHdc, type, frameRect, frameUnit, description, metafile);
}

GpStatus WINGDIPAPI GdipRecordMetafileFileNameI(GDIPCONST WCHAR* fileName, HDC referenceHdc, Gdiplus::EmfType type,
                                                GDIPCONST GpRect* frameRect, Gdiplus::MetafileFrameUnit frameUnit,
                                                GDIPCONST WCHAR* description, GpMetafile** metafile) {
  Gdiplus::RectF f;
  return record(fileName, true, referenceHdc, type, toRectF(frameRect, &f) ? &f : nullptr, frameUnit, description,
                metafile);
}

// Asking for the header has a side effect: a recording that has had no Graphics yet is finished by
// finishedRecording(), after which recordingGraphics() refuses it.
GpStatus WINGDIPAPI GdipGetMetafileHeaderFromMetafile(GpMetafile* metafile, Gdiplus::MetafileHeader* header) {
  return guarded([&]() -> GpStatus {
    if (!header) return qv::fail(InvalidParameter);
    MetafileObject* read = lookup<MetafileObject>(metafile);
    // A picture that was read has no recording and is described from its own data; everything
    // below concerns recordings.
    if (read && !read->recording && read->picture) {
      play::describe(*read->picture, header);
      return Ok;
    }
    Recording* r = nullptr;
    GpStatus s = finishedRecording(metafile, &r);
    if (s != Ok) return s;
    const emf::EmfHeaderInfo& h = r->header();
    const emf::ReferenceDevice& d = h.device;
    // Cleared first, so that every field not assigned below reads as zero.
    std::memset(header, 0, sizeof *header);
    bool plus = r->writesPlus();
    header->Type = Gdiplus::MetafileType(int(r->type()));
    // The size is 64-bit in the recording and is capped, not wrapped, at the field's maximum.
    header->Size = UINT(std::min<uint64_t>(r->size(), UINT32_MAX));
    header->Version = plus ? 0xDBC01002u : 0x00010000u;
    header->EmfPlusFlags = plus ? 1 : 0;
    // Derived from the device's size in pixels and millimetres: 1920 pixels across 508 mm give
    // 1920 * 25.4 / 508 = 96. It can therefore differ from the logical resolution below, which
    // comes from the recording.
    header->DpiX = float(d.widthPx * 25.4 / d.widthMm);
    header->DpiY = float(d.heightPx * 25.4 / d.heightMm);
    // The frame in device pixels.
    auto px = [](int32_t v, double dpi) { return INT(std::lround(v * dpi / 2540.0)); };
    // Frame values are hundredths of a millimetre, 2540 to the inch, so 2540 at 96 dpi becomes
    // pixel 96.
    header->X = px(h.frame.left, header->DpiX);
    header->Y = px(h.frame.top, header->DpiY);
    // The right edge is inclusive, hence the + 1: a frame from 0 to 2539 at 96 dpi is 96 pixels
    // wide. Rounding the edges and then subtracting keeps X + Width on the rounded right edge.
    header->Width = px(h.frame.right + 1, header->DpiX) - header->X;
    header->Height = px(h.frame.bottom + 1, header->DpiY) - header->Y;
    Gdiplus::ENHMETAHEADER3& e = header->EmfHeader;
    e.iType = 1;
    // The fixed header is 108 bytes and the description follows, rounded up to 4 bytes: 5 units
    // are 10 bytes, padded to 12, so the size is 120.
    e.nSize = DWORD(108 + ((h.description.size() * 2 + 3) & ~size_t(3)));
    emf::RectL b = r->bounds();
    e.rclBounds = {b.left, b.top, b.right, b.bottom};
    e.rclFrame = {h.frame.left, h.frame.top, h.frame.right, h.frame.bottom};
    e.dSignature = 0x464D4520;
    e.nVersion = 0x00010000;
    e.nBytes = header->Size;
    e.nRecords = r->records();
    // The field is 16 bits wide, so a larger handle count is held at 65,535 instead of wrapping.
    e.nHandles = WORD(std::min<uint32_t>(r->handles(), 0xFFFF));
    // Counted in UTF-16 units, not bytes, and without the padding that nSize includes.
    e.nDescription = DWORD(h.description.size());
    e.offDescription = h.description.empty() ? 0 : 108;
    e.szlDevice = {d.widthPx, d.heightPx};
    e.szlMillimeters = {d.widthMm, d.heightMm};
    // 28 is the size of the record writeHeader() builds: 12 header bytes and four 32-bit fields.
    header->EmfPlusHeaderSize = plus ? 28 : 0;
    header->LogicalDpiX = INT(std::lround(r->dpiX()));
    header->LogicalDpiY = INT(std::lround(r->dpiY()));
    return Ok;
  });
}

// On success the picture passes to the returned handle, so this works once per metafile. On
// failure *hEmf stays null.
GpStatus WINGDIPAPI GdipGetHemfFromMetafile(GpMetafile* metafile, HENHMETAFILE* hEmf) {
  return guarded([&]() -> GpStatus {
    if (!hEmf) return qv::fail(InvalidParameter);
    *hEmf = nullptr;
    MetafileObject* read = lookup<MetafileObject>(metafile);
    if (read && !read->recording && read->picture) {
      HENHMETAFILE h = win32::createEnhMetafile(read->picture->bytes);
      if (!h) return qv::fail(Gdiplus::OutOfMemory);
      // Released only once the handle exists, so a failed creation leaves the picture in place. A
      // later call finds neither picture nor recording and gets WrongState.
      read->picture.reset();
      *hEmf = h;
      return Ok;
    }
    Recording* r = nullptr;
    GpStatus s = finishedRecording(metafile, &r);
    if (s != Ok) return s;
    std::vector<uint8_t> bytes;
    s = r->bytes(&bytes);
    if (s != Ok) return s;
    HENHMETAFILE h = win32::createEnhMetafile(std::move(bytes));
    if (!h) return qv::fail(Gdiplus::OutOfMemory);
    // Comes last, after both the bytes and the handle were obtained, so an earlier failure returns
    // without marking the recording as handed over.
    r->handOver();
    *hEmf = h;
    return Ok;
  });
}

}  // extern "C"
