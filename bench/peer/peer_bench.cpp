// One workload of map drawing through the flat API alone, so that the same
// source links against this platform and against another library with the
// published ABI. Each run sets a workload up, then draws it with
// anti-aliasing on a caller-owned 1024 x 1024 32bppPARGB bitmap; callgrind
// collects only around the drawing loop (run under valgrind with
// --collect-atstart=no), and the loop's wall time is printed with the number
// of calls that failed and the pixels drawn, as one JSON line.
//
//   peer_bench --list
//   peer_bench WORKLOAD [--png FILE]
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gdiplusflat.h"
#include "peer_inputs.h"
#include "peer_optional.h"
#include "peer_png.h"

namespace peerbench {
namespace {

using Gdiplus::ARGB;
using Gdiplus::Ok;

// Each workload seeds its Dice with this value plus its own fixed offset (+1 for brush colours, +2
// for polylines and so on), so a run repeats the same input every time and changing one workload's
// draws does not shift another's. Changing the value makes new timings incomparable with old ones.
constexpr uint32_t kSeed = 20240613;

// Statuses of the calls made while drawing.
struct Tally {
  long calls = 0;
  long failed = 0;
  int firstFailure = 0;
  void operator()(GpStatus s) {
    ++calls;
    // The && keeps `failed` from moving on a success, and the post-increment lets only the first
    // failure set the code. Statuses 0, 2, 3 give calls 3, failed 2, firstFailure 2.
    if (s != Ok && failed++ == 0) firstFailure = int(s);
  }
};

// Brackets the drawing loop: instructions are collected and time is taken
// only between start() and stop().
class Meter {
 public:
  // Instrumentation goes on before the clock is read, so the cost of switching it on is not timed.
  // The last macro flips collection rather than setting it: if the program began with collection
  // on, this would turn it off for the very loop to be measured. Outside valgrind the macros do
  // nothing and only the time counts.
  void start() {
    CALLGRIND_START_INSTRUMENTATION;
    begin_ = std::chrono::steady_clock::now();
    CALLGRIND_TOGGLE_COLLECT;
  }
  // Undoes start() in reverse, so reading the clock is not collected and switching instrumentation
  // off is not timed. ns_ is overwritten, not added to, so a run has room for one start/stop pair.
  void stop() {
    CALLGRIND_TOGGLE_COLLECT;
    const auto end = std::chrono::steady_clock::now();
    CALLGRIND_STOP_INSTRUMENTATION;
    ns_ = std::chrono::duration_cast<std::chrono::nanoseconds>(end - begin_).count();
  }
  long long ns() const { return ns_; }

 private:
  std::chrono::steady_clock::time_point begin_;
  // Stays 0 when a workload returns before start(), which is what the result line then shows.
  long long ns_ = 0;
};

// The caller-owned target, a surface on it with anti-aliased shapes and text.
struct Surface {
  // The bitmap draws straight into this buffer, so it must not be resized while the bitmap exists.
  // The destructor body disposes of the bitmap before the members, this vector among them, are
  // freed.
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSurface) * kSurface, 0u);
  GpBitmap* bitmap = nullptr;
  GpGraphics* g = nullptr;
  // Holds the first status that was not Ok, since each later step runs only while it is Ok. The
  // caller has to check it before drawing.
  GpStatus made = Gdiplus::GenericError;

  Surface() {
    made = GdipCreateBitmapFromScan0(kSurface, kSurface, kSurface * 4, PixelFormat32bppPARGB,
                                     reinterpret_cast<BYTE*>(pixels.data()), &bitmap);
    if (made == Ok) made = GdipGetImageGraphicsContext(bitmap, &g);
    if (made == Ok) made = GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
    if (made == Ok) made = GdipSetTextRenderingHint(g, Gdiplus::TextRenderingHintAntiAlias);
  }
  // The graphics object goes before the bitmap it draws on. The null tests cover a constructor
  // that stopped half way.
  ~Surface() {
    if (g) GdipDeleteGraphics(g);
    if (bitmap) GdipDisposeImage(bitmap);
  }
  // Counts pixels that differ from the initial 0, so a pixel painted ten times counts once. It
  // reads the buffer directly, which is why runOne() flushes the graphics first.
  long long drawnPixels() const {
    long long n = 0;
    for (uint32_t p : pixels) n += p != 0;
    return n;
  }
};

// What one run found; `status` is "ok", "missing" (the library lacks a call
// the workload needs) or "failed" (set-up failed).
struct Outcome {
  std::string status = "ok";
  std::string note;
};

// Everything one measurement changes. labels() makes a second Run for its warming pass, which
// keeps those calls and pixels out of the reported figures.
struct Run {
  Surface surface;
  Tally tally;
  Meter meter;
};

Outcome failed(const std::string& what, GpStatus s) { return {"failed", what + " returned " + std::to_string(int(s))}; }

// Brushes of the same 16 translucent colours in every run.
std::vector<GpSolidFill*> translucentBrushes() {
  std::vector<GpSolidFill*> brushes;
  Dice dice(kSeed + 1);
  for (int i = 0; i < 16; ++i) {
    // Alpha is drawn in a statement of its own, which fixes the order of the two draws; within one
    // expression the compiler could choose either. Alpha 0x80 with colour 0x123456 gives
    // 0x80123456.
    const ARGB alpha = ARGB(dice.between(64, 224));
    GpSolidFill* b = nullptr;
    // A brush that cannot be made is left out, so the result may hold fewer than 16 or none.
    // Callers test for empty and index modulo the real size.
    if (GdipCreateSolidFill((alpha << 24) | ARGB(dice.between(0, 0xFFFFFF)), &b) == Ok) brushes.push_back(b);
  }
  return brushes;
}

void deleteBrushes(const std::vector<GpSolidFill*>& brushes) {
  for (GpSolidFill* b : brushes) GdipDeleteBrush(b);
}

// One Dice runs through all the polygons, so a shorter list is the start of a longer one with the
// same seed: the 2,000 hatched or textured shapes are the first 2,000 of the 4,000 solid ones.
std::vector<std::vector<GpPoint>> starPolygons(uint32_t seed, int count) {
  Dice dice(seed);
  std::vector<std::vector<GpPoint>> all;
  for (int i = 0; i < count; ++i) all.push_back(starPolygon(dice));
  return all;
}

// ---- Shapes -----------------------------------------------------------------

// Star polygons, each with one of `brushes` in turn.
template <class B>
Outcome fillPolygons(Run& r, int count, const std::vector<B*>& brushes) {
  // An empty list would make the i % brushes.size() below a division by zero.
  if (brushes.empty()) return {"failed", "no brushes"};
  // Built before the meter starts, so that generating the points is not measured.
  const auto polygons = starPolygons(kSeed, count);
  r.meter.start();
  for (size_t i = 0; i < polygons.size(); ++i)
    r.tally(GdipFillPolygonI(r.surface.g, brushes[i % brushes.size()], polygons[i].data(), INT(polygons[i].size()),
                             Gdiplus::FillModeAlternate));
  r.meter.stop();
  return {};
}

Outcome polygons(Run& r) {
  const auto brushes = translucentBrushes();
  Outcome o = fillPolygons(r, 4000, brushes);
  deleteBrushes(brushes);
  return o;
}

// Solid and dashed runs use the same seed, pens and points, so their difference is the cost of
// dashing.
Outcome polylines(Run& r, bool dashed) {
  // Looked up at run time, so the program still links against a library without this call. The
  // test comes before any pen is made, and only the dashed run depends on it.
  const auto dash = optionalCall<SetPenDashStyleFn>("GdipSetPenDashStyle");
  if (dashed && !dash) return {"missing", "GdipSetPenDashStyle"};
  std::vector<GpPen*> pens;
  const ARGB colours[4] = {0xFF202080u, 0xFFC04010u, 0xC0106010u, 0xFF505050u};
  for (ARGB c : colours) {
    GpPen* pen = nullptr;
    GpStatus s = GdipCreatePen1(c, 2.f, Gdiplus::UnitWorld, &pen);
    if (s == Ok) s = GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound);
    if (s == Ok && dashed) s = dash(pen, Gdiplus::DashStyleDash);
    if (s != Ok) return failed("pen set-up", s);
    pens.push_back(pen);
  }
  Dice dice(kSeed + 2);
  std::vector<std::vector<GpPoint>> lines;
  for (int i = 0; i < 1000; ++i) lines.push_back(polyline(dice));
  r.meter.start();
  for (size_t i = 0; i < lines.size(); ++i)
    r.tally(GdipDrawLinesI(r.surface.g, pens[i % pens.size()], lines[i].data(), INT(lines[i].size())));
  r.meter.stop();
  for (GpPen* p : pens) GdipDeletePen(p);
  return {};
}

Outcome rectangles(Run& r, bool fractional) {
  const auto brushes = translucentBrushes();
  if (brushes.empty()) return {"failed", "no brushes"};
  struct Box {
    float x, y, w, h;
  };
  Dice dice(kSeed + 3);
  std::vector<Box> boxes(20000);
  for (Box& b : boxes) {
    if (fractional) {  // eighths of a pixel
      // Positions run up to 8 * 1000 eighths and sizes from 16 to 192 eighths, that is 2 to 24 px,
      // so a box ends at 1000 + 24 = 1024 at the furthest and stays on the surface. A draw of 4001
      // becomes 500.125. The braces also fix the order of the four draws.
      b = {dice.between(0, 8 * (kSurface - 24)) / 8.f, dice.between(0, 8 * (kSurface - 24)) / 8.f,
           dice.between(16, 192) / 8.f, dice.between(16, 192) / 8.f};
    } else {
      b = {float(dice.between(0, kSurface - 24)), float(dice.between(0, kSurface - 24)), float(dice.between(2, 24)),
           float(dice.between(2, 24))};
    }
  }
  // Converted ahead of the loop so that the integer run does not measure the conversion. Its boxes
  // already hold whole numbers, so nothing is cut off.
  std::vector<GpRect> whole(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i)
    whole[i] = GpRect(INT(boxes[i].x), INT(boxes[i].y), INT(boxes[i].w), INT(boxes[i].h));
  r.meter.start();
  if (fractional) {
    for (size_t i = 0; i < boxes.size(); ++i)
      r.tally(
          GdipFillRectangle(r.surface.g, brushes[i % brushes.size()], boxes[i].x, boxes[i].y, boxes[i].w, boxes[i].h));
  } else {
    for (size_t i = 0; i < whole.size(); ++i)
      r.tally(GdipFillRectangleI(r.surface.g, brushes[i % brushes.size()], whole[i].X, whole[i].Y, whole[i].Width,
                                 whole[i].Height));
  }
  r.meter.stop();
  deleteBrushes(brushes);
  return {};
}

Outcome ellipses(Run& r) {
  const auto brushes = translucentBrushes();
  if (brushes.empty()) return {"failed", "no brushes"};
  Dice dice(kSeed + 4);
  std::vector<GpRectF> boxes(4000);
  // Sizes are 4 to 80 px in steps of an eighth, and positions stop at 1024 - 80 = 944, so each
  // ellipse lies wholly on the surface.
  for (GpRectF& b : boxes)
    b = GpRectF(dice.between(0, 8 * (kSurface - 80)) / 8.f, dice.between(0, 8 * (kSurface - 80)) / 8.f,
                dice.between(32, 640) / 8.f, dice.between(32, 640) / 8.f);
  r.meter.start();
  for (size_t i = 0; i < boxes.size(); ++i)
    r.tally(GdipFillEllipse(r.surface.g, brushes[i % brushes.size()], boxes[i].X, boxes[i].Y, boxes[i].Width,
                            boxes[i].Height));
  r.meter.stop();
  deleteBrushes(brushes);
  return {};
}

// Each shape is a path of its own, made, filled and deleted while measured.
Outcome beziers(Run& r) {
  const auto brushes = translucentBrushes();
  if (brushes.empty()) return {"failed", "no brushes"};
  Dice dice(kSeed + 5);
  std::vector<std::vector<GpPoint>> shapes;
  for (int i = 0; i < 2000; ++i) shapes.push_back(bezierShape(dice));
  r.meter.start();
  // Five calls are tallied for each shape, 10,000 for the run. A failed call is counted and the
  // loop goes on, so the amount of work asked for does not change.
  for (size_t i = 0; i < shapes.size(); ++i) {
    GpPath* path = nullptr;
    r.tally(GdipCreatePath(Gdiplus::FillModeAlternate, &path));
    r.tally(GdipAddPathBeziersI(path, shapes[i].data(), INT(shapes[i].size())));
    r.tally(GdipClosePathFigure(path));
    r.tally(GdipFillPath(r.surface.g, brushes[i % brushes.size()], path));
    r.tally(GdipDeletePath(path));
  }
  r.meter.stop();
  deleteBrushes(brushes);
  return {};
}

// ---- Brushes ----------------------------------------------------------------

Outcome hatched(Run& r) {
  const Gdiplus::HatchStyle styles[8] = {Gdiplus::HatchStyleHorizontal,      Gdiplus::HatchStyleVertical,
                                         Gdiplus::HatchStyleForwardDiagonal, Gdiplus::HatchStyleBackwardDiagonal,
                                         Gdiplus::HatchStyleCross,           Gdiplus::HatchStyleDiagonalCross,
                                         Gdiplus::HatchStyle50Percent,       Gdiplus::HatchStyleSmallGrid};
  std::vector<GpHatch*> brushes;
  for (int i = 0; i < 8; ++i) {
    GpHatch* h = nullptr;
    // The foreground is a multiple of 0x203040, giving 0xFF406080 for i = 1. At i = 7 the product
    // 0x1018200 spills into the alpha byte, which the OR already fills with ones, so the colour is
    // the opaque 0xFF018200. The background has alpha 0, so the gaps in the hatch leave the target
    // as it was.
    const GpStatus s = GdipCreateHatchBrush(styles[i], 0xFF000000u | (0x203040u * ARGB(i + 1)), 0x00000000u, &h);
    if (s != Ok) return failed("GdipCreateHatchBrush", s);
    brushes.push_back(h);
  }
  Outcome o = fillPolygons(r, 2000, brushes);
  for (GpHatch* h : brushes) GdipDeleteBrush(h);
  return o;
}

// An opaque ARGB picture of `w` x `h` with a checker of two colours and a
// gradient; the pixel buffer must outlive the bitmap.
GpBitmap* picture(std::vector<uint32_t>& pixels, int w, int h, int cell) {
  pixels.assign(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool dark = ((x / cell) + (y / cell)) % 2 != 0;
      // Dividing by w - 1 and h - 1 makes the last column and row reach exactly 255, and requires
      // both sides to be at least 2. In a 32 x 32 picture with cell 8, the pixel x = 31, y = 0
      // lies in cell 3 + 0, which is odd and so dark, and comes out as 0xFF40FF00.
      const uint32_t g = uint32_t(x * 255 / (w - 1)), b = uint32_t(y * 255 / (h - 1));
      pixels[size_t(y) * size_t(w) + size_t(x)] = 0xFF000000u | ((dark ? 0x40u : 0xE0u) << 16) | (g << 8) | b;
    }
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels.data()), &bitmap) !=
      Ok)
    return nullptr;
  return bitmap;
}

// The polygons are those of the hatched run, but with a single brush in the list each of them gets
// the same texture. The texture is deleted before the tile it was made from, and tilePixels lives
// until both are gone.
Outcome textured(Run& r) {
  std::vector<uint32_t> tilePixels;
  GpBitmap* tile = picture(tilePixels, 32, 32, 8);
  if (!tile) return {"failed", "tile bitmap"};
  GpTexture* texture = nullptr;
  const GpStatus s = GdipCreateTexture(tile, Gdiplus::WrapModeTile, &texture);
  if (s != Ok) return failed("GdipCreateTexture", s);
  Outcome o = fillPolygons(r, 2000, std::vector<GpTexture*>{texture});
  GdipDeleteBrush(texture);
  GdipDisposeImage(tile);
  return o;
}

// ---- Images -----------------------------------------------------------------

Outcome scaledImage(Run& r, Gdiplus::InterpolationMode mode) {
  std::vector<uint32_t> sourcePixels;
  GpBitmap* source = picture(sourcePixels, 512, 512, 16);
  if (!source) return {"failed", "source bitmap"};
  // The mode is set on this run's own graphics object, so it does not carry over to another
  // workload.
  const GpStatus s = GdipSetInterpolationMode(r.surface.g, mode);
  if (s != Ok) return failed("GdipSetInterpolationMode", s);
  r.meter.start();
  // Only two draws, but each enlarges 512 px to 1000 px, about 1.95 times. With the offset of 12
  // the picture ends at 1012, so none of it is cut off.
  for (int i = 0; i < 2; ++i)
    r.tally(GdipDrawImageRectRect(r.surface.g, source, 12.f, 12.f, 1000.f, 1000.f, 0.f, 0.f, 512.f, 512.f,
                                  Gdiplus::UnitPixel, nullptr, nullptr, nullptr));
  r.meter.stop();
  GdipDisposeImage(source);
  return {};
}

// Three ways of leaving out an icon's background: by its own alpha, by a colour key, or by
// remapping its colour to a transparent one.
enum class IconKind { Plain, ColourKey, Remap };

// 8 icons of 16 x 16: a coloured disc in a dark ring on a background that is
// transparent (plain), magenta (colour key) or white (remap).
Outcome icons(Run& r, IconKind kind) {
  constexpr int kIcon = 16;
  constexpr ARGB kMagenta = 0xFFFF00FFu, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;
  GpImageAttributes* attributes = nullptr;
  if (kind != IconKind::Plain) {
    GpStatus s = GdipCreateImageAttributes(&attributes);
    if (s != Ok) return failed("GdipCreateImageAttributes", s);
    if (kind == IconKind::ColourKey) {
      const auto keys = optionalCall<SetImageAttributesColorKeysFn>("GdipSetImageAttributesColorKeys");
      if (!keys) {
        GdipDisposeImageAttributes(attributes);
        return {"missing", "GdipSetImageAttributesColorKeys"};
      }
      // The low and high ends of the key are the same colour, so only exact magenta drops out.
      s = keys(attributes, Gdiplus::ColorAdjustTypeDefault, TRUE, kMagenta, kMagenta);
    } else {
      // Black, the ring, turns into an opaque blue, and white, the background, becomes 0x00FFFFFF,
      // which has alpha 0.
      const Gdiplus::ColorMap table[2] = {{kBlack, 0xFF2050A0u}, {kWhite, kWhite & 0x00FFFFFFu}};
      s = GdipSetImageAttributesRemapTable(attributes, Gdiplus::ColorAdjustTypeDefault, TRUE, 2, table);
    }
    if (s != Ok) return failed("image attributes set-up", s);
  }
  const ARGB background = kind == IconKind::Plain ? 0u : kind == IconKind::ColourKey ? kMagenta : kWhite;
  std::vector<std::vector<uint32_t>> iconPixels(8);
  std::vector<GpBitmap*> bitmaps;
  Dice dice(kSeed + 6);
  for (auto& px : iconPixels) {
    const ARGB fill = 0xFF000000u | ARGB(dice.between(0, 0xFFFFFF));
    px.assign(kIcon * kIcon, background);
    for (int y = 0; y < kIcon; ++y)
      for (int x = 0; x < kIcon; ++x) {
        // Doubled coordinates put the centre between pixels 7 and 8 without fractions: x = 0 gives
        // -15, x = 7 gives -1, x = 8 gives 1. The limits 15 and 11 thus stand for radii of 7.5 and
        // 5.5 px. Down column 7, row 0 has d2 = 226 and stays background, row 1 has 170 and is
        // ring, row 3 has 82 and is fill.
        const int dx = 2 * x - (kIcon - 1), dy = 2 * y - (kIcon - 1), d2 = dx * dx + dy * dy;
        if (d2 <= 15 * 15) px[size_t(y * kIcon + x)] = d2 <= 11 * 11 ? fill : kBlack;
      }
    GpBitmap* b = nullptr;
    const GpStatus s = GdipCreateBitmapFromScan0(kIcon, kIcon, kIcon * 4, PixelFormat32bppARGB,
                                                 reinterpret_cast<BYTE*>(px.data()), &b);
    if (s != Ok) return failed("icon bitmap", s);
    bitmaps.push_back(b);
  }
  struct Place {
    int icon, x, y;
  };
  // By now each kind has taken the same eight fill colours from the same seed, so all three draw
  // the same icons at the same places. Positions stop at 1024 - 16, which keeps every icon whole.
  std::vector<Place> places(5000);
  for (Place& p : places)
    p = {dice.between(0, 7), dice.between(0, kSurface - kIcon), dice.between(0, kSurface - kIcon)};
  r.meter.start();
  for (const Place& p : places)
    r.tally(GdipDrawImageRectRectI(r.surface.g, bitmaps[size_t(p.icon)], p.x, p.y, kIcon, kIcon, 0, 0, kIcon, kIcon,
                                   Gdiplus::UnitPixel, attributes, nullptr, nullptr));
  r.meter.stop();
  for (GpBitmap* b : bitmaps) GdipDisposeImage(b);
  if (attributes) GdipDisposeImageAttributes(attributes);
  return {};
}

// ---- Clip -------------------------------------------------------------------

// A 32 x 32 grid of 24 px boxes at a 32 px pitch, set as the clip.
Outcome clippedPolygons(Run& r) {
  GpRegion* region = nullptr;
  GpStatus s = GdipCreateRegion(&region);
  // A new region is infinite, and a union with it would stay infinite, so it has to be emptied
  // before the boxes are added.
  if (s == Ok) s = GdipSetEmpty(region);
  for (int row = 0; row < 32 && s == Ok; ++row)
    for (int col = 0; col < 32 && s == Ok; ++col) {
      // The first box covers 4 to 28 and the last 996 to 1020. The boxes never touch, so they
      // cannot merge into larger ones, and together they leave 9/16 of the surface open.
      const GpRect box(col * 32 + 4, row * 32 + 4, 24, 24);
      s = GdipCombineRegionRectI(region, &box, Gdiplus::CombineModeUnion);
    }
  if (s == Ok) s = GdipSetClipRegion(r.surface.g, region, Gdiplus::CombineModeReplace);
  if (region) GdipDeleteRegion(region);
  if (s != Ok) return failed("clip set-up", s);
  // Same brushes and polygons as the unclipped workload, so the difference between the two is the
  // cost of the clip.
  return polygons(r);
}

// ---- Text -------------------------------------------------------------------

struct Text {
  GpFontFamily* family = nullptr;
  GpStringFormat* format = nullptr;
  std::vector<GpFont*> fonts;  // index: size - 9
  GpSolidFill* ink = nullptr;
  GpSolidFill* halo = nullptr;
  GpStatus made = Gdiplus::GenericError;
  std::string familyName;

  Text() {
    made = GdipGetGenericFontFamilySansSerif(&family);
    if (made == Ok) made = GdipCreateStringFormat(0, 0, &format);
    // Fills indexes 0 to 15 in order of size, which the size - 9 lookups rely on. A font that
    // fails is pushed as null and ends the loop; the destructor skips it.
    for (int size = 9; size <= 24 && made == Ok; ++size) {
      GpFont* f = nullptr;
      made = GdipCreateFont(family, float(size), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &f);
      fonts.push_back(f);
    }
    if (made == Ok) made = GdipCreateSolidFill(0xFF202020u, &ink);
    if (made == Ok) made = GdipCreateSolidFill(0xFFFFFFFFu, &halo);
    WCHAR name[LF_FACESIZE] = {};
    // Text results depend on which font the library picks, so its name is reported. Units from 128
    // up become '?', which keeps the note plain ASCII. Failing to get the name leaves it empty and
    // does not fail the set-up.
    if (made == Ok && GdipGetFamilyName(family, name, 0) == Ok)
      for (int i = 0; i < LF_FACESIZE && name[i]; ++i) familyName.push_back(name[i] < 128 ? char(name[i]) : '?');
  }
  ~Text() {
    for (GpFont* f : fonts)
      if (f) GdipDeleteFont(f);
    if (ink) GdipDeleteBrush(ink);
    if (halo) GdipDeleteBrush(halo);
    if (format) GdipDeleteStringFormat(format);
    if (family) GdipDeleteFontFamily(family);
  }
};

// A cast, not a conversion: the pointer is good only while the label lives unchanged.
const WCHAR* wide(const Label& l) { return reinterpret_cast<const WCHAR*>(l.text.c_str()); }

// Label sizes must lie within 9 to 24, as the font index is not checked: size 9 takes fonts[0] and
// size 24 takes fonts[15].
void drawLabels(Run& r, const Text& t, const std::vector<Label>& ls) {
  for (const Label& l : ls)
    r.tally(
        GdipDrawString(r.surface.g, wide(l), INT(l.text.size()), t.fonts[size_t(l.size - 9)], &l.at, t.format, t.ink));
}

// Cold measures the first labels drawn in the process; warm first draws 2,000 others from a
// different seed with the same fonts. The generator is called as peerbench::labels because the
// bare name would find this function instead.
Outcome labels(Run& r, bool warm, Outcome& info) {
  Text t;
  if (t.made != Ok) return failed("text set-up", t.made);
  info.note = t.familyName;
  const auto measured = peerbench::labels(kSeed + 7, 300);
  if (warm) {
    Run before;  // the same process, another bitmap: only the caches stay
    drawLabels(before, t, peerbench::labels(kSeed + 8, 2000));
    if (before.tally.failed) return failed("warming labels", GpStatus(before.tally.firstFailure));
  }
  r.meter.start();
  drawLabels(r, t, measured);
  r.meter.stop();
  return {};
}

// Each label is a path filled over its outline widened by 3 px.
Outcome haloedLabels(Run& r, Outcome& info) {
  Text t;
  if (t.made != Ok) return failed("text set-up", t.made);
  info.note = t.familyName;
  GpPen* pen = nullptr;
  GpStatus s = GdipCreatePen1(0xFFFFFFFFu, 3.f, Gdiplus::UnitWorld, &pen);
  if (s == Ok) s = GdipSetPenLineJoin(pen, Gdiplus::LineJoinRound);
  if (s != Ok) return failed("halo pen", s);
  const auto ls = peerbench::labels(kSeed + 9, 300);
  r.meter.start();
  for (const Label& l : ls) {
    GpPath* text = nullptr;
    GpPath* outline = nullptr;
    r.tally(GdipCreatePath(Gdiplus::FillModeAlternate, &text));
    r.tally(GdipAddPathString(text, wide(l), INT(l.text.size()), t.family, Gdiplus::FontStyleRegular, float(l.size),
                              &l.at, t.format));
    // Widening replaces a path with the outline of its stroke, so it works on a copy; the
    // untouched glyphs are still needed for the ink.
    r.tally(GdipClonePath(text, &outline));
    r.tally(GdipWidenPath(outline, pen, nullptr, 0.25f));
    // The widened outline overlaps itself, and alternate filling would leave holes wherever the
    // overlap is even.
    r.tally(GdipSetPathFillMode(outline, Gdiplus::FillModeWinding));
    // The halo has to be filled first, or it would cover the ink. The 3 px pen reaches 1.5 px to
    // each side of the glyph edge. Nine calls are tallied for each label.
    r.tally(GdipFillPath(r.surface.g, t.halo, outline));
    r.tally(GdipFillPath(r.surface.g, t.ink, text));
    r.tally(GdipDeletePath(outline));
    r.tally(GdipDeletePath(text));
  }
  r.meter.stop();
  GdipDeletePen(pen);
  return {};
}

Outcome measurements(Run& r, Outcome& info, long long& measuredArea) {
  Text t;
  if (t.made != Ok) return failed("text set-up", t.made);
  info.note = t.familyName;
  const auto ls = peerbench::labels(kSeed + 10, 3000);
  std::vector<GpRectF> boxes(ls.size());
  r.meter.start();
  for (size_t i = 0; i < ls.size(); ++i)
    r.tally(GdipMeasureString(r.surface.g, wide(ls[i]), INT(ls[i].text.size()), t.fonts[size_t(ls[i].size - 9)],
                              &ls[i].at, t.format, &boxes[i], nullptr, nullptr));
  r.meter.stop();
  // Adds one for each box with a positive width and height, so this is a count of labels, at most
  // 3,000. Nothing is drawn here and the pixel count stays 0, which leaves this figure to show
  // that the calls gave results.
  for (const GpRectF& b : boxes) measuredArea += (b.Width > 0 && b.Height > 0) ? 1 : 0;
  return {};
}

// ---- Table and main ---------------------------------------------------------

struct Workload {
  const char* name;
  const char* title;
  // The second argument takes a note to report when the run's own outcome has none, the third the
  // count of measured boxes. Workloads that need neither are wrapped by plain().
  std::function<Outcome(Run&, Outcome&, long long&)> run;
};

template <class F>
std::function<Outcome(Run&, Outcome&, long long&)> plain(F f) {
  return [f](Run& r, Outcome&, long long&) { return f(r); };
}

const std::vector<Workload>& workloads() {
  // Built on the first call and then shared by --list and the lookup in main(). Names must be
  // unique, since main() runs the first match.
  static const std::vector<Workload> all = {
      {"polygons", "4,000 AA polygons", plain(polygons)},
      {"polylines", "1,000 polylines, 2 px round", plain([](Run& r) { return polylines(r, false); })},
      {"labels_cold", "300 labels, cold", [](Run& r, Outcome& i, long long&) { return labels(r, false, i); }},
      {"labels_warm", "300 labels, warm", [](Run& r, Outcome& i, long long&) { return labels(r, true, i); }},
      {"beziers", "2,000 Bezier shapes", plain(beziers)},
      {"haloed", "300 haloed labels", [](Run& r, Outcome& i, long long&) { return haloedLabels(r, i); }},
      {"rect_int", "20,000 rectangles, integer", plain([](Run& r) { return rectangles(r, false); })},
      {"rect_frac", "20,000 rectangles, fractional", plain([](Run& r) { return rectangles(r, true); })},
      {"ellipses", "4,000 ellipses", plain(ellipses)},
      {"hatched", "2,000 hatched polygons", plain(hatched)},
      {"texture", "2,000 texture fills", plain(textured)},
      {"measure", "3,000 measurements", measurements},
      {"icons", "5,000 16x16 icons", plain([](Run& r) { return icons(r, IconKind::Plain); })},
      {"icons_key", "icons with a colour key", plain([](Run& r) { return icons(r, IconKind::ColourKey); })},
      {"icons_remap", "icons with a remap table", plain([](Run& r) { return icons(r, IconKind::Remap); })},
      {"clip", "polygons under a 1,024-box clip", plain(clippedPolygons)},
      {"bilinear", "2x 512^2 -> 1000^2 bilinear",
       plain([](Run& r) { return scaledImage(r, Gdiplus::InterpolationModeBilinear); })},
      {"nearest", "same, nearest",
       plain([](Run& r) { return scaledImage(r, Gdiplus::InterpolationModeNearestNeighbor); })},
      {"polylines_dashed", "polylines, dashed", plain([](Run& r) { return polylines(r, true); })},
  };
  return all;
}

// Escapes only quotes and backslashes, so a"b becomes "a\"b". Other characters pass through
// unchanged, so the text must hold no control characters.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

int runOne(const Workload& w, const char* png) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  const GpStatus started = GdiplusStartup(&token, &input, nullptr);
  Outcome result;
  long long measured = 0, pixels = 0, ns = 0;
  long calls = 0, failures = 0;
  int firstFailure = 0;
  if (started != Ok) {
    result = failed("GdiplusStartup", started);
  } else {
    // Lives in this block so that its graphics object and bitmap are deleted before
    // GdiplusShutdown() below; the figures are copied out first.
    Run r;
    if (r.surface.made != Ok) {
      result = failed("surface set-up", r.surface.made);
    } else {
      Outcome info;
      result = w.run(r, info, measured);
      // A failure message takes precedence over the font name that text workloads leave in `info`.
      if (result.note.empty()) result.note = info.note;
      GdipFlush(r.surface.g, Gdiplus::FlushIntentionSync);
      pixels = r.surface.drawnPixels();
      if (png && !writePng(png, r.surface.pixels.data(), kSurface, kSurface))
        std::fprintf(stderr, "peer_bench: cannot write %s\n", png);
    }
    ns = r.meter.ns();
    calls = r.tally.calls;
    failures = r.tally.failed;
    firstFailure = r.tally.firstFailure;
  }
  std::printf(
      "{\"workload\": %s, \"status\": %s, \"note\": %s, \"calls\": %ld, \"failed_calls\": %ld, "
      "\"first_failure\": %d, \"pixels\": %lld, \"measured\": %lld, \"ns\": %lld}\n",
      quoted(w.name).c_str(), quoted(result.status).c_str(), quoted(result.note).c_str(), calls, failures, firstFailure,
      pixels, measured, ns);
  std::fflush(stdout);  // the result stands even if the library fails on shutdown
  if (started == Ok) GdiplusShutdown(token);
  // A library that lacks a call still exits with 0, and so does a run whose drawing calls failed.
  // Those show only in the printed status and failed_calls.
  return result.status == "failed" ? 1 : 0;
}

}  // namespace
}  // namespace peerbench

int main(int argc, char** argv) {
  using peerbench::workloads;
  if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const auto& w : workloads()) std::printf("%s\t%s\n", w.name, w.title);
    return 0;
  }
  const char* png = nullptr;
  if (argc == 4 && std::strcmp(argv[2], "--png") == 0) png = argv[3];
  // With four arguments `png` is set only if the third is --png, so any other option falls through
  // to the usage text.
  if (argc != 2 && !png) {
    std::fprintf(stderr, "usage: %s --list | WORKLOAD [--png FILE]\n", argv[0]);
    return 2;
  }
  for (const auto& w : workloads())
    if (w.name == std::string(argv[1])) return peerbench::runOne(w, png);
  std::fprintf(stderr, "peer_bench: no workload %s\n", argv[1]);
  return 2;
}
