// Flat API: metafiles read from files and HENHMETAFILEs, their headers,
// and enumeration of their records onto a Graphics.
#include <cstdio>
#include <string>

#include "common/utf8_name.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/device/graphics_access.h"
#include "gdiplus/device/graphics_object.h"
#include "gdiplus/metafile/metafile_object.h"
#include "gdiplus/metafile/metafile_play.h"
#include "gdiplus/metafile/player.h"
#include "win32/win32_internal.h"

using namespace qv;
using namespace qv::gdip;
using Gdiplus::InvalidParameter;
using Gdiplus::Ok;

namespace {

// Held as a long so it compares directly with what ftell returns.
constexpr long kMaxFileBytes = long(emf::kMaxMetafileBytes);

// UTF-16 file name to the UTF-8 the file system takes.
bool utf8Name(const WCHAR* w, std::string* out) { return qv::utf8FromUtf16Name(w, out) && !out->empty(); }

// Each failure has its own status: a null or unconvertible name gives InvalidParameter, a failed
// open FileNotFound, an oversized file OutOfMemory, and a failed seek or short read Win32Error. An
// empty file is not an error here; it yields an empty vector and is left for loadMetafile to
// judge.
GpStatus readFile(const WCHAR* name, std::vector<uint8_t>* out) {
  std::string path;
  if (!name) return qv::fail(InvalidParameter);
  if (!utf8Name(name, &path)) return qv::fail(InvalidParameter);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return qv::fail(Gdiplus::FileNotFound);
  // The size comes from seeking to the end, so the position must return to the start before
  // reading. Each step runs only if the one before it worked, and a failed ftell leaves -1, which
  // the next test catches.
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  // Tested before the resize, so an oversized file never causes a large allocation.
  if (ok && size > kMaxFileBytes) {
    std::fclose(f);
    return qv::fail(Gdiplus::OutOfMemory);
  }
  if (ok) out->resize(size_t(size));
  ok = ok && std::fread(out->data(), 1, out->size(), f) == out->size();
  std::fclose(f);
  return ok ? Ok : qv::fail(Gdiplus::Win32Error);
}

// The bytes are parsed before any object exists, so a picture that does not load publishes nothing
// and its status goes back unchanged.
GpStatus publishPicture(std::vector<uint8_t> bytes, GpMetafile** metafile) {
  std::shared_ptr<const play::MetafileData> d;
  GpStatus s = play::loadMetafile(std::move(bytes), &d);
  if (s != Ok) return s;
  return publish(std::make_unique<MetafileObject>(std::move(d)), metafile);
}

// Enumerates onto the parallelogram of dest (top-left, top-right,
// bottom-left), or at the frame's size from dest[0] when sized is false.
GpStatus enumerate(GpGraphics* graphics, const GpMetafile* metafile, Gdiplus::PointF dest[3], bool sized,
                   Gdiplus::EnumerateMetafileProc callback, void* data) {
  // The checks run from graphics to metafile to points, and nothing is marked busy until the
  // player has begun. An early return therefore has no state to undo.
  return guarded([&]() -> GpStatus {
    GraphicsObject* g = nullptr;
    GpStatus s = usableGraphics(graphics, &g);
    if (s != Ok) return s;
    MetafileObject* m = lookup<MetafileObject>(metafile);
    if (!m || !callback) return qv::fail(InvalidParameter);
    // A metafile holds one player pointer at a time, so a callback that enumerates the same
    // metafile again gets ObjectBusy.
    if (m->enumerating) return qv::fail(Gdiplus::ObjectBusy);
    // This shared reference keeps the records alive for the whole run, even if the callback
    // disposes of the metafile that owns them.
    std::shared_ptr<const play::MetafileData> pic;
    if ((s = metafilePicture(*m, &pic)) != Ok) return s;
    for (int i = 0; i < 3; ++i)
      if (!allFinite(dest[i].X, dest[i].Y)) return qv::fail(InvalidParameter);
    Gdiplus::RectF src(float(pic->frame.X), float(pic->frame.Y), float(pic->frame.Width), float(pic->frame.Height));
    // Only dest[0] is meaningful for an unsized call; the other two corners are built from it.
    // With dest[0] at (10, 20) and a natural size of 96 by 48 they become (106, 20) and (10, 68).
    if (!sized) {
      double w, h;
      naturalSize(*g, *pic, &w, &h);
      dest[1] = Gdiplus::PointF(float(dest[0].X + w), dest[0].Y);
      dest[2] = Gdiplus::PointF(dest[0].X, float(dest[0].Y + h));
    }
    play::Player p(graphics, pic, src, dest, false, 0);
    if ((s = p.begin()) != Ok) return s;
    // From here until it is cleared below, GdipPlayMetafileRecord finds the player through this
    // pointer. The player lives on this stack frame, so the pointer must be cleared before the
    // function returns.
    m->enumerating = &p;
    // The callback gets the record's bytes by pointer, not a copy, and its BOOL is turned into a
    // bool for the player: any nonzero value counts as true.
    p.forEachRecord([&](uint32_t type, uint32_t flags, const uint8_t* bytes, size_t n) {
      return callback(Gdiplus::EmfPlusRecordType(type), flags, UINT(n), bytes, data) != FALSE;
    });
    // The callback may have disposed of the metafile.
    if (MetafileObject* again = lookup<MetafileObject>(metafile)) again->enumerating = nullptr;
    p.end();
    return Ok;
  });
}

// Three corners define the parallelogram, the fourth being implied. For x 10, y 20, w 30, h 40
// they are (10, 20), (40, 20) and (10, 60). A negative width or height puts the matching corner on
// the other side of the first, which mirrors the shape.
Gdiplus::PointF rectCorners(float x, float y, float w, float h, Gdiplus::PointF* out) {
  out[0] = Gdiplus::PointF(x, y);
  out[1] = Gdiplus::PointF(x + w, y);
  out[2] = Gdiplus::PointF(x, y + h);
  return out[0];
}

}  // namespace

namespace qv {

// Gives the parsed picture of a metafile, whether it was loaded or recorded. Asking for the
// picture of a recording that is still open finishes that recording, so this call can change the
// metafile's state. On failure *out is left as it was.
Gdiplus::Status metafilePicture(MetafileObject& m, std::shared_ptr<const play::MetafileData>* out) {
  if (m.recording) {
    Recording& r = *m.recording;
    if (r.phase() == Recording::Phase::Open) {
      Gdiplus::Status s = r.finish();
      if (s != Ok) return qv::fail(s);
    }
    if (r.phase() != Recording::Phase::Finished) return qv::fail(Gdiplus::WrongState);
    if (r.status() != Ok) return qv::fail(r.status());
    // The recorded bytes are parsed once and the result is kept in the object, so later calls
    // reuse it. loadMetafile sets the pointer only on success, so a failed parse is tried again
    // next time.
    if (!m.picture) {
      std::vector<uint8_t> bytes;
      Gdiplus::Status s = r.bytes(&bytes);
      if (s != Ok) return s;
      if ((s = play::loadMetafile(std::move(bytes), &m.picture)) != Ok) return s;
    }
  }
  // Reached with no picture only when there is no recording to make one from.
  if (!m.picture) return qv::fail(Gdiplus::WrongState);
  *out = m.picture;
  return Ok;
}

// The frame is in pixels at the metafile's own resolution, so it is first scaled to the dpi of the
// graphics, then divided by the page scale to give page units. A frame 96 wide at 96 dpi, on a 192
// dpi graphics with a page scale of 2, comes out as 96 * 2 / 2 = 96.
void naturalSize(const GraphicsObject& g, const play::MetafileData& d, double* w, double* h) {
  const Matrix2D page = g.pageToDevice();
  *w = d.frame.Width * (double(g.dpiX) / d.dpiX) / page.m11;
  *h = d.frame.Height * (double(g.dpiY) / d.dpiY) / page.m22;
}

// A null sourcePx means the whole frame. Drawing is refused while the metafile is being
// enumerated, for instance from inside the callback.
Gdiplus::Status drawMetafileImage(GpGraphics* graphics, MetafileObject& m, const Gdiplus::RectF* sourcePx,
                                  const Gdiplus::PointF corners[3]) {
  std::shared_ptr<const play::MetafileData> pic;
  Gdiplus::Status s = metafilePicture(m, &pic);
  if (s != Ok) return s;
  if (m.enumerating) return qv::fail(Gdiplus::ObjectBusy);
  Gdiplus::RectF src = sourcePx ? *sourcePx
                                : Gdiplus::RectF(float(pic->frame.X), float(pic->frame.Y), float(pic->frame.Width),
                                                 float(pic->frame.Height));
  play::PlayReport report;
  s = play::playMetafile(graphics, pic, src, corners, false, 0, &report);
  // Stored whether or not playing succeeded, so the report describes the latest attempt.
  m.lastReport = report;
  return s;
}

}  // namespace qv

extern "C" {

GpStatus WINGDIPAPI GdipCreateMetafileFromFile(GDIPCONST WCHAR* file, GpMetafile** metafile) {
  return guarded([&]() -> GpStatus {
    if (!metafile) return qv::fail(InvalidParameter);
    *metafile = nullptr;
    std::vector<uint8_t> bytes;
    GpStatus s = readFile(file, &bytes);
    return s != Ok ? s : publishPicture(std::move(bytes), metafile);
  });
}

GpStatus WINGDIPAPI GdipCreateMetafileFromEmf(HENHMETAFILE hEmf, BOOL deleteEmf, GpMetafile** metafile) {
  return guarded([&]() -> GpStatus {
    if (!metafile) return qv::fail(InvalidParameter);
    *metafile = nullptr;
    // The pointer refers to bytes held for the handle. Passing *bytes by value below makes a copy,
    // so the new metafile does not depend on the handle.
    const std::vector<uint8_t>* bytes = win32::enhMetafileBytes(hEmf);
    if (!bytes) return qv::fail(InvalidParameter);
    GpStatus s = publishPicture(*bytes, metafile);
    // The handle is deleted only once the metafile exists. After any failure the caller still owns
    // it, even with deleteEmf set.
    if (s == Ok && deleteEmf) DeleteEnhMetaFile(hEmf);
    return s;
  });
}

// Loads the file just to describe it: no metafile is published, and the parsed data goes away on
// return. The header is written only after a successful load.
GpStatus WINGDIPAPI GdipGetMetafileHeaderFromFile(GDIPCONST WCHAR* filename, Gdiplus::MetafileHeader* header) {
  return guarded([&]() -> GpStatus {
    if (!header) return qv::fail(InvalidParameter);
    std::vector<uint8_t> bytes;
    GpStatus s = readFile(filename, &bytes);
    std::shared_ptr<const play::MetafileData> d;
    if (s == Ok) s = play::loadMetafile(std::move(bytes), &d);
    if (s != Ok) return s;
    play::describe(*d, header);
    return Ok;
  });
}

GpStatus WINGDIPAPI GdipEnumerateMetafileDestRect(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                  GDIPCONST GpRectF* destRect, Gdiplus::EnumerateMetafileProc callback,
                                                  void* callbackData, GDIPCONST GpImageAttributes*) {
  // The rectangle is read before enumerate enters its own guarded block, so null has to be refused
  // here.
  if (!destRect) return guarded([] { return qv::fail(InvalidParameter); });
  Gdiplus::PointF dest[3];
  rectCorners(destRect->X, destRect->Y, destRect->Width, destRect->Height, dest);
  return enumerate(graphics, metafile, dest, true, callback, callbackData);
}

GpStatus WINGDIPAPI GdipEnumerateMetafileDestRectI(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                   GDIPCONST GpRect* destRect, Gdiplus::EnumerateMetafileProc callback,
                                                   void* callbackData, GDIPCONST GpImageAttributes* attributes) {
  if (!destRect) return guarded([] { return qv::fail(InvalidParameter); });
  Gdiplus::RectF r(float(destRect->X), float(destRect->Y), float(destRect->Width), float(destRect->Height));
  return GdipEnumerateMetafileDestRect(graphics, metafile, &r, callback, callbackData, attributes);
}

GpStatus WINGDIPAPI GdipEnumerateMetafileDestPoint(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                   GDIPCONST GpPointF* destPoint,
                                                   Gdiplus::EnumerateMetafileProc callback, void* callbackData,
                                                   GDIPCONST GpImageAttributes*) {
  if (!destPoint) return guarded([] { return qv::fail(InvalidParameter); });
  // The last two points are placeholders that enumerate replaces with the picture's natural size,
  // because sized is false. They still need values, since the check for finite numbers covers all
  // three.
  Gdiplus::PointF dest[3] = {*destPoint, *destPoint, *destPoint};
  return enumerate(graphics, metafile, dest, false, callback, callbackData);
}

GpStatus WINGDIPAPI GdipEnumerateMetafileDestPointI(GpGraphics* graphics, GDIPCONST GpMetafile* metafile,
                                                    GDIPCONST GpPoint* destPoint,
                                                    Gdiplus::EnumerateMetafileProc callback, void* callbackData,
                                                    GDIPCONST GpImageAttributes* attributes) {
  if (!destPoint) return guarded([] { return qv::fail(InvalidParameter); });
  Gdiplus::PointF p(float(destPoint->X), float(destPoint->Y));
  return GdipEnumerateMetafileDestPoint(graphics, metafile, &p, callback, callbackData, attributes);
}

// Works only from within an enumeration callback, the one time the metafile has a player; at other
// times the result is WrongState.
GpStatus WINGDIPAPI GdipPlayMetafileRecord(GDIPCONST GpMetafile* metafile, Gdiplus::EmfPlusRecordType recordType,
                                           UINT flags, UINT dataSize, GDIPCONST BYTE* data) {
  return guarded([&]() -> GpStatus {
    MetafileObject* m = lookup<MetafileObject>(metafile);
    if (!m || (dataSize > 0 && !data) || recordType <= 0) return qv::fail(InvalidParameter);
    if (!m->enumerating) return qv::fail(Gdiplus::WrongState);
    // Gives a record without data a valid address, so playCopied is not handed a null pointer.
    static const uint8_t none = 0;
    return m->enumerating->playCopied(uint32_t(recordType), flags, data ? data : &none, dataSize);
  });
}

}  // extern "C"
