// Call sequences over the drawing facade and the resource cache, reached only
// through the four exported functions, driven by the fuzzer's bytes. Objects
// are live, half-made (creation under an injected allocation failure) or
// null where the operation tests for null. Surfaces are DCs, layers and
// memory recordings. A cache array of capacity 0 hands its objects to the
// caller, who deletes them; objects of other capacities are used at once and
// never kept. Facades are made and destroyed along the way, so the platform
// stops and starts again. At the end everything is released, the last facade
// stops the platform, and no native object may be left.
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "exports/qvgdiplus.h"
#include "fuzz_canvas.h"
#include "fuzz_failure.h"
#include "fuzz_input.h"
#include "gdiplus.h"
#include "gdiplus/core/test_switches.h"
#include "windows.h"

namespace {

using Gdiplus::Bitmap;
using Gdiplus::Brush;
using Gdiplus::CachedBitmap;
using Gdiplus::Font;
using Gdiplus::Graphics;
using Gdiplus::GraphicsPath;
using Gdiplus::Metafile;
using Gdiplus::Pen;
using Gdiplus::Point;
using Gdiplus::Rect;

constexpr int kMaxSteps = 160;
// In keep() and keepRegion() a seventh object pushes out the oldest; the path pool skips the
// creation instead. Small pools make it likely that a step meets an object from an earlier one.
constexpr size_t kPoolCap = 6;

// Resource bitmaps every sequence may ask the cache for; made once, before
// the first count of live objects.
HINSTANCE resourceModule() {
  static HINSTANCE module = [] {
    HINSTANCE m = QVCreateResourceModule();
    qvfuzz::Canvas picture(9, 7, false);
    QVAddBitmapResource(m, "MARKER", picture.bitmap());
    QVAddBitmapResource(m, MAKEINTRESOURCEA(7), picture.bitmap());
    return m;
  }();
  return module;
}

// A drawing target with its picture, created, scrolled and deleted through the facade as a pair.
// One pointer may be null after a creation that failed half way; such a layer is still kept, so
// that its release is tried too.
struct Layer {
  Bitmap* image = nullptr;
  Graphics* surface = nullptr;
};

// The three slots BeginMetafile may fill and EndMetafile must clear. A start that was refused is
// stored as well, so that each start is matched by an end.
struct Recording {
  Graphics* surface = nullptr;
  Metafile* metafile = nullptr;
  int32_t reserved = 0;
};

// Picks calls from the input and owns the objects they hand out. What the cache keeps for itself
// is only borrowed. Most releases go through a facade, so the pools may hold objects only while
// facades_ is not empty.
class Sequence {
 public:
  explicit Sequence(qvfuzz::Input& in) : in_(in) {
    // Two are needed, since dc() and the bitmap choices index 0 or 1, and they must outlive the
    // surfaces made on their DCs.
    for (int i = 0; i < 2; ++i) canvases_.push_back(std::make_unique<qvfuzz::Canvas>(40, 32, i == 1));
    makeFacade();
    makeCache();
  }
  ~Sequence() { cleanup(); }

  void run() {
    for (step_ = 0; step_ < kMaxSteps && !in_.empty(); ++step_) {
      const int op = in_.u8();
      const bool inject = in_.chance(8);
      // Some steps run with a failure armed for one of the first six allocations, so the operation
      // has to back out from the middle of its work. Evictions inside call() run under it too.
      if (inject) QVGdipFailNthAllocation(in_.range(1, 6));
      call(op);
      // Disarms a countdown the operation did not use up. Armed for the sixth allocation before a
      // call that made two, it would otherwise strike in a later step.
      QVGdipFailNthAllocation(0);
    }
  }

 private:
  // ---- choices --------------------------------------------------------

  int coord() {
    // The usual range reaches past both ends of the 40 by 32 canvases; the special values probe
    // integer overflow, such as INT_MAX plus a width, and the limits of 16-bit coordinates.
    static const int special[] = {INT_MIN, INT_MAX, -1000000, 1000000, 1 << 20, -(1 << 20), 0, -1, 32767, -32768};
    return in_.chance(90) ? in_.range(-60, 110) : in_.pick(special);
  }
  int extent() {
    static const int special[] = {0, -1, -100, INT_MAX, INT_MIN, 1 << 20, 65536};
    return in_.chance(90) ? in_.range(0, 80) : in_.pick(special);
  }
  Rect rect() { return Rect(coord(), coord(), extent(), extent()); }
  // A layer's size: small, or refused outright.
  Rect layerRect() {
    // These are all zero or negative, so an odd layer costs no memory; 64 by 64 is the largest
    // that can be asked for.
    static const int special[] = {0, -1, -100, INT_MIN};
    const int w = in_.chance(92) ? in_.range(1, 64) : in_.pick(special);
    const int h = in_.chance(92) ? in_.range(1, 64) : in_.pick(special);
    return Rect(coord(), coord(), w, h);
  }
  QVColor color() {
    // Repeating a few values makes it likely that the cache is asked twice for the same object,
    // which 32 random bits would hardly do.
    static const QVColor common[] = {0xFF000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x00000000u, 0xFF00FF00u};
    return in_.chance(70) ? in_.pick(common) : in_.u32();
  }
  // A point count for a list of n points: n, or one the operation must refuse.
  // Never more than n: the host's array is as long as its count says.
  int count(size_t n) {
    static const int refused[] = {0, -1, -2, INT_MIN};
    return in_.chance(90) ? int(n) : in_.pick(refused);
  }
  int smallInt(int lo, int hi) {
    // Callers that cast the result to short keep its low 16 bits: INT_MAX arrives as -1 and
    // INT_MIN as 0.
    static const int special[] = {INT_MIN, INT_MAX, -1, 0};
    return in_.chance(92) ? in_.range(lo, hi) : in_.pick(special);
  }
  double scale() {
    static const double special[] = {0.0, -1.0, 1e-300, 1e300, 1e9, -0.5};
    // Eighths from 0.125 to 5, which a double holds exactly; the special values add zero,
    // negative, vanishing and enormous factors.
    if (in_.chance(85)) return in_.range(1, 40) / 8.0;
    return in_.pick(special);
  }
  // Lends an object of the pool, or null now and then. The pool still owns it, so the caller must
  // use it before anything evicts or releases it. An empty pool gives null without drawing from
  // the input.
  template <class T>
  T* from(std::vector<T*>& pool, int nullPercent = 5) {
    if (pool.empty() || in_.chance(nullPercent)) return nullptr;
    return pool[in_.range(0, int(pool.size()) - 1)];
  }
  // Gives the address of the slot, so that a release can null it in place. It points into the
  // vector and goes stale once the pool changes; callers follow the release with compact().
  template <class T>
  T** slotIn(std::vector<T*>& pool) {
    if (pool.empty()) return nullptr;
    return &pool[in_.range(0, int(pool.size()) - 1)];
  }
  // Hands an object to the pool, which then owns it. A full pool first releases its oldest entry
  // through the given member function, because each kind has its own way of deletion. The new
  // object goes to the back after that, so it cannot be the one evicted and the caller may still
  // draw with it. Null, the result of a refused creation, is not stored.
  template <class T>
  void keep(std::vector<T*>& pool, T* object, void (Sequence::*release)(T**)) {
    if (!object) return;
    if (pool.size() >= kPoolCap) {
      T* old = pool.front();
      pool.erase(pool.begin());
      (this->*release)(&old);
    }
    pool.push_back(object);
  }
  // Drops the slots a release has nulled, so that they are not picked again, and keeps the order
  // of the rest, on which the eviction of the oldest in keep() relies.
  template <class T>
  static void compact(std::vector<T*>& pool) {
    std::vector<T*> live;
    for (T* p : pool)
      if (p) live.push_back(p);
    pool.swap(live);
  }

  // Objects are not tied to the facade that made them: a step may draw through one facade with a
  // pen made by another.
  QVGdiPlus* facade() { return facades_.empty() ? nullptr : facades_[in_.range(0, int(facades_.size()) - 1)]; }
  HDC dc() { return canvases_[in_.range(0, 1)]->dc(); }

  // Any surface: one made on a DC, a layer's or a recording's.
  Graphics* surface(int nullPercent = 5) {
    if (in_.chance(nullPercent)) return nullptr;
    // Gathered afresh on each call, since layers and recordings hold their surfaces in slots of
    // their own. Half-made ones add null entries, so null can come back even when the chance above
    // did not ask for it.
    std::vector<Graphics*> all(surfaces_);
    for (const Layer& l : layers_) all.push_back(l.surface);
    for (const Recording& r : recordings_) all.push_back(r.surface);
    if (all.empty()) return nullptr;
    return all[in_.range(0, int(all.size()) - 1)];
  }
  // Any image: a bitmap of our own or a layer's.
  Bitmap* image(int nullPercent = 5) {
    if (in_.chance(nullPercent)) return nullptr;
    std::vector<Bitmap*> all(bitmaps_);
    for (const Layer& l : layers_) all.push_back(l.image);
    if (all.empty()) return nullptr;
    return all[in_.range(0, int(all.size()) - 1)];
  }
  Pen* pen() {
    if (cache_ && in_.chance(30)) return cachedPen();
    return from(pens_);
  }
  Brush* brush() {
    if (cache_ && in_.chance(30)) return cachedBrush();
    return from(brushes_);
  }
  Font* font(Graphics* g) {
    if (cache_ && in_.chance(30)) return cachedFont(g);
    return from(fonts_);
  }
  LOGFONTA description() {
    static const char* faces[] = {"Arial", "DejaVu Sans", "Liberation Serif", "", "Courier New", "NoSuchFace"};
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    // Text lands in the scratch path, whose HRGN without a surface lists
    // every pixel row of the shape: heights stay where that list is short.
    static const int extremeHeights[] = {-4096, 4096, 0, -1, 1};
    lf.lfHeight = in_.chance(92) ? in_.range(-60, 60) : in_.pick(extremeHeights);
    lf.lfWidth = in_.chance(80) ? 0 : in_.chance(92) ? in_.range(-30, 30) : in_.pick(extremeHeights);
    lf.lfEscapement = smallInt(-3600, 3600);
    lf.lfWeight = in_.chance(70) ? 400 : smallInt(0, 1000);
    lf.lfItalic = in_.u8() & 1;
    lf.lfUnderline = in_.u8() & 1;
    lf.lfStrikeOut = in_.u8() & 1;
    lf.lfCharSet = in_.u8();
    lf.lfQuality = in_.u8();
    if (in_.chance(90)) {
      // The last byte stays zero from the memset, so a copied name is terminated.
      std::strncpy(lf.lfFaceName, in_.pick(faces), sizeof lf.lfFaceName - 1);
    } else {
      in_.bytes(lf.lfFaceName, sizeof lf.lfFaceName);  // perhaps without NUL
    }
    return lf;
  }
  std::vector<Point> points() {
    std::vector<Point> pts(size_t(in_.range(0, 9)));
    for (Point& p : pts) {
      p.X = coord();
      p.Y = coord();
    }
    return pts;
  }

  // ---- the cache ------------------------------------------------------

  // An object from the cache, valid until the next request of its kind; a
  // capacity 0 makes it ours.
  Pen* cachedPen() {
    QVColor c = color();
    Pen* p = cache_->GetPen(in_.chance(3) ? nullptr : &c, short(smallInt(-3, 12)), in_.u8());
    // With capacity 0 the cache does not hold on to the object, so it would leak unless the pool
    // took it.
    if (capacity_[0] == 0) keep(pens_, p, &Sequence::releasePen);
    return p;
  }
  Brush* cachedBrush() {
    QVColor fore = color(), back = color();
    Brush* b = nullptr;
    // The kinds follow the order of capacity_[1] to capacity_[3], which the index 1 + kind below
    // relies on: kind 2, a pattern brush, checks capacity_[3].
    int kind = in_.range(0, 2);
    if (kind == 0) {
      b = cache_->GetSolidBrush(in_.chance(3) ? nullptr : &fore);
    } else if (kind == 1) {
      b = cache_->GetHatchBrush(smallInt(-2, 60), &fore, in_.chance(3) ? nullptr : &back);
    } else {
      b = cache_->GetPatternBrush(image(), &fore, &back, in_.u8(), scale(), scale(), smallInt(-20, 20),
                                  smallInt(-20, 20));
    }
    if (capacity_[1 + kind] == 0) keep(brushes_, b, &Sequence::releaseBrush);
    return b;
  }
  Font* cachedFont(Graphics* g) {
    LOGFONTA lf = description();
    Font* f = cache_->GetFont(in_.chance(3) ? nullptr : &lf, g);
    if (capacity_[5] == 0) keep(fonts_, f, &Sequence::releaseFont);
    return f;
  }
  Bitmap* cachedBitmap() {
    // The first two names differ only in case and 7 is a registered id; 8 and "NONE" were not
    // registered, so the cache also meets requests it cannot serve.
    static const LPCSTR names[] = {"MARKER", "marker", MAKEINTRESOURCEA(7), MAKEINTRESOURCEA(8), "NONE"};
    Bitmap* b = cache_->GetBitmap(in_.chance(5) ? nullptr : resourceModule(), in_.pick(names));
    if (capacity_[4] == 0) keep(bitmaps_, b, &Sequence::releaseBitmap);
    return b;
  }

  void makeFacade() {
    if (facades_.size() >= 3) return;
    QVGdiPlus* f = CreateGdiPlus();
    if (f) facades_.push_back(f);
  }
  // Capacities are drawn anew for each cache and must stay unchanged while it lives, since the
  // helpers above read from them who owns a result. Objects that went into a pool under an earlier
  // cache stay ours.
  void makeCache() {
    if (cache_ || facades_.empty()) return;
    for (uint32_t& c : capacity_) c = in_.chance(20) ? 0 : uint32_t(in_.range(1, 3));
    // The oldest facade, which stays until all facades go, so it outlives the cache.
    cacheFacade_ = facades_[0];
    cache_ = CreateGdiPlusCache(cacheFacade_, capacity_[0], capacity_[1], capacity_[2], capacity_[3], capacity_[4],
                                capacity_[5]);
  }
  void destroyCache() {
    if (!cache_) return;
    if (!DestroyGdiPlusCache(cache_)) ADD_FAILURE() << "step " << step_ << ": DestroyGdiPlusCache refused a cache";
    cache_ = nullptr;
    cacheFacade_ = nullptr;
  }

  // ---- releases -------------------------------------------------------

  QVGdiPlus* anyFacade() { return facades_.empty() ? nullptr : facades_.back(); }
  // The release helpers that call through a facade do so without a null test, so they may run only
  // while one exists. They also check that the facade nulled the caller's pointer, which keeps a
  // slot from being released twice.
  void releasePen(Pen** p) {
    anyFacade()->DeletePen(p);
    if (*p) ADD_FAILURE() << "step " << step_ << ": DeletePen left the pointer set";
  }
  void releaseBrush(Brush** b) {
    anyFacade()->DeleteBrush(b);
    if (*b) ADD_FAILURE() << "step " << step_ << ": DeleteBrush left the pointer set";
  }
  void releaseFont(Font** f) {
    anyFacade()->DeleteFont(f);
    if (*f) ADD_FAILURE() << "step " << step_ << ": DeleteFont left the pointer set";
  }
  void releaseBitmap(Bitmap** b) {
    // Bitmaps from handles and from the cache go through their destructor.
    delete *b;
    *b = nullptr;
  }
  void releaseSurface(Graphics** g) {
    if (!anyFacade()->DeleteGraphics(g)) ADD_FAILURE() << "step " << step_ << ": DeleteGraphics answered false";
    if (*g) ADD_FAILURE() << "step " << step_ << ": DeleteGraphics left the pointer set";
  }
  void releasePath(GraphicsPath** p) {
    anyFacade()->DeletePath(p);
    if (*p) ADD_FAILURE() << "step " << step_ << ": DeletePath left the pointer set";
  }
  void releaseCached(CachedBitmap** c) {
    anyFacade()->DeleteCachedBitmap(c);
    if (*c) ADD_FAILURE() << "step " << step_ << ": DeleteCachedBitmap left the pointer set";
  }
  void releaseRegion(HRGN* r) {
    if (*r && !DeleteObject(*r)) ADD_FAILURE() << "step " << step_ << ": a region handle would not go";
    *r = nullptr;
  }
  // Image and surface go in one call, which must null both, even if one was null from the start.
  void releaseLayer(Layer& l) {
    if (!anyFacade()->DeleteLayer(&l.image, &l.surface)) ADD_FAILURE() << "step " << step_ << ": DeleteLayer false";
    if (l.image || l.surface) ADD_FAILURE() << "step " << step_ << ": DeleteLayer left a pointer set";
  }
  // All three slots must come back empty, also when the surface was deleted earlier or the start
  // was refused.
  void releaseRecording(Recording& r) {
    if (!anyFacade()->EndMetafile(&r.surface, &r.metafile, &r.reserved))
      ADD_FAILURE() << "step " << step_ << ": EndMetafile answered false";
    if (r.surface || r.metafile || r.reserved) ADD_FAILURE() << "step " << step_ << ": EndMetafile left a slot set";
  }
  void keepRegion(HRGN r) {
    if (!r) return;
    if (regions_.size() >= kPoolCap) {
      releaseRegion(&regions_.front());
      regions_.erase(regions_.begin());
    }
    regions_.push_back(r);
  }

  // Everything the sequence holds, the cache before the facade it was made
  // on, and at last every facade.
  void releaseObjects() {
    // Each loop takes its entry by reference, so the release nulls the pool's own slot. Clearing
    // the vector afterwards leaves the pool ready for use after a restart.
    for (Layer& l : layers_) releaseLayer(l);
    layers_.clear();
    for (Recording& r : recordings_) releaseRecording(r);
    recordings_.clear();
    for (auto& c : cached_) releaseCached(&c);
    cached_.clear();
    for (auto& s : surfaces_) releaseSurface(&s);
    surfaces_.clear();
    for (auto& p : pens_) releasePen(&p);
    pens_.clear();
    for (auto& b : brushes_) releaseBrush(&b);
    brushes_.clear();
    for (auto& f : fonts_) releaseFont(&f);
    fonts_.clear();
    for (auto& b : bitmaps_) releaseBitmap(&b);
    bitmaps_.clear();
    for (auto& p : paths_) releasePath(&p);
    paths_.clear();
    for (auto& r : regions_) releaseRegion(&r);
    regions_.clear();
  }
  // Tears down in order of dependence: pooled objects while a facade can still delete them, then
  // the cache, then the facades, and last the canvases on whose DCs surfaces were made.
  void cleanup() {
    QVGdipFailNthAllocation(0);
    // With no facade the pools are empty: the list of facades is cleared only after
    // releaseObjects() has run, and call() makes no objects before a new facade exists.
    if (!facades_.empty()) releaseObjects();
    destroyCache();
    for (QVGdiPlus* f : facades_)
      if (!DestroyGdiPlus(f)) ADD_FAILURE() << "DestroyGdiPlus refused a facade";
    facades_.clear();
    canvases_.clear();
  }

  // ---- the calls ------------------------------------------------------

  void call(int op) {
    // After a restart whose creation failed there is nothing to call through, so the step is spent
    // on trying again.
    if (facades_.empty()) {
      makeFacade();
      makeCache();
      return;
    }
    QVGdiPlus* f = facade();
    // One byte picks among 40 operations: 95 gives case 15, and 39 falls to default. As 256 is not
    // a multiple of 40, cases 0 to 15 come up for seven byte values and the others for six.
    // Renumbering the cases changes what a stored input does.
    switch (op % 40) {
      case 0: {  // surfaces on DCs
        Graphics* g = nullptr;
        if (in_.chance(50)) {
          f->CreateGraphics(dc(), &g, in_.chance(50) ? from(regions_) : nullptr);
        } else {
          f->CreateGraphicsForDevice(dc(), nullptr, &g, in_.chance(50) ? from(regions_) : nullptr);
        }
        keep(surfaces_, g, &Sequence::releaseSurface);
        break;
      }
      case 1:
        if (Graphics** g = slotIn(surfaces_)) {
          releaseSurface(g);
          compact(surfaces_);
        }
        break;
      case 2: {
        std::vector<Point> pts = points();
        f->FillPolygon(pts.empty() ? nullptr : pts.data(), count(pts.size()), surface(), brush());
        break;
      }
      case 3: {
        Rect r = rect();
        Graphics* g = surface();
        if (in_.chance(50)) {
          f->FillRect(in_.chance(3) ? nullptr : &r, g, brush());
        } else {
          f->DrawRect(in_.chance(3) ? nullptr : &r, g, pen());
        }
        break;
      }
      case 4: {
        Rect r = rect();
        Graphics* g = surface();
        f->DrawRoundRect(in_.chance(3) ? nullptr : &r, smallInt(-5, 40), smallInt(-5, 40), g,
                         in_.chance(20) ? nullptr : brush(), in_.chance(20) ? nullptr : pen());
        break;
      }
      case 5: {
        Rect r = rect();
        Graphics* g = surface();
        if (in_.chance(50)) {
          f->FillEllipse(in_.chance(3) ? nullptr : &r, g, brush());
        } else {
          f->DrawEllipse(in_.chance(3) ? nullptr : &r, g, pen());
        }
        break;
      }
      case 6: {
        Rect r = rect();
        int sx = coord(), sy = coord(), ex = coord(), ey = coord();
        Graphics* g = surface();
        switch (in_.range(0, 2)) {
          case 0:
            f->FillPie(in_.chance(3) ? nullptr : &r, sx, sy, ex, ey, g, brush());
            break;
          case 1:
            f->DrawPie(in_.chance(3) ? nullptr : &r, sx, sy, ex, ey, g, pen());
            break;
          default:
            f->DrawArc(in_.chance(3) ? nullptr : &r, sx, sy, ex, ey, g, pen());
            break;
        }
        break;
      }
      case 7: {
        std::vector<Point> pts = points();
        f->DrawPolyline(pts.empty() ? nullptr : pts.data(), count(pts.size()), surface(), pen(), in_.u8());
        break;
      }
      case 8: {
        Point a(coord(), coord()), b(coord(), coord());
        Graphics* g = surface();
        if (in_.chance(50)) {
          f->DrawLine(a.X, a.Y, b.X, b.Y, g, pen());
        } else {
          f->DrawLinePoints(in_.chance(3) ? nullptr : &a, &b, g, pen());
        }
        break;
      }
      case 9:
      case 10:
        drawText(f);
        break;
      case 11: {  // bitmaps from handles
        HBITMAP h = canvases_[in_.range(0, 1)]->bitmap();
        if (in_.chance(40)) {
          // A handle of its own, which the facade may be asked to delete.
          HBITMAP spare = qvfuzz::makeDib(in_.range(1, 12), in_.range(1, 12), in_.u8() & 1);
          // A handle given over is the facade's to delete. Otherwise it is deleted here at once,
          // while the bitmap lives on in the pool and has to do without it.
          const bool handOver = in_.chance(50);
          Bitmap* b = f->CreateBitmapFromHandle(spare, nullptr, BYTE(handOver));
          if (!handOver && spare) DeleteObject(spare);
          keep(bitmaps_, b, &Sequence::releaseBitmap);
          break;
        }
        // Starts at a value other than 0, so that the check below shows the call wrote the flag.
        BYTE converted = 7;
        Bitmap* b = f->CreateBitmapFromHandle(in_.chance(5) ? nullptr : h, &converted, 0);
        if (converted != 0) ADD_FAILURE() << "step " << step_ << ": CreateBitmapFromHandle kept the flag";
        keep(bitmaps_, b, &Sequence::releaseBitmap);
        break;
      }
      case 12: {
        Rect dst = rect(), src = rect();
        QVColor fore = color(), back = color();
        HBITMAP h = in_.chance(90) ? canvases_[in_.range(0, 1)]->bitmap() : nullptr;
        if (in_.chance(50)) {
          f->DrawBitmapHandle(h, in_.chance(3) ? nullptr : &dst, &src, in_.u8(), &fore, in_.u8(), &back, surface(),
                              short(smallInt(-10, 300)));
        } else {
          Point dc0(coord(), coord()), sc0(coord(), coord());
          f->DrawBitmapHandleAt(h, &dc0, extent(), extent(), in_.chance(3) ? nullptr : &sc0, extent(), extent(),
                                in_.u8(), &fore, in_.u8(), &back, surface(), short(smallInt(-10, 300)));
        }
        break;
      }
      case 13: {
        Rect dst = rect(), src = rect();
        QVColor fore = color(), back = color();
        Bitmap* b = in_.chance(25) && cache_ ? cachedBitmap() : image();
        if (in_.chance(50)) {
          f->DrawBitmap(b, &dst, in_.chance(3) ? nullptr : &src, in_.u8(), &fore, in_.u8(), &back, surface(),
                        short(smallInt(-10, 300)));
        } else {
          Point dc0(coord(), coord()), sc0(coord(), coord());
          f->DrawBitmapAt(b, &dc0, extent(), extent(), &sc0, extent(), extent(), in_.u8(), &fore, in_.u8(), &back,
                          surface(), short(smallInt(-10, 300)));
        }
        break;
      }
      case 14: {
        Rect r = rect();
        f->CopyImageRect(image(), surface(), in_.chance(3) ? nullptr : &r);
        break;
      }
      case 15: {  // pens and brushes of our own
        QVColor c = color();
        if (in_.chance(50)) {
          Pen* p = nullptr;
          f->CreatePen(in_.chance(3) ? nullptr : &c, short(smallInt(-3, 20)), in_.u8(), &p);
          keep(pens_, p, &Sequence::releasePen);
        } else {
          Brush* b = nullptr;
          if (in_.chance(50)) {
            f->CreateSolidBrushArgb(in_.u8(), in_.u8(), in_.u8(), in_.u8(), &b);
          } else {
            f->CreateSolidBrush(in_.chance(3) ? nullptr : &c, &b);
          }
          keep(brushes_, b, &Sequence::releaseBrush);
        }
        break;
      }
      case 16: {
        QVColor fore = color(), back = color();
        Brush* b = nullptr;
        switch (in_.range(0, 2)) {
          case 0:
            f->CreateHatchBrush(smallInt(-3, 60), &fore, in_.chance(3) ? nullptr : &back, &b);
            break;
          case 1:
            // A later step may release the image while the brush stays in its pool, so brushes
            // also get used after the source of their pattern has gone.
            f->CreatePatternBrush(image(), &fore, &back, scale(), scale(), smallInt(-20, 20), smallInt(-20, 20), &b);
            break;
          default:
            f->CreatePatternBrushRgb(image(), &fore, in_.chance(3) ? nullptr : &back, in_.u8(), in_.u8(), scale(),
                                     scale(), smallInt(-20, 20), smallInt(-20, 20), &b);
            break;
        }
        keep(brushes_, b, &Sequence::releaseBrush);
        break;
      }
      case 17: {
        LOGFONTA lf = description();
        Font* slot = nullptr;
        f->CreateFont(in_.chance(3) ? nullptr : &lf, surface(), &slot);
        keep(fonts_, slot, &Sequence::releaseFont);
        break;
      }
      case 18:
        switch (in_.range(0, 3)) {
          case 0:
            // The comma keeps both calls under the if: a slot exists only when the pool is not
            // empty, and once nulled it is removed at once.
            if (Pen** p = slotIn(pens_)) releasePen(p), compact(pens_);
            break;
          case 1:
            if (Brush** b = slotIn(brushes_)) releaseBrush(b), compact(brushes_);
            break;
          case 2:
            if (Font** x = slotIn(fonts_)) releaseFont(x), compact(fonts_);
            break;
          default:
            if (Bitmap** b = slotIn(bitmaps_)) releaseBitmap(b), compact(bitmaps_);
            break;
        }
        break;
      case 19:
        if (Graphics* g = surface()) f->Flush(g);
        f->SetRenderingOrigin(coord(), coord(), surface());
        break;
      case 20: {  // recordings in memory
        if (recordings_.size() >= 2) break;
        Rect frame = rect(), picture = rect(), source = rect();
        static const int types[] = {3, 4, 5, 0, -1, 1000};
        Recording r;
        f->BeginMetafile(nullptr, in_.pick(types), &frame, &picture, in_.u8(), &source, in_.chance(90) ? dc() : nullptr,
                         &r.surface, &r.metafile, &r.reserved);
        recordings_.push_back(r);
        break;
      }
      case 21:
        if (!recordings_.empty()) {
          const size_t i = size_t(in_.range(0, int(recordings_.size()) - 1));
          if (in_.chance(30)) releaseSurface(&recordings_[i].surface);  // ended with its surface gone
          releaseRecording(recordings_[i]);
          recordings_.erase(recordings_.begin() + ptrdiff_t(i));
        }
        break;
      case 22: {
        Graphics* g = surface();
        HDC h = f->GetGraphicsDC(g);
        if (h && in_.chance(50)) {
          Rect r = rect();
          f->FillRect(&r, g, brush());  // the surface is busy meanwhile
        }
        // A DC that was lent is given back within the step, since nothing else remembers it. The
        // release is sometimes tried with a null handle too.
        if (h || in_.chance(20)) f->ReleaseGraphicsDC(g, &h);
        if (h) ADD_FAILURE() << "step " << step_ << ": ReleaseGraphicsDC left the handle set";
        break;
      }
      case 23: {
        Graphics* g = surface();
        const uint32_t state = f->SaveState(g);
        // Changing the clip between save and restore gives the restore something to undo. About
        // one time in five it gets an arbitrary number instead of the saved one.
        if (in_.chance(60)) {
          Rect r = rect();
          f->SetClipRect(g, &r, nullptr, 0);
        }
        f->RestoreState(g, in_.chance(80) ? state : in_.u32());
        break;
      }
      case 24:
        // A full pool skips the creation rather than evicting. Null from a failed creation is
        // pushed too, and compact() takes it out.
        if (paths_.size() < kPoolCap) paths_.push_back(f->CreatePath(surface()));
        compact(paths_);
        break;
      case 25:
        if (GraphicsPath** p = slotIn(paths_)) {
          f->DeletePath(p);
          compact(paths_);
        }
        break;
      case 26: {
        std::vector<Point> pts = points();
        // The scratch path belongs to the facade, so it is used at once and does not enter paths_,
        // whose entries get deleted.
        GraphicsPath* p = in_.chance(30) ? f->GetScratchPath(surface()) : from(paths_);
        f->AddPathPolygon(pts.empty() ? nullptr : pts.data(), count(pts.size()), p);
        break;
      }
      case 27: {
        HRGN r = nullptr;
        GraphicsPath* p = in_.chance(20) ? f->GetScratchPath(surface()) : from(paths_);
        f->GetPathRegion(surface(), p, in_.chance(5) ? nullptr : &r);
        keepRegion(r);
        break;
      }
      case 28: {
        HRGN r = nullptr;
        const int answer = f->GetClipRegion(surface(), in_.chance(5) ? nullptr : &r);
        if (answer < -1 || answer > 1) ADD_FAILURE() << "step " << step_ << ": GetClipRegion answered " << answer;
        keepRegion(r);
        break;
      }
      case 29: {
        Graphics* g = surface();
        Rect r = rect();
        switch (in_.range(0, 3)) {
          case 0:
            f->SetClipRect(g, in_.chance(5) ? nullptr : &r, in_.chance(40) ? from(regions_) : nullptr, in_.i32());
            break;
          case 1:
            f->SetClipRegion(g, from(regions_, 20));
            break;
          case 2:
            f->ResetClip(g);
            break;
          default:
            // The corners come in any order. Without this the region pool would fill only from the
            // path and clip queries above.
            keepRegion(CreateRectRgn(coord(), coord(), coord(), coord()));
            break;
        }
        break;
      }
      case 30: {  // layers
        if (layers_.size() >= 3) break;
        Layer l;
        if (in_.chance(50)) {
          Rect r = layerRect();
          f->CreateLayer(r.Width, r.Height, in_.u8(), &l.image, &l.surface);
        } else {
          Rect r = layerRect();
          f->CreateLayerForRect(&r, in_.u8(), &l.image, &l.surface);
        }
        if (l.image || l.surface) layers_.push_back(l);
        break;
      }
      case 31:
        if (!layers_.empty()) {
          const size_t i = size_t(in_.range(0, int(layers_.size()) - 1));
          releaseLayer(layers_[i]);
          layers_.erase(layers_.begin() + ptrdiff_t(i));
        }
        break;
      case 32:
        if (!layers_.empty()) {
          // A reference, not a copy: the scroll gets the addresses of both slots and can replace
          // what they hold, and the pool must see the new pointers.
          Layer& l = layers_[size_t(in_.range(0, int(layers_.size()) - 1))];
          // The clip may come from the layer's own surface.
          Graphics* clip = in_.chance(30) ? l.surface : surface();
          f->ScrollLayer(clip, &l.image, &l.surface, in_.i32(), smallInt(-70, 70), smallInt(-70, 70), in_.u8());
        }
        break;
      case 33: {
        Rect dst = rect(), src = rect();
        f->DrawImageScaled(image(), surface(), short(smallInt(-10, 300)), coord(), coord(),
                           in_.chance(5) ? nullptr : &dst, in_.chance(5) ? nullptr : &src);
        break;
      }
      case 34: {
        CachedBitmap* c = nullptr;
        f->CreateCachedBitmap(image(), surface(), &c);
        keep(cached_, c, &Sequence::releaseCached);
        break;
      }
      case 35:
        if (in_.chance(30)) {
          if (CachedBitmap** c = slotIn(cached_)) releaseCached(c), compact(cached_);
        } else {
          // Often another surface than the one the bitmap was cached for, and perhaps after that
          // one has gone.
          f->DrawCachedBitmap(from(cached_), surface(), coord(), coord());
        }
        break;
      case 36: {
        Graphics* g = surface();
        switch (in_.range(0, 6)) {
          case 0:
            f->SetAntiAlias(g, smallInt(-1, 2));
            break;
          case 1:
            f->SetTextAntiAlias(g, smallInt(-1, 2));
            break;
          case 2:
            f->SetInterpolationQuality(g, smallInt(-2, 9));
            break;
          case 3:
            f->SetFillAntiAlias(in_.u8());
            break;
          default: {
            const int a = f->GetAntiAlias(g), t = f->GetTextAntiAlias(g);
            f->GetInterpolationQuality(g);
            f->GetFillAntiAlias();
            (void)a;
            (void)t;
            break;
          }
        }
        break;
      }
      case 37:
        f->MapHatchStyle(in_.i32());
        f->VectorAngle(in_.f64(), in_.f64());
        break;
      case 38:  // the cache alone
        if (!cache_) {
          makeCache();
        } else {
          switch (in_.range(0, 4)) {
            case 0:
              // Dropping the result leaks nothing: the cache still holds the object, or with
              // capacity 0 the helper has put it in a pool.
              cachedPen();
              break;
            case 1:
              cachedBrush();
              break;
            case 2:
              cachedFont(surface());
              break;
            case 3:
              cachedBitmap();
              break;
            default:
              destroyCache();
              break;
          }
        }
        break;
      default:  // facades come and go; the last one stops the platform
        switch (in_.range(0, 3)) {
          case 0:
            makeFacade();
            break;
          case 1:
            // Only the newest facade may go, and neither the last one nor the cache's: objects in
            // the pools still need a facade to be released through.
            if (facades_.size() > 1 && facades_.back() != cacheFacade_) {
              if (!DestroyGdiPlus(facades_.back())) ADD_FAILURE() << "step " << step_ << ": DestroyGdiPlus false";
              facades_.pop_back();
            }
            break;
          case 2:
            if (in_.chance(50)) {
              if (DestroyGdiPlus(nullptr) || DestroyGdiPlusCache(nullptr))
                ADD_FAILURE() << "step " << step_ << ": a null facade or cache was destroyed";
            }
            break;
          default: {  // everything goes, the platform stops, and starts again
            // The same order as in cleanup(): objects need a facade for their release, and the
            // cache must go before the facade it was made on.
            releaseObjects();
            destroyCache();
            for (QVGdiPlus* x : facades_) DestroyGdiPlus(x);
            facades_.clear();
            // Starts as TRUE, so that only a query that reports the stop passes the check.
            BOOL running = TRUE;
            QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
            if (running) ADD_FAILURE() << "step " << step_ << ": the platform runs without a facade";
            makeFacade();
            makeCache();
            break;
          }
        }
        break;
    }
  }

  void drawText(QVGdiPlus* f) {
    char text[40];
    const int n = in_.range(0, 30);
    for (int i = 0; i < n; ++i) {
      const uint8_t c = in_.u8();
      // Byte 98 becomes 'u', as 98 % 26 is 20, while 200, a multiple of 4, stays as it is. A zero
      // byte stays too and ends the string early.
      text[i] = char(c % 4 == 0 ? c : 'a' + c % 26);  // mostly letters, some of any byte
    }
    text[n] = 0;
    static const int lengths[] = {-1, -2, -7, INT_MIN, 0};
    // A positive length does not exceed n, so it covers only bytes written above, though it may
    // run past a zero byte among them.
    int length = in_.chance(50) ? in_.pick(lengths) : in_.range(0, n);
    // The surface is chosen before the font, because a cached font is requested for the surface it
    // will draw on.
    Graphics* g = surface();
    Font* font_ = font(g);
    Brush* b = brush();
    f->DrawText(coord(), coord(), in_.chance(3) ? nullptr : text, length, smallInt(-3600, 3600), g, font_, b, in_.u8(),
                smallInt(-3, 12), color(), in_.u8(), smallInt(-20, 20), smallInt(-20, 20), color(), in_.u8(),
                smallInt(-5, 20), color(), smallInt(-5, 20));
  }

  qvfuzz::Input& in_;
  int step_ = 0;
  std::vector<std::unique_ptr<qvfuzz::Canvas>> canvases_;
  std::vector<QVGdiPlus*> facades_;
  QVGdiPlusCache* cache_ = nullptr;
  QVGdiPlus* cacheFacade_ = nullptr;
  // The index order is that of the arguments of CreateGdiPlusCache. A zero means that objects of
  // that kind are ours to release.
  uint32_t capacity_[6] = {};  // pens, solid, hatch, pattern, bitmaps, fonts
  std::vector<Graphics*> surfaces_;
  std::vector<Layer> layers_;
  std::vector<Recording> recordings_;
  std::vector<Pen*> pens_;
  std::vector<Brush*> brushes_;
  std::vector<Font*> fonts_;
  std::vector<Bitmap*> bitmaps_;
  std::vector<CachedBitmap*> cached_;
  std::vector<GraphicsPath*> paths_;
  std::vector<HRGN> regions_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  resourceModule();
  const UINT before = QVGdipLiveObjectCount();
  qvfuzz::Input in(data, size);
  {
    // The inner block ends before the checks, so the destructor has released the objects and
    // facades by then.
    Sequence sequence(in);
    sequence.run();
  }
  BOOL running = TRUE;
  QVGdipGetStartupState(&running, nullptr, nullptr, nullptr);
  if (running) ADD_FAILURE() << "the platform runs after the last facade went";
  // Compared with the count from before rather than with zero, since the shared resource module
  // outlives the sequence and may hold objects of its own.
  if (QVGdipLiveObjectCount() != before) ADD_FAILURE() << "the sequence left native objects";
  return 0;
}
