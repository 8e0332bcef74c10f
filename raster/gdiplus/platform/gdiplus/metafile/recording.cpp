#include "gdiplus/metafile/recording.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "gdiplus/core/failure.h"
#include "gdiplus/metafile/byte_sink.h"

namespace qv {

using Gdiplus::Ok;
using Gdiplus::Status;

double hundredthsMmPerFrameUnit(Gdiplus::MetafileFrameUnit unit, double dpi) {
  switch (unit) {
    case Gdiplus::MetafileFrameUnitPixel:
      return 2540.0 / dpi;
    case Gdiplus::MetafileFrameUnitPoint:
      return 2540.0 / 72.0;
    case Gdiplus::MetafileFrameUnitInch:
      return 2540.0;
    case Gdiplus::MetafileFrameUnitDocument:
      return 2540.0 / 300.0;
    case Gdiplus::MetafileFrameUnitMillimeter:
      return 100.0;
    case Gdiplus::MetafileFrameUnitGdi:
      return 1.0;
  }
  return 1.0;
}

namespace {

int32_t clampToInt(double v) {
  if (!(v > -2e9)) return -2000000000;
  if (!(v < 2e9)) return 2000000000;
  return int32_t(std::lround(v));
}

// An inclusive frame in 0.01 mm from a rectangle in a frame unit.
emf::RectL frameOf(const Gdiplus::RectF& r, Gdiplus::MetafileFrameUnit unit, float dpiX, float dpiY) {
  double kx = hundredthsMmPerFrameUnit(unit, dpiX), ky = hundredthsMmPerFrameUnit(unit, dpiY);
  emf::RectL f;
  f.left = clampToInt(double(r.X) * kx);
  f.top = clampToInt(double(r.Y) * ky);
  f.right = clampToInt((double(r.X) + r.Width) * kx) - 1;
  f.bottom = clampToInt((double(r.Y) + r.Height) * ky) - 1;
  return f;
}

// The device pixels a frame (in its unit) covers at least partly; a
// thousandth of a pixel is taken for rounding in the unit conversion.
emf::RectL framePixels(const Gdiplus::RectF& r, Gdiplus::MetafileFrameUnit unit, float dpiX, float dpiY) {
  double kx = hundredthsMmPerFrameUnit(unit, dpiX) * dpiX / 2540.0;
  double ky = hundredthsMmPerFrameUnit(unit, dpiY) * dpiY / 2540.0;
  double x0 = std::min(double(r.X), double(r.X) + r.Width) * kx, x1 = std::max(double(r.X), double(r.X) + r.Width) * kx;
  double y0 = std::min(double(r.Y), double(r.Y) + r.Height) * ky,
         y1 = std::max(double(r.Y), double(r.Y) + r.Height) * ky;
  constexpr double e = 1e-3;
  return {clampToInt(std::floor(x0 + e)), clampToInt(std::floor(y0 + e)), clampToInt(std::ceil(x1 - e)) - 1,
          clampToInt(std::ceil(y1 - e)) - 1};
}

// Scale of the GDI records' logical units: device pixels times this, so
// that integer coordinates keep sixteenths of a pixel.
constexpr float kGdiScale = 16;

}  // namespace

Status Recording::open(const RecordingRequest& rq, std::unique_ptr<Recording>* out) {
  std::unique_ptr<Recording> r(new Recording());
  r->type_ = rq.type;
  r->path_ = rq.path;
  r->dpiX_ = rq.dpiX;
  r->dpiY_ = rq.dpiY;
  r->measureFrame_ = !rq.hasFrame;

  emf::EmfHeaderInfo h;
  h.description = rq.description;
  h.device = emf::ReferenceDevice::atDpi(rq.dpiX, rq.dpiY, rq.widthPx, rq.heightPx);
  // A frame measured at the end starts empty.
  h.frame = rq.hasFrame ? frameOf(rq.frame, rq.frameUnit, rq.dpiX, rq.dpiY) : emf::RectL{0, 0, -1, -1};

  std::unique_ptr<emf::ByteSink> sink;
  if (rq.path.empty()) {
    auto m = std::make_unique<emf::MemorySink>();
    r->memory_ = m.get();
    sink = std::move(m);
  } else {
    std::unique_ptr<emf::FileSink> f;
    Status s = emf::FileSink::create(rq.path, &f);
    if (s != Ok) return qv::fail(s);
    sink = std::move(f);
  }
  r->emf_ = std::make_unique<emf::EmfWriter>(std::move(sink), std::move(h));
  if (rq.hasFrame) r->emf_->limitBounds(framePixels(rq.frame, rq.frameUnit, rq.dpiX, rq.dpiY));
  Status s = r->emf_->start();
  if (s == Ok && r->writesPlus()) {
    r->plus_ = std::make_unique<emf::EmfPlusWriter>(*r->emf_, emf::ImageEncoding::Png);
    s = r->plus_->writeHeader(rq.type == Gdiplus::EmfTypeEmfPlusDual, true, r->dpiX_, r->dpiY_);
    // Coordinates are page units on reference-device pixels from the start.
    if (s == Ok) s = r->plus_->setPageTransform(Gdiplus::UnitPixel, 1.0f);
  }
  if (s == Ok && r->writesGdi()) {
    emf::Matrix6 m;
    m.m[0] = m.m[3] = 1 / kGdiScale;
    s = r->emf_->setWorldTransform(m);
    // Fills paint no background behind hatches, as GDI+ fills do.
    if (s == Ok) s = r->emf_->setBkMode(1);
  }
  if (s != Ok) {
    r->emf_->sink().abandon();
    return qv::fail(s);
  }
  *out = std::move(r);
  return Ok;
}

Recording::~Recording() {
  // A recording given up before it finished leaves no file.
  if (emf_ && !emf_->finished()) emf_->sink().abandon();
}

Status Recording::finish() {
  if (phase_ == Phase::Finished || phase_ == Phase::Handed) return status();
  phase_ = Phase::Finished;
  if (measureFrame_) {
    emf::RectL b = emf_->bounds();
    if (b.right >= b.left && b.bottom >= b.top) {
      Gdiplus::RectF px(float(b.left), float(b.top), float(b.right - b.left + 1), float(b.bottom - b.top + 1));
      emf_->setFrame(frameOf(px, Gdiplus::MetafileFrameUnitPixel, dpiX_, dpiY_));
    }
  }
  // Not reported here: the Graphics or metafile going away succeeds, and
  // the failure is answered when the picture is asked for.
  Status s = emf_->finish();
  if (s != Ok) {
    finishStatus_ = s;
    return s;
  }
  size_ = emf_->sink().size();
  records_ = emf_->recordCount();
  handles_ = emf_->handles().tableSize();
  return Ok;
}

void Recording::abandon(Status why) noexcept {
  phase_ = Phase::Finished;
  if (finishStatus_ == Ok) finishStatus_ = why;
  emf_->sink().abandon();
}

Status Recording::bytes(std::vector<uint8_t>* out) const {
  if (phase_ != Phase::Finished) return qv::fail(Gdiplus::WrongState);
  if (status() != Ok) return qv::fail(status());
  if (memory_) {
    *out = memory_->bytes();
    return Ok;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) return qv::fail(Gdiplus::Win32Error);
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (out->size() != size_) return qv::fail(Gdiplus::Win32Error);
  return Ok;
}

}  // namespace qv
