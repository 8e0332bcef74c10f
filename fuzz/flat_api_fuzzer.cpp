// Call sequences over the flat API, driven by the fuzzer's bytes: each step
// picks a call from a table and its arguments from live, deleted, null,
// garbage and wrong-kind handles and from extreme numbers (NaN, infinities,
// huge values). Every call must answer a known Status; at the end the pool is
// deleted and no native object may be left. A failure prints the step and
// the call and aborts, so the fuzzer keeps the input.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fuzz_canvas.h"
#include "fuzz_failure.h"
#include "fuzz_input.h"
#include "fuzz_platform.h"
#include "gdiplus.h"
#include "gdiplus/core/test_switches.h"

namespace {

using namespace Gdiplus;

// Tags each pooled handle with the sort of object it should be, and serves as the index into live_
// and dead_. kKinds sizes those arrays and also stands for "found in no pool" in remove(). A new
// value needs an entry in cleanup()'s order list and its own case in the switch there. Without the
// first its objects outlive the sequence, and without the second they go to
// GdipDeleteStringFormat.
enum Kind {
  kBitmap,
  kGraphics,
  kMatrix,
  kPath,
  kRegion,
  kPen,
  kBrush,
  kAttr,
  kCached,
  kFont,
  kFamily,
  kFormat,
  kKinds
};

// Limits the live handles of one kind. adopt() does not enforce it, so a step that creates an
// object asks full() before making the call.
constexpr size_t kPoolCap = 10;
// Upper bound on steps for one input; run() stops sooner when the bytes are used up.
constexpr int kMaxSteps = 400;
// Length of the arrays handed to counted calls. count() gives no positive answer above it, so a
// larger range there would need larger arrays here.
constexpr int kMaxCount = 8;
// Rows, and 32-bit words in a row, of each scan_ buffer: 32 x 32 words, or 4096 bytes with 128
// bytes to a row.
constexpr int kScanSide = 32;

// Holds the state of one fuzz input: the handle pools, the canvases and pixel buffers lent to the
// platform, and the table of steps. The table's lambdas capture this, so the object has to stay
// where it was built.
class Sequence {
 public:
  // Makes two 48 x 40 canvases that differ in the last constructor argument, true for the second.
  // The canvases and pixel buffers are ready before a step can run, since steps index them without
  // checking.
  explicit Sequence(qvfuzz::Input& in) : in_(in) {
    for (int i = 0; i < 2; ++i) canvases_.push_back(std::make_unique<qvfuzz::Canvas>(48, 40, i == 1));
    for (auto& b : scan_) b.assign(kScanSide * kScanSide, 0xFF336699u);
    buildTable();
  }

  // Performs up to the given number of steps, then deletes what is left. cleanup() runs even if no
  // step was taken, so run() leaves no pooled handles behind for the caller's object count.
  void run(int steps) {
    for (step_ = 0; step_ < steps && !in_.empty(); ++step_) {
      // The drawn number is a position in the table, so inserting or moving an entry can change
      // which calls a saved input makes.
      auto& op = table_[uniform(0, int(table_.size()) - 1)];
      op_ = op.first;
      // Clears the previous step's choice, so a message shows -1 for a call that has no group of
      // variants.
      variant_ = -1;
      op.second();
    }
    // Makes failure messages name the final deletes and not the last table entry that ran.
    op_ = "cleanup";
    cleanup();
  }

 private:
  // ---- random values ------------------------------------------------------
  int uniform(int lo, int hi) { return in_.range(lo, hi); }
  // Compares a draw from 0 to 99 with the percentage: chance(30) holds for 0 to 29, which is 30 of
  // the 100 values.
  bool chance(int percent) { return uniform(0, 99) < percent; }
  // Picks which call of a group runs, and remembers it for failure messages.
  int variant(int last) { return variant_ = uniform(0, last); }

  // About a third of the answers come from the special list. The others are tenths from -40.0 to
  // 120.0; a draw of 123, for instance, gives 12.3.
  REAL real() {
    static const REAL special[] = {0.0f,
                                   -0.0f,
                                   1.0f,
                                   -1.0f,
                                   0.5f,
                                   63.0f,
                                   200.0f,
                                   -200.0f,
                                   1e30f,
                                   -1e30f,
                                   FLT_MAX,
                                   -FLT_MAX,
                                   1e-30f,
                                   360.0f,
                                   1e6f,
                                   std::numeric_limits<REAL>::quiet_NaN(),
                                   std::numeric_limits<REAL>::infinity(),
                                   -std::numeric_limits<REAL>::infinity()};
    if (chance(35)) {
      return special[uniform(0, int(std::size(special)) - 1)];
    }
    return REAL(uniform(-400, 1200)) / 10.0f;
  }
  // About 30 percent of the answers are edge values, the others -40 to 120. Used as both position
  // and extent, the largest ones make a sum such as x + width exceed the INT range, for example
  // INT_MAX + 2.
  INT integer() {
    static const INT special[] = {0, 1, -1, 2, 7, 63, 64, 65, INT_MAX, INT_MIN, INT_MAX - 1, -100000, 100000, 1 << 20};
    if (chance(30)) {
      return special[uniform(0, int(std::size(special)) - 1)];
    }
    return uniform(-40, 120);
  }
  // Bitmap sides: small ones, and ones the platform must refuse.
  INT side() {
    static const INT sides[] = {0, -1, 1, 2, 7, 16, 33, 64, 65536, INT_MAX, INT_MIN};
    return sides[uniform(0, int(std::size(sides)) - 1)];
  }
  // Enumeration values: mostly in [0, n), sometimes out of range.
  template <class E>
  E enumeration(int n) {
    // Values far from the valid range, as opposed to E(n), which lies just past its end.
    static const INT bad[] = {-1, 255, INT_MAX, INT_MIN};
    if (chance(85)) return E(uniform(0, n - 1));
    // Reached in 15 percent of draws. For enumeration<CombineMode>(6) the usual answers are 0 to
    // 5; here 30 percent give 6 and the others one of the four bad values.
    return chance(30) ? E(n) : E(bad[uniform(0, 3)]);
  }
  ARGB color() { return ARGB(in_.u32()); }
  // Nine draws in ten give 0 to 8, and the others split between -1 and INT_MIN. A call may
  // therefore get too few elements or a negative number, but not a positive count beyond the
  // arrays' length.
  INT count() { return chance(90) ? uniform(0, kMaxCount) : (chance(50) ? -1 : INT_MIN); }
  PixelFormat format() {
    static const PixelFormat formats[] = {
        PixelFormat32bppARGB, PixelFormat32bppPARGB, PixelFormat32bppRGB, PixelFormat24bppRGB, 0,
        0x12345678,           PixelFormat(-1)};
    // Entries are equally likely, so a named format comes up in four draws of seven.
    return formats[uniform(0, int(std::size(formats)) - 1)];
  }

  // Point and rectangle arrays sized to hold any count() answer; null now and then.
  std::vector<PointF> pointsF() {
    // Fills all eight elements whatever count is drawn later, so a call that reads up to its count
    // sees values taken from the input.
    std::vector<PointF> v(kMaxCount);
    for (auto& p : v) p = PointF(real(), real());
    return v;
  }
  std::vector<Point> pointsI() {
    std::vector<Point> v(kMaxCount);
    for (auto& p : v) p = Point(integer(), integer());
    return v;
  }
  // Answers null in 5 percent of draws. The count is drawn separately, so null can arrive together
  // with a positive count. The pointer belongs to the vector, which callers keep in a local until
  // the call returns.
  template <class T>
  const T* arrayOrNull(const std::vector<T>& v) {
    return chance(5) ? nullptr : v.data();
  }

  // ---- handles --------------------------------------------------------------
  void* pick(Kind k) {
    // One draw sorts the answer into bands: 0 to 64 live, 65 to 74 deleted, 75 to 82 null, 83 to
    // 91 another kind, 92 to 99 garbage. An empty pool lets the draw fall to the next test: a 40
    // with nothing live gives a deleted handle, and null if there is none of those either.
    int r = uniform(0, 99);
    if (r < 65 && !live_[k].empty()) return live_[k][uniform(0, int(live_[k].size()) - 1)];
    // A deleted address may since have been given to a new object, even one of another kind.
    // Callers that care ask isLive() and don't rely on the band the handle came from.
    if (r < 75 && !dead_[k].empty()) return dead_[k][uniform(0, int(dead_[k].size()) - 1)];
    if (r < 83) return nullptr;
    if (r < 92) {
      // Drawing the requested kind itself, or one with an empty pool, gives null, so wrong-kind
      // handles are rarer than the width of this band suggests.
      int other = uniform(0, kKinds - 1);
      if (other != k && !live_[other].empty()) return live_[other][uniform(0, int(live_[other].size()) - 1)];
      return nullptr;
    }
    // Fixed addresses that come from no pool. The called function has to answer a status for them
    // too, so it can't find out what they are by reading through them.
    static const uintptr_t garbage[] = {1, 0xdeadbeef, ~uintptr_t(0), 0x10000, uintptr_t(0x7fffffff) << 16};
    return reinterpret_cast<void*>(garbage[uniform(0, int(std::size(garbage)) - 1)]);
  }
  // Gives the picked address the type a call expects. The cast checks nothing: h<GpPen>(kPen) may
  // return null, garbage or the address of a live brush, so the result may be passed to the API
  // but not dereferenced here.
  template <class T>
  T* h(Kind k) {
    return static_cast<T*>(pick(k));
  }

  // Asked before the create call, because an object made and then not pooled would be left over at
  // the end.
  bool full(Kind k) const { return live_[k].size() >= kPoolCap; }
  // Takes the out-pointer by reference: it is read after the call filled it.
  template <class T>
  void adopt(Kind k, GpStatus s, T* const& obj) {
    // A failed status is a normal answer and nothing is stored. Ok puts the object in the pool,
    // which makes this class responsible for deleting it, and Ok with null is a failure. T is
    // deduced so that obj binds to the caller's own variable; a void* const& parameter would bind
    // to a converted temporary that could hold the value from before the call.
    if (s == Ok && obj)
      live_[k].push_back(obj);
    else if (s == Ok)
      ADD_FAILURE() << where() << " answered Ok without an object";
  }
  // The generic families and formats are shared singletons: the same handle
  // on every call, and a delete leaves them alive.
  template <class T>
  void adoptShared(Kind k, GpStatus s, T* const& obj) {
    // Failed statuses and missing objects get the same handling as for ordinary handles.
    if (s != Ok || !obj) return adopt(k, s, obj);
    // Lets remove() accept an Ok delete without moving the handle to the deleted pool.
    shared_.insert(obj);
    // Keeps one entry per shared handle; otherwise repeated calls would fill the pool's ten places
    // with the same address.
    for (void* o : live_[k])
      if (o == obj) return;
    live_[k].push_back(obj);
  }
  // Moves the first matching entry from the live to the deleted pool, and does nothing if there is
  // no match.
  void forget(Kind k, void* obj) {
    auto& v = live_[k];
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == obj) {
        v.erase(v.begin() + long(i));
        dead_[k].push_back(obj);
        // Keeps the 32 most recent deleted handles and drops the oldest.
        if (dead_[k].size() > 32) dead_[k].erase(dead_[k].begin());
        return;
      }
  }
  // Looks the address up in the pools without touching the object, so null, garbage and deleted
  // handles may be passed. Pools are searched in Kind order and the first hit decides. *kind is
  // written just on a hit, so the caller sets a starting value.
  bool isLive(void* obj, Kind* kind = nullptr) const {
    for (int k = 0; k < kKinds; ++k)
      for (void* o : live_[k])
        if (o == obj) {
          if (kind) *kind = Kind(k);
          return true;
        }
    return false;
  }

  // Names the step, the call and the variant for a failure message; a variant of -1 means that the
  // call does not belong to a group.
  std::string where() const {
    return "step " + std::to_string(step_) + " call " + op_ + " variant " + std::to_string(variant_);
  }
  // Reports a status outside 0 to 21, the numeric range of the Status values, and hands the status
  // back so that calls can be nested or compared with Ok. An error status is not a failure here,
  // since most arguments may be invalid.
  GpStatus check(GpStatus s) {
    if (INT(s) < 0 || INT(s) > 21) ADD_FAILURE() << where() << " answered status " << INT(s);
    return s;
  }

  // A delete of a handle that is not a live object of the kind must fail and
  // leave that object alone; a live one moves to the deleted pool.
  void remove(Kind k, const std::function<GpStatus(void*)>& del) {
    // Picks a handle that may be live, deleted, null, garbage or of another kind.
    void* obj = pick(k);
    // Stays kKinds if the address is in no pool. If pick(kPen) returns a live brush, it becomes
    // kBrush, liveOfKind is false and an Ok from the delete is reported.
    Kind actual = kKinds;
    bool liveOfKind = isLive(obj, &actual) && actual == k;
    GpStatus s = check(del(obj));
    // A refused delete of a live object is accepted at this point: the object stays in the pool
    // and cleanup() tries again. A shared handle also stays, because its delete answers Ok without
    // ending it.
    if (s != Ok || shared_.count(obj)) return;
    if (!liveOfKind) {
      ADD_FAILURE() << where() << " answered Ok for a handle that is not a live object of its kind";
      return;
    }
    forget(k, obj);
    // A deleted graphics can no longer give back its DC. If the entry stayed, a later
    // GdipReleaseDC step would use the dead handle and report the refusal as a failure. For
    // handles without an entry this does nothing.
    heldDc_.erase(obj);
  }

  // The name is stored as a bare pointer, and op_ points to it as well, so it has to be a string
  // literal or something else that outlives the table.
  void add(const char* name, std::function<void()> fn) { table_.emplace_back(name, std::move(fn)); }
  void buildTable();
  void cleanup();

  // Borrowed; the Input has to outlive this object.
  qvfuzz::Input& in_;
  int step_ = 0;
  const char* op_ = "";
  int variant_ = -1;
  // Handles that still have to be deleted, one list for each kind. Null is not among them, because
  // adopt() refuses it.
  std::vector<void*> live_[kKinds];
  // Addresses of deleted objects, kept so that calls can be tried with stale handles.
  std::vector<void*> dead_[kKinds];
  // Maps a graphics to the DC it has lent out. An entry lasts from a successful GdipGetDC until
  // the release or the deletion of the graphics.
  std::map<void*, HDC> heldDc_;
  // Recent save tokens from any graphics. The owner is not recorded, so a token may be tried on a
  // graphics that did not issue it.
  std::vector<GraphicsState> saved_;
  // Handles from the generic family and format getters, whose delete answers Ok without removing
  // them.
  std::set<void*> shared_;
  // Supply the DCs and bitmaps that graphics and images are made from, so they have to last until
  // those graphics are deleted.
  std::vector<std::unique_ptr<qvfuzz::Canvas>> canvases_;
  // Pixel memory lent to bitmaps by GdipCreateBitmapFromScan0, which uses the caller's buffer in
  // place. The vectors must not be resized while a bitmap lives, and several bitmaps may share one
  // of them.
  std::vector<uint32_t> scan_[4];
  std::vector<std::pair<const char*, std::function<void()>>> table_;
};

// Registers the steps. A lambda draws its arguments when it runs, not when it is registered, so
// the same entry behaves differently each time. Calls in a step are wrapped in check(), new
// objects go through adopt() and deletes of pooled objects through remove(); an object that
// bypasses the pool must be released within its own step.
void Sequence::buildTable() {
  // Bitmaps and images.
  add("GdipCreateBitmapFromScan0(null)", [this] {
    if (full(kBitmap)) return;
    GpBitmap* b = nullptr;
    adopt(kBitmap, check(GdipCreateBitmapFromScan0(side(), side(), integer(), format(), nullptr, &b)), b);
  });
  add("GdipCreateBitmapFromScan0(buffer)", [this] {
    if (full(kBitmap)) return;
    // The buffer holds kScanSide rows of kScanSide words: only strides and
    // sizes that stay inside it, plus strides the platform must refuse.
    INT w = uniform(0, kScanSide), hgt = uniform(0, kScanSide);
    static const INT badStrides[] = {0, -1, 3, 1};
    // Rows are normally packed at four bytes a pixel: w = 10 gives a stride of 40, and the largest
    // case, 32 rows of 128 bytes, fills the 4096-byte buffer exactly. The other strides include
    // none that is a positive multiple of 4.
    INT stride = chance(80) ? w * 4 : badStrides[uniform(0, 3)];
    GpBitmap* b = nullptr;
    // The choice ignores which buffers are already in use, so bitmaps with different sizes and
    // formats can overlap in memory.
    auto& buf = scan_[uniform(0, 3)];
    adopt(kBitmap, check(GdipCreateBitmapFromScan0(w, hgt, stride, format(), reinterpret_cast<BYTE*>(buf.data()), &b)),
          b);
  });
  add("GdipCreateBitmapFromHBITMAP", [this] {
    if (full(kBitmap)) return;
    GpBitmap* b = nullptr;
    // One time in five an address picked for the image pool is passed where a GDI bitmap handle is
    // expected.
    HBITMAP hbm = chance(80) ? canvases_[uniform(0, 1)]->bitmap() : reinterpret_cast<HBITMAP>(pick(kBitmap));
    adopt(kBitmap, check(GdipCreateBitmapFromHBITMAP(hbm, nullptr, &b)), b);
  });
  add("GdipCloneImage", [this] {
    if (full(kBitmap)) return;
    GpImage* c = nullptr;
    adopt(kBitmap, check(GdipCloneImage(h<GpImage>(kBitmap), &c)), c);
  });
  add("GdipCloneBitmapAreaI", [this] {
    if (full(kBitmap)) return;
    GpBitmap* c = nullptr;
    // Position and size are drawn independently, so the area may lie outside the source, be empty
    // or negative, or have an edge beyond the INT range.
    adopt(kBitmap,
          check(GdipCloneBitmapAreaI(integer(), integer(), side(), side(), format(), h<GpBitmap>(kBitmap), &c)), c);
  });
  add("GdipDisposeImage",
      [this] { remove(kBitmap, [](void* o) { return GdipDisposeImage(static_cast<GpImage*>(o)); }); });
  add("image getters", [this] {
    // One handle serves all six getters, so a bad handle is tried on each of them in the same
    // step.
    GpImage* img = h<GpImage>(kBitmap);
    UINT u = 0;
    REAL r = 0;
    ImageType t;
    PixelFormat f = 0;
    check(GdipGetImageType(img, &t));
    check(GdipGetImageWidth(img, chance(10) ? nullptr : &u));
    check(GdipGetImageHeight(img, &u));
    check(GdipGetImagePixelFormat(img, &f));
    check(GdipGetImageHorizontalResolution(img, &r));
    check(GdipGetImageVerticalResolution(img, &r));
  });
  add("GdipBitmapSetResolution", [this] { check(GdipBitmapSetResolution(h<GpBitmap>(kBitmap), real(), real())); });
  add("GdipBitmapGet/SetPixel", [this] {
    ARGB c = 0;
    check(GdipBitmapGetPixel(h<GpBitmap>(kBitmap), integer(), integer(), chance(10) ? nullptr : &c));
    check(GdipBitmapSetPixel(h<GpBitmap>(kBitmap), integer(), integer(), color()));
  });
  add("GdipBitmapLockBits", [this] {
    GpBitmap* b = h<GpBitmap>(kBitmap);
    Rect rect(integer(), integer(), integer(), integer());
    BitmapData data{};
    // Mostly 1 to 3, which are read, write and both; otherwise any integer, including undefined
    // bits.
    UINT flags = chance(80) ? UINT(uniform(1, 3)) : UINT(integer());
    if (check(GdipBitmapLockBits(b, chance(20) ? nullptr : &rect, flags, format(), &data)) == Ok) {
      // Without a pointer, rows or a stride there is no byte that the step could expect to read.
      if (data.Scan0 && data.Height > 0 && data.Stride != 0) {
        // The lent pointer must be readable.
        auto* first = static_cast<BYTE*>(data.Scan0);
        // volatile keeps the compiler from dropping a read whose value is not used, so a bad
        // pointer shows up here.
        volatile BYTE x = first[0];
        (void)x;
      }
      // The lock is given back within the step, so that it does not block later steps on this
      // bitmap. After a successful lock the unlock has to succeed.
      if (check(GdipBitmapUnlockBits(b, &data)) != Ok) ADD_FAILURE() << where() << " could not unlock";
    }
    // Tries an unlock with a zeroed BitmapData that no lock has filled, on a newly picked handle.
    // Any known status will do.
    BitmapData stray{};
    check(GdipBitmapUnlockBits(h<GpBitmap>(kBitmap), &stray));
  });

  // Graphics.
  add("GdipGetImageGraphicsContext", [this] {
    if (full(kGraphics)) return;
    GpGraphics* g = nullptr;
    // The bitmap may be disposed by a later step while this graphics is still in the pool, so
    // drawing through a graphics whose image handle is gone is among the cases tried.
    adopt(kGraphics, check(GdipGetImageGraphicsContext(h<GpImage>(kBitmap), &g)), g);
  });
  add("GdipCreateFromHDC", [this] {
    if (full(kGraphics)) return;
    GpGraphics* g = nullptr;
    // Usually a real canvas DC; otherwise an address picked for the region pool, reinterpreted as
    // a DC.
    HDC dc = chance(85) ? canvases_[uniform(0, 1)]->dc() : reinterpret_cast<HDC>(pick(kRegion));
    adopt(kGraphics, check(chance(50) ? GdipCreateFromHDC(dc, &g) : GdipCreateFromHDC2(dc, nullptr, &g)), g);
  });
  add("GdipDeleteGraphics",
      [this] { remove(kGraphics, [](void* o) { return GdipDeleteGraphics(static_cast<GpGraphics*>(o)); }); });
  add("GdipGetDC", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    HDC dc = nullptr;
    if (check(GdipGetDC(g, &dc)) == Ok) {
      // A graphics lends one DC at a time, so Ok while an entry exists breaks that rule.
      if (heldDc_.count(g)) ADD_FAILURE() << where() << " handed out a second DC";
      // Remembered past the end of the step, so later steps also meet this graphics while its DC
      // is out.
      heldDc_[g] = dc;
    }
  });
  add("GdipReleaseDC", [this] {
    // Four times in five, if a DC is out, it goes back to the graphics that lent it, and that has
    // to succeed.
    if (!heldDc_.empty() && chance(80)) {
      auto it = heldDc_.begin();
      std::advance(it, uniform(0, int(heldDc_.size()) - 1));
      if (check(GdipReleaseDC(static_cast<GpGraphics*>(it->first), it->second)) != Ok)
        ADD_FAILURE() << where() << " refused its own DC";
      heldDc_.erase(it);
      return;
    }
    GpGraphics* g = h<GpGraphics>(kGraphics);
    // Skips a graphics with a lent DC: if it accepted the canvas DC below, the hold would end
    // while heldDc_ still listed it, and the later proper release would count as a failure.
    if (heldDc_.count(g)) return;
    check(GdipReleaseDC(g, canvases_[0]->dc()));
  });
  add("graphics modes", [this] {
    // The settings a valid graphics accepts stay in force, so they shape what later drawing steps
    // on it do.
    GpGraphics* g = h<GpGraphics>(kGraphics);
    check(GdipSetPageUnit(g, enumeration<Unit>(7)));
    check(GdipSetPageScale(g, real()));
    check(GdipSetCompositingMode(g, enumeration<CompositingMode>(2)));
    check(GdipSetCompositingQuality(g, enumeration<CompositingQuality>(5)));
    check(GdipSetSmoothingMode(g, enumeration<SmoothingMode>(6)));
    check(GdipSetTextRenderingHint(g, enumeration<TextRenderingHint>(6)));
    // A negative draw wraps to a large unsigned value: -1 becomes 4294967295.
    check(GdipSetTextContrast(g, UINT(integer())));
    check(GdipSetInterpolationMode(g, enumeration<InterpolationMode>(8)));
    check(GdipSetPixelOffsetMode(g, enumeration<PixelOffsetMode>(5)));
    check(GdipSetRenderingOrigin(g, integer(), integer()));
    check(GdipFlush(g, enumeration<FlushIntention>(2)));
  });
  add("graphics getters", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    // The outputs start unset and are not read; what this step checks is the statuses.
    REAL r;
    Unit u;
    CompositingMode cm;
    CompositingQuality cq;
    SmoothingMode sm;
    TextRenderingHint th;
    UINT c;
    InterpolationMode im;
    PixelOffsetMode pm;
    INT x, y;
    check(GdipGetDpiX(g, &r));
    check(GdipGetDpiY(g, chance(10) ? nullptr : &r));
    check(GdipGetPageUnit(g, &u));
    check(GdipGetPageScale(g, &r));
    check(GdipGetCompositingMode(g, &cm));
    check(GdipGetCompositingQuality(g, &cq));
    check(GdipGetSmoothingMode(g, &sm));
    check(GdipGetTextRenderingHint(g, &th));
    check(GdipGetTextContrast(g, &c));
    check(GdipGetInterpolationMode(g, &im));
    check(GdipGetPixelOffsetMode(g, &pm));
    check(GdipGetRenderingOrigin(g, &x, chance(10) ? nullptr : &y));
  });
  add("world transform", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    // Drawn before the variant, so it uses up input even for the cases that take no order.
    auto order = enumeration<MatrixOrder>(2);
    switch (variant(6)) {
      case 0:
        check(GdipSetWorldTransform(g, h<GpMatrix>(kMatrix)));
        break;
      case 1:
        // Writes into a matrix from the pool, so a success also changes what later steps find in
        // that matrix.
        check(GdipGetWorldTransform(g, h<GpMatrix>(kMatrix)));
        break;
      case 2:
        check(GdipResetWorldTransform(g));
        break;
      case 3:
        check(GdipMultiplyWorldTransform(g, h<GpMatrix>(kMatrix), order));
        break;
      case 4:
        check(GdipTranslateWorldTransform(g, real(), real(), order));
        break;
      case 5:
        check(GdipScaleWorldTransform(g, real(), real(), order));
        break;
      default:
        check(GdipRotateWorldTransform(g, real(), order));
        break;
    }
  });
  add("GdipTransformPoints", [this] {
    auto pf = pointsF();
    auto pi = pointsI();
    GpGraphics* g = h<GpGraphics>(kGraphics);
    auto dst = enumeration<CoordinateSpace>(3), src = enumeration<CoordinateSpace>(3);
    // The points are transformed in place. Each call gets its own count, and the vectors are
    // discarded afterwards.
    check(GdipTransformPoints(g, dst, src, chance(5) ? nullptr : pf.data(), count()));
    check(GdipTransformPointsI(g, dst, src, chance(5) ? nullptr : pi.data(), count()));
  });
  add("save/restore", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    GraphicsState state = 0;
    if (chance(50) && check(GdipSaveGraphics(g, &state)) == Ok) saved_.push_back(state);
    // The token may belong to another graphics, may have been restored already, or may be an
    // arbitrary number; a restore has to answer a status in each case.
    GraphicsState restore =
        (!saved_.empty() && chance(70)) ? saved_[uniform(0, int(saved_.size()) - 1)] : GraphicsState(integer());
    check(GdipRestoreGraphics(g, restore));
    // Forgets the oldest token once there are more than 16. The graphics keeps its saved state;
    // just the number is lost here.
    if (saved_.size() > 16) saved_.erase(saved_.begin());
  });
  add("GdipGraphicsClear", [this] { check(GdipGraphicsClear(h<GpGraphics>(kGraphics), color())); });

  // Clipping.
  add("clip calls", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    auto mode = enumeration<CombineMode>(6);
    switch (variant(9)) {
      case 0:
        check(GdipSetClipRect(g, real(), real(), real(), real(), mode));
        break;
      case 1:
        check(GdipSetClipRectI(g, integer(), integer(), integer(), integer(), mode));
        break;
      case 2:
        check(GdipSetClipPath(g, h<GpPath>(kPath), mode));
        break;
      case 3:
        check(GdipSetClipRegion(g, h<GpRegion>(kRegion), mode));
        break;
      case 4:
        // The source graphics is picked separately and may be the same as g.
        check(GdipSetClipGraphics(g, h<GpGraphics>(kGraphics), mode));
        break;
      case 5: {
        // A real GDI region made for this one call. The clip does not take ownership of it.
        HRGN rgn = CreateRectRgn(integer(), integer(), integer(), integer());
        check(GdipSetClipHrgn(g, chance(80) ? rgn : reinterpret_cast<HRGN>(pick(kPath)), mode));
        // Deletes the region even when a different handle was passed above; otherwise the GDI
        // handle would leak.
        if (rgn) DeleteObject(rgn);
        break;
      }
      case 6:
        check(GdipResetClip(g));
        break;
      case 7:
        check(chance(50) ? GdipTranslateClip(g, real(), real()) : GdipTranslateClipI(g, integer(), integer()));
        break;
      default:
        // Stores the clip in a region from the pool, so a later step may combine it or use it as a
        // clip again.
        check(GdipGetClip(g, h<GpRegion>(kRegion)));
        break;
    }
  });
  add("clip queries", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    BOOL b;
    RectF rf;
    Rect ri;
    check(GdipIsClipEmpty(g, &b));
    check(GdipGetClipBounds(g, chance(10) ? nullptr : &rf));
    check(GdipGetClipBoundsI(g, &ri));
  });

  // Matrices.
  add("GdipCreateMatrix", [this] {
    if (full(kMatrix)) return;
    GpMatrix* m = nullptr;
    // Gives 30 percent new identity matrices, then splits the remaining 70 evenly between explicit
    // elements and a clone, 35 percent each.
    if (chance(30))
      adopt(kMatrix, check(GdipCreateMatrix(&m)), m);
    else if (chance(50))
      adopt(kMatrix, check(GdipCreateMatrix2(real(), real(), real(), real(), real(), real(), &m)), m);
    else
      adopt(kMatrix, check(GdipCloneMatrix(h<GpMatrix>(kMatrix), &m)), m);
  });
  add("GdipDeleteMatrix",
      [this] { remove(kMatrix, [](void* o) { return GdipDeleteMatrix(static_cast<GpMatrix*>(o)); }); });
  add("matrix calls", [this] {
    GpMatrix* m = h<GpMatrix>(kMatrix);
    auto order = enumeration<MatrixOrder>(2);
    // Room for the six elements that GdipGetMatrixElements writes.
    REAL out[6];
    BOOL b;
    auto pf = pointsF();
    auto pi = pointsI();
    switch (variant(10)) {
      case 0:
        check(GdipSetMatrixElements(m, real(), real(), real(), real(), real(), real()));
        break;
      case 1:
        check(GdipGetMatrixElements(m, chance(10) ? nullptr : out));
        break;
      case 2:
        // Both operands come from the same pool and may be one object, so multiplying a matrix by
        // itself is covered.
        check(GdipMultiplyMatrix(m, h<GpMatrix>(kMatrix), order));
        break;
      case 3:
        check(GdipTranslateMatrix(m, real(), real(), order));
        break;
      case 4:
        check(GdipScaleMatrix(m, real(), real(), order));
        break;
      case 5:
        check(GdipRotateMatrix(m, real(), order));
        break;
      case 6:
        // A scale by zero in an earlier step leaves a matrix without an inverse, so a refusal is
        // an ordinary answer here.
        check(GdipInvertMatrix(m));
        break;
      case 7:
        check(GdipTransformMatrixPoints(m, chance(5) ? nullptr : pf.data(), count()));
        break;
      case 8:
        check(GdipTransformMatrixPointsI(m, chance(5) ? nullptr : pi.data(), count()));
        break;
      case 9:
        check(GdipIsMatrixIdentity(m, &b));
        break;
      default:
        check(GdipIsMatrixInvertible(m, &b));
        break;
    }
  });

  // Paths.
  add("GdipCreatePath", [this] {
    if (full(kPath)) return;
    GpPath* p = nullptr;
    if (chance(70))
      adopt(kPath, check(GdipCreatePath(enumeration<FillMode>(2), &p)), p);
    else
      adopt(kPath, check(GdipClonePath(h<GpPath>(kPath), &p)), p);
  });
  add("GdipDeletePath", [this] { remove(kPath, [](void* o) { return GdipDeletePath(static_cast<GpPath*>(o)); }); });
  add("path add calls", [this] {
    GpPath* p = h<GpPath>(kPath);
    // Both arrays are filled before the variant is drawn, so the step spends input on them even if
    // the case takes plain coordinates.
    auto pf = pointsF();
    auto pi = pointsI();
    switch (variant(17)) {
      case 0:
        check(GdipAddPathLine(p, real(), real(), real(), real()));
        break;
      case 1:
        check(GdipAddPathLineI(p, integer(), integer(), integer(), integer()));
        break;
      case 2:
        check(GdipAddPathLine2(p, arrayOrNull(pf), count()));
        break;
      case 3:
        check(GdipAddPathLine2I(p, arrayOrNull(pi), count()));
        break;
      case 4:
        check(GdipAddPathBezier(p, real(), real(), real(), real(), real(), real(), real(), real()));
        break;
      case 5:
        check(GdipAddPathBezierI(p, integer(), integer(), integer(), integer(), integer(), integer(), integer(),
                                 integer()));
        break;
      case 6:
        check(GdipAddPathBeziers(p, arrayOrNull(pf), count()));
        // A chain of Bezier curves needs one start point and three more for each curve, so of the
        // counts 0 to 8 just 4 and 7 form whole curves.
        break;
      case 7:
        check(GdipAddPathBeziersI(p, arrayOrNull(pi), count()));
        break;
      case 8:
        check(GdipAddPathPolygon(p, arrayOrNull(pf), count()));
        break;
      case 9:
        check(GdipAddPathPolygonI(p, arrayOrNull(pi), count()));
        break;
      case 10:
        check(GdipAddPathRectangle(p, real(), real(), real(), real()));
        break;
      case 11:
        check(GdipAddPathRectangleI(p, integer(), integer(), integer(), integer()));
        break;
      case 12:
        check(GdipAddPathEllipse(p, real(), real(), real(), real()));
        break;
      case 13:
        check(GdipAddPathEllipseI(p, integer(), integer(), integer(), integer()));
        break;
      case 14:
        check(GdipAddPathArc(p, real(), real(), real(), real(), real(), real()));
        break;
      case 15:
        check(GdipAddPathArcI(p, integer(), integer(), integer(), integer(), real(), real()));
        break;
      case 16:
        check(GdipAddPathPie(p, real(), real(), real(), real(), real(), real()));
        break;
      default:
        check(GdipAddPathPieI(p, integer(), integer(), integer(), integer(), real(), real()));
        break;
    }
  });
  add("path calls", [this] {
    GpPath* p = h<GpPath>(kPath);
    FillMode fm;
    INT n = 0;
    // The output buffers have kMaxCount elements, and the count passed with them tells the call
    // how much room it has. A path with more points than that count has to be refused, not written
    // past the end.
    std::vector<PointF> pts(kMaxCount);
    std::vector<BYTE> types(kMaxCount);
    RectF bounds;
    switch (variant(9)) {
      case 0:
        check(GdipResetPath(p));
        break;
      case 1:
        check(GdipSetPathFillMode(p, enumeration<FillMode>(2)));
        break;
      case 2:
        check(GdipGetPathFillMode(p, &fm));
        break;
      case 3:
        check(GdipStartPathFigure(p));
        break;
      case 4:
        check(GdipClosePathFigure(p));
        break;
      case 5:
        check(GdipGetPointCount(p, chance(10) ? nullptr : &n));
        break;
      case 6:
        check(GdipGetPathPoints(p, pts.data(), count()));
        break;
      case 7:
        check(GdipGetPathTypes(p, types.data(), count()));
        break;
      case 8:
        // Matrix and pen are optional in this call, so a null pick is also the valid form without
        // a transform or an outline.
        check(GdipGetPathWorldBounds(p, &bounds, h<GpMatrix>(kMatrix), h<GpPen>(kPen)));
        break;
      default:
        // Widening replaces the path with its outline, so the result stays in the pool and may be
        // widened again.
        check(GdipWidenPath(p, h<GpPen>(kPen), h<GpMatrix>(kMatrix), real()));
        break;
    }
  });

  // Regions.
  add("GdipCreateRegion", [this] {
    if (full(kRegion)) return;
    GpRegion* r = nullptr;
    RectF rf(real(), real(), real(), real());
    Rect ri(integer(), integer(), integer(), integer());
    switch (variant(5)) {
      case 0:
        adopt(kRegion, check(GdipCreateRegion(&r)), r);
        break;
      case 1:
        adopt(kRegion, check(GdipCreateRegionRect(chance(10) ? nullptr : &rf, &r)), r);
        break;
      case 2:
        adopt(kRegion, check(GdipCreateRegionRectI(&ri, &r)), r);
        break;
      case 3:
        adopt(kRegion, check(GdipCreateRegionPath(h<GpPath>(kPath), &r)), r);
        break;
      case 4: {
        HRGN rgn = CreateRectRgn(integer(), integer(), integer(), integer());
        // The new region copies the shape, so the GDI region is still this step's to delete.
        adopt(kRegion, check(GdipCreateRegionHrgn(chance(85) ? rgn : reinterpret_cast<HRGN>(pick(kPen)), &r)), r);
        if (rgn) DeleteObject(rgn);
        break;
      }
      default:
        adopt(kRegion, check(GdipCloneRegion(h<GpRegion>(kRegion), &r)), r);
        break;
    }
  });
  add("GdipDeleteRegion",
      [this] { remove(kRegion, [](void* o) { return GdipDeleteRegion(static_cast<GpRegion*>(o)); }); });
  add("region calls", [this] {
    GpRegion* r = h<GpRegion>(kRegion);
    auto mode = enumeration<CombineMode>(6);
    RectF rf(real(), real(), real(), real());
    Rect ri(integer(), integer(), integer(), integer());
    switch (variant(7)) {
      case 0:
        check(GdipSetInfinite(r));
        break;
      case 1:
        check(GdipSetEmpty(r));
        break;
      case 2:
        check(GdipCombineRegionRect(r, &rf, mode));
        break;
      case 3:
        check(GdipCombineRegionRectI(r, &ri, mode));
        break;
      case 4:
        check(GdipCombineRegionPath(r, h<GpPath>(kPath), mode));
        break;
      case 5:
        // The second region may be the same object as r, which covers combining a region with
        // itself.
        check(GdipCombineRegionRegion(r, h<GpRegion>(kRegion), mode));
        break;
      case 6:
        check(GdipTranslateRegion(r, real(), real()));
        break;
      default:
        check(GdipTranslateRegionI(r, integer(), integer()));
        break;
    }
  });
  add("region queries", [this] {
    GpRegion* r = h<GpRegion>(kRegion);
    GpGraphics* g = h<GpGraphics>(kGraphics);
    RectF rf;
    Rect ri;
    BOOL b;
    HRGN rgn = nullptr;
    switch (variant(6)) {
      case 0:
        check(GdipGetRegionBounds(r, g, &rf));
        break;
      case 1:
        check(GdipGetRegionBoundsI(r, g, &ri));
        break;
      case 2:
        // The returned HRGN belongs to the caller. An infinite region answers Ok with a null
        // handle, hence the second test before the delete.
        if (check(GdipGetRegionHRgn(r, g, &rgn)) == Ok && rgn) DeleteObject(rgn);
        break;
      case 3:
        check(GdipIsEmptyRegion(r, g, &b));
        break;
      case 4:
        check(GdipIsInfiniteRegion(r, g, &b));
        break;
      case 5:
        check(GdipIsVisibleRegionPoint(r, real(), real(), g, &b));
        break;
      default:
        check(GdipIsVisibleRegionPointI(r, integer(), integer(), g, chance(10) ? nullptr : &b));
        break;
    }
  });

  // Pens.
  add("GdipCreatePen1", [this] {
    if (full(kPen)) return;
    GpPen* p = nullptr;
    if (chance(75))
      adopt(kPen, check(GdipCreatePen1(color(), real(), enumeration<Unit>(7), &p)), p);
    else
      adopt(kPen, check(GdipClonePen(h<GpPen>(kPen), &p)), p);
  });
  add("GdipDeletePen", [this] { remove(kPen, [](void* o) { return GdipDeletePen(static_cast<GpPen*>(o)); }); });
  add("pen calls", [this] {
    GpPen* p = h<GpPen>(kPen);
    REAL r;
    Unit u;
    ARGB c;
    LineCap lc;
    DashCap dc;
    LineJoin lj;
    switch (variant(9)) {
      case 0:
        // The getter runs whether or not the setter accepted the value, and the two values are not
        // compared. The other pairs in this switch work the same way.
        check(GdipSetPenWidth(p, real()));
        check(GdipGetPenWidth(p, &r));
        break;
      case 1:
        check(GdipSetPenUnit(p, enumeration<Unit>(7)));
        check(GdipGetPenUnit(p, &u));
        break;
      case 2:
        check(GdipSetPenColor(p, color()));
        check(GdipGetPenColor(p, &c));
        break;
      case 3:
        // LineCap values are not contiguous: they run from 0 to 3 and continue at 0x10, so draws
        // from 0 to 19 also hit the gap between.
        check(GdipSetPenLineCap197819(p, enumeration<LineCap>(20), enumeration<LineCap>(20), enumeration<DashCap>(4)));
        break;
      case 4:
        check(GdipSetPenStartCap(p, enumeration<LineCap>(20)));
        check(GdipGetPenStartCap(p, &lc));
        break;
      case 5:
        check(GdipSetPenEndCap(p, enumeration<LineCap>(20)));
        check(GdipGetPenEndCap(p, &lc));
        break;
      case 6:
        check(GdipSetPenDashCap197819(p, enumeration<DashCap>(4)));
        check(GdipGetPenDashCap197819(p, &dc));
        break;
      case 7:
        check(GdipSetPenLineJoin(p, enumeration<LineJoin>(4)));
        check(GdipGetPenLineJoin(p, &lj));
        break;
      default:
        check(GdipSetPenMiterLimit(p, real()));
        check(GdipGetPenMiterLimit(p, chance(10) ? nullptr : &r));
        break;
    }
  });

  // Brushes.
  add("brush creation", [this] {
    if (full(kBrush)) return;
    // A separate variable for each type lets adopt() bind to the pointer the call fills. The pool
    // keeps the bare address, and later calls read it as GpBrush*, so a derived brush and its base
    // have to share one address.
    GpSolidFill* s = nullptr;
    GpHatch* ht = nullptr;
    GpTexture* t = nullptr;
    GpBrush* c = nullptr;
    switch (variant(6)) {
      case 0:
        adopt(kBrush, check(GdipCreateSolidFill(color(), &s)), s);
        break;
      case 1:
        adopt(kBrush, check(GdipCreateHatchBrush(enumeration<HatchStyle>(53), color(), color(), &ht)), ht);
        break;
      case 2:
        // The image handle may be disposed by a later step while the texture is still in use.
        adopt(kBrush, check(GdipCreateTexture(h<GpImage>(kBitmap), enumeration<WrapMode>(5), &t)), t);
        break;
      case 3:
        adopt(kBrush,
              check(GdipCreateTexture2(h<GpImage>(kBitmap), enumeration<WrapMode>(5), real(), real(), real(), real(),
                                       &t)),
              t);
        break;
      case 4:
        adopt(kBrush,
              check(GdipCreateTexture2I(h<GpImage>(kBitmap), enumeration<WrapMode>(5), integer(), integer(), integer(),
                                        integer(), &t)),
              t);
        break;
      case 5:
        if (chance(50))
          adopt(kBrush,
                check(GdipCreateTextureIA(h<GpImage>(kBitmap), h<GpImageAttributes>(kAttr), real(), real(), real(),
                                          real(), &t)),
                t);
        else
          adopt(kBrush,
                check(GdipCreateTextureIAI(h<GpImage>(kBitmap), h<GpImageAttributes>(kAttr), integer(), integer(),
                                           integer(), integer(), &t)),
                t);
        break;
      default:
        adopt(kBrush, check(GdipCloneBrush(h<GpBrush>(kBrush), &c)), c);
        break;
    }
  });
  add("GdipDeleteBrush", [this] { remove(kBrush, [](void* o) { return GdipDeleteBrush(static_cast<GpBrush*>(o)); }); });
  add("brush calls", [this] {
    GpBrush* b = h<GpBrush>(kBrush);
    // The brush may be of any type, so texture calls also reach solid and hatch brushes and must
    // answer a status for them. The solid and hatch casts below do the same the other way round.
    auto* tex = reinterpret_cast<GpTexture*>(b);
    ARGB c;
    BrushType bt;
    HatchStyle hs;
    WrapMode wm;
    GpImage* img = nullptr;
    auto order = enumeration<MatrixOrder>(2);
    switch (variant(13)) {
      case 0:
        check(GdipGetBrushType(b, &bt));
        break;
      case 1:
        check(GdipSetSolidFillColor(reinterpret_cast<GpSolidFill*>(b), color()));
        break;
      case 2:
        check(GdipGetSolidFillColor(reinterpret_cast<GpSolidFill*>(b), &c));
        break;
      case 3:
        check(GdipGetHatchStyle(reinterpret_cast<GpHatch*>(b), &hs));
        check(GdipGetHatchForegroundColor(reinterpret_cast<GpHatch*>(b), &c));
        check(GdipGetHatchBackgroundColor(reinterpret_cast<GpHatch*>(b), chance(10) ? nullptr : &c));
        break;
      case 4:
        // The image handed out is the caller's own. It is disposed at once and does not enter the
        // pool; keeping neither would raise the final object count.
        if (check(GdipGetTextureImage(tex, &img)) == Ok && img) check(GdipDisposeImage(img));
        break;
      case 5:
        check(GdipSetTextureWrapMode(tex, enumeration<WrapMode>(5)));
        check(GdipGetTextureWrapMode(tex, &wm));
        break;
      case 6:
        check(GdipSetTextureTransform(tex, h<GpMatrix>(kMatrix)));
        break;
      case 7:
        check(GdipGetTextureTransform(tex, h<GpMatrix>(kMatrix)));
        break;
      case 8:
        check(GdipResetTextureTransform(tex));
        break;
      case 9:
        check(GdipMultiplyTextureTransform(tex, h<GpMatrix>(kMatrix), order));
        break;
      case 10:
        check(GdipTranslateTextureTransform(tex, real(), real(), order));
        break;
      case 11:
        check(GdipScaleTextureTransform(tex, real(), real(), order));
        break;
      default:
        check(GdipRotateTextureTransform(tex, real(), order));
        break;
    }
  });

  // Fills and outlines.
  add("fill calls", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    GpBrush* b = h<GpBrush>(kBrush);
    auto pf = pointsF();
    auto pi = pointsI();
    // Rectangles are filled completely before the variant is known, so a count of up to 8 stays
    // inside them. Edge values can give negative, infinite or NaN sizes.
    std::vector<RectF> rf(kMaxCount);
    std::vector<Rect> ri(kMaxCount);
    for (auto& r : rf) r = RectF(real(), real(), real(), real());
    for (auto& r : ri) r = Rect(integer(), integer(), integer(), integer());
    switch (variant(10)) {
      case 0:
        check(GdipFillRectangle(g, b, real(), real(), real(), real()));
        break;
      case 1:
        check(GdipFillRectangleI(g, b, integer(), integer(), integer(), integer()));
        break;
      case 2:
        check(GdipFillRectangles(g, b, arrayOrNull(rf), count()));
        break;
      case 3:
        check(GdipFillRectanglesI(g, b, arrayOrNull(ri), count()));
        break;
      case 4:
        check(GdipFillPolygon(g, b, arrayOrNull(pf), count(), enumeration<FillMode>(2)));
        break;
      case 5:
        check(GdipFillPolygonI(g, b, arrayOrNull(pi), count(), enumeration<FillMode>(2)));
        break;
      case 6:
        check(GdipFillEllipse(g, b, real(), real(), real(), real()));
        break;
      case 7:
        check(GdipFillEllipseI(g, b, integer(), integer(), integer(), integer()));
        break;
      case 8:
        check(GdipFillPie(g, b, real(), real(), real(), real(), real(), real()));
        break;
      case 9:
        check(GdipFillPieI(g, b, integer(), integer(), integer(), integer(), real(), real()));
        break;
      default:
        check(GdipFillPath(g, b, h<GpPath>(kPath)));
        break;
    }
  });
  add("draw calls", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    // Pen and graphics are picked independently, so a good pen may meet a bad graphics and the
    // reverse.
    GpPen* p = h<GpPen>(kPen);
    auto pf = pointsF();
    auto pi = pointsI();
    switch (variant(12)) {
      case 0:
        check(GdipDrawLine(g, p, real(), real(), real(), real()));
        break;
      case 1:
        check(GdipDrawLineI(g, p, integer(), integer(), integer(), integer()));
        break;
      case 2:
        check(GdipDrawLines(g, p, arrayOrNull(pf), count()));
        break;
      case 3:
        check(GdipDrawLinesI(g, p, arrayOrNull(pi), count()));
        break;
      case 4:
        check(GdipDrawRectangle(g, p, real(), real(), real(), real()));
        break;
      case 5:
        check(GdipDrawRectangleI(g, p, integer(), integer(), integer(), integer()));
        break;
      case 6:
        check(GdipDrawEllipse(g, p, real(), real(), real(), real()));
        break;
      case 7:
        check(GdipDrawEllipseI(g, p, integer(), integer(), integer(), integer()));
        break;
      case 8:
        check(GdipDrawArc(g, p, real(), real(), real(), real(), real(), real()));
        break;
      case 9:
        check(GdipDrawArcI(g, p, integer(), integer(), integer(), integer(), real(), real()));
        break;
      case 10:
        check(GdipDrawPie(g, p, real(), real(), real(), real(), real(), real()));
        break;
      case 11:
        check(GdipDrawPieI(g, p, integer(), integer(), integer(), integer(), real(), real()));
        break;
      default:
        check(GdipDrawPath(g, p, h<GpPath>(kPath)));
        break;
    }
  });

  // Image attributes, image drawing, cached bitmaps.
  add("image attributes", [this] {
    GpImageAttributes* a = nullptr;
    auto type = enumeration<ColorAdjustType>(6);
    std::vector<ColorMap> map(kMaxCount);
    for (auto& m : map) m = ColorMap{color(), color()};
    ColorMatrix cm{}, gray{};
    for (auto& row : cm.m)
      for (auto& v : row) v = chance(70) ? 0.0f : real();
    switch (variant(6)) {
      case 0:
        // The pool limit is tested inside the creating cases, so a full pool does not keep the
        // other calls in this step from running.
        if (!full(kAttr)) adopt(kAttr, check(GdipCreateImageAttributes(&a)), a);
        break;
      case 1:
        if (!full(kAttr)) adopt(kAttr, check(GdipCloneImageAttributes(h<GpImageAttributes>(kAttr), &a)), a);
        break;
      case 2:
        remove(kAttr, [](void* o) { return GdipDisposeImageAttributes(static_cast<GpImageAttributes*>(o)); });
        break;
      case 3:
        check(GdipResetImageAttributes(h<GpImageAttributes>(kAttr), type));
        break;
      case 4: {
        INT n = count();
        // A negative count becomes a huge unsigned one, -1 turning into 4294967295. The call has
        // to refuse it before it reads past the eight entries of the table.
        check(GdipSetImageAttributesRemapTable(h<GpImageAttributes>(kAttr), type, BOOL(uniform(0, 1)), UINT(n),
                                               arrayOrNull(map)));
        break;
      }
      case 5:
        check(GdipSetImageAttributesColorMatrix(h<GpImageAttributes>(kAttr), type, BOOL(uniform(0, 1)),
                                                chance(10) ? nullptr : &cm, chance(50) ? nullptr : &gray,
                                                enumeration<ColorMatrixFlags>(3)));
        break;
      default:
        check(GdipSetImageAttributesWrapMode(h<GpImageAttributes>(kAttr), enumeration<WrapMode>(5), color(),
                                             BOOL(uniform(0, 1))));
        break;
    }
  });
  add("draw image", [this] {
    GpGraphics* g = h<GpGraphics>(kGraphics);
    GpImage* img = h<GpImage>(kBitmap);
    // Attributes are optional when drawing, so a null pick is a valid argument and not an error
    // case.
    GpImageAttributes* a = h<GpImageAttributes>(kAttr);
    auto pf = pointsF();
    auto pi = pointsI();
    auto unit = enumeration<Unit>(7);
    // The point forms take 3 points; other counts must be refused.
    INT n = chance(70) ? 3 : count();
    switch (variant(9)) {
      case 0:
        check(GdipDrawImage(g, img, real(), real()));
        break;
      case 1:
        check(GdipDrawImageI(g, img, integer(), integer()));
        break;
      case 2:
        check(GdipDrawImageRect(g, img, real(), real(), real(), real()));
        break;
      case 3:
        check(GdipDrawImageRectI(g, img, integer(), integer(), integer(), integer()));
        break;
      case 4:
        check(GdipDrawImagePoints(g, img, arrayOrNull(pf), n));
        break;
      case 5:
        check(GdipDrawImagePointsI(g, img, arrayOrNull(pi), n));
        break;
      case 6:
        check(GdipDrawImageRectRect(g, img, real(), real(), real(), real(), real(), real(), real(), real(), unit, a,
                                    nullptr, nullptr));
        break;
      case 7:
        check(GdipDrawImageRectRectI(g, img, integer(), integer(), integer(), integer(), integer(), integer(),
                                     integer(), integer(), unit, a, nullptr, nullptr));
        break;
      case 8:
        check(GdipDrawImagePointsRect(g, img, arrayOrNull(pf), n, real(), real(), real(), real(), unit, a, nullptr,
                                      nullptr));
        break;
      default:
        check(GdipDrawImagePointsRectI(g, img, arrayOrNull(pi), n, integer(), integer(), integer(), integer(), unit, a,
                                       nullptr, nullptr));
        break;
    }
  });
  add("cached bitmaps", [this] {
    GpCachedBitmap* c = nullptr;
    switch (variant(2)) {
      case 0:
        if (!full(kCached))
          adopt(kCached, check(GdipCreateCachedBitmap(h<GpBitmap>(kBitmap), h<GpGraphics>(kGraphics), &c)), c);
        break;
      case 1:
        check(GdipDrawCachedBitmap(h<GpGraphics>(kGraphics), h<GpCachedBitmap>(kCached), integer(), integer()));
        break;
      default:
        remove(kCached, [](void* o) { return GdipDeleteCachedBitmap(static_cast<GpCachedBitmap*>(o)); });
        break;
    }
  });

  // Text.
  add("font families", [this] {
    GpFontFamily* f = nullptr;
    static const WCHAR sans[] = u"Sans";
    static const WCHAR nonsense[] = u"No Such Family 0x7f";
    // GdipGetFamilyName expects room for LF_FACESIZE units, terminator included.
    WCHAR name[LF_FACESIZE];
    UINT16 v;
    BOOL b;
    // The four style bits, bold, italic, underline and strikeout, give 0 to 15; other draws set
    // undefined bits.
    INT style = chance(80) ? uniform(0, 15) : integer();
    switch (variant(6)) {
      case 0:
        if (!full(kFamily)) adoptShared(kFamily, check(GdipGetGenericFontFamilySansSerif(&f)), f);
        break;
      case 1:
        if (!full(kFamily))
          adoptShared(kFamily,
                      check(chance(50) ? GdipGetGenericFontFamilySerif(&f) : GdipGetGenericFontFamilyMonospace(&f)), f);
        break;
      case 2:
        if (!full(kFamily))
          adopt(kFamily, check(GdipCreateFontFamilyFromName(chance(50) ? sans : nonsense, nullptr, &f)), f);
        break;
      case 3:
        if (!full(kFamily)) adopt(kFamily, check(GdipCloneFontFamily(h<GpFontFamily>(kFamily), &f)), f);
        break;
      case 4:
        remove(kFamily, [](void* o) { return GdipDeleteFontFamily(static_cast<GpFontFamily*>(o)); });
        break;
      case 5:
        check(GdipGetFamilyName(h<GpFontFamily>(kFamily), name, LANGID(integer())));
        break;
      default: {
        GpFontFamily* fam = h<GpFontFamily>(kFamily);
        check(GdipIsStyleAvailable(fam, style, &b));
        check(GdipGetEmHeight(fam, style, &v));
        check(GdipGetCellAscent(fam, style, &v));
        check(GdipGetCellDescent(fam, style, &v));
        check(GdipGetLineSpacing(fam, style, chance(10) ? nullptr : &v));
        break;
      }
    }
  });
  add("fonts", [this] {
    GpFont* f = nullptr;
    GpFontFamily* fam = nullptr;
    REAL r;
    Unit u;
    INT style;
    LOGFONTA lf{};
    lf.lfHeight = integer();
    lf.lfWeight = integer();
    lf.lfItalic = BYTE(uniform(0, 1));
    // The last element is left out and stays zero from the initializer, so the name is always
    // terminated. A zero drawn earlier cuts it short: letters at 0 to 2 and a zero at 3 give
    // "ABC".
    for (int i = 0; i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = CHAR(chance(50) ? 'A' + (i % 26) : 0);
    switch (variant(5)) {
      case 0:
        if (!full(kFont))
          adopt(kFont,
                check(GdipCreateFont(h<GpFontFamily>(kFamily), real(), chance(80) ? uniform(0, 15) : integer(),
                                     enumeration<Unit>(7), &f)),
                f);
        break;
      case 1:
        if (!full(kFont))
          adopt(kFont,
                check(GdipCreateFontFromLogfontA(chance(80) ? canvases_[0]->dc() : nullptr, chance(10) ? nullptr : &lf,
                                                 &f)),
                f);
        break;
      case 2:
        if (!full(kFont)) adopt(kFont, check(GdipCloneFont(h<GpFont>(kFont), &f)), f);
        break;
      case 3:
        remove(kFont, [](void* o) { return GdipDeleteFont(static_cast<GpFont*>(o)); });
        break;
      case 4:
        // The family is returned to the caller, who has to delete it. This is done on the spot, so
        // it does not enter the pool.
        if (check(GdipGetFamily(h<GpFont>(kFont), &fam)) == Ok && fam) check(GdipDeleteFontFamily(fam));
        break;
      default: {
        GpFont* font = h<GpFont>(kFont);
        check(GdipGetFontSize(font, &r));
        check(GdipGetFontUnit(font, &u));
        check(GdipGetFontStyle(font, &style));
        check(GdipGetFontHeight(font, h<GpGraphics>(kGraphics), &r));
        check(GdipGetFontHeightGivenDPI(font, real(), chance(10) ? nullptr : &r));
        break;
      }
    }
  });
  add("string formats", [this] {
    GpStringFormat* f = nullptr;
    StringAlignment al;
    INT flags;
    switch (variant(5)) {
      case 0:
        if (!full(kFormat)) adopt(kFormat, check(GdipCreateStringFormat(integer(), LANGID(integer()), &f)), f);
        break;
      case 1:
        if (!full(kFormat))
          adoptShared(
              kFormat,
              check(chance(50) ? GdipStringFormatGetGenericDefault(&f) : GdipStringFormatGetGenericTypographic(&f)), f);
        break;
      case 2:
        if (!full(kFormat)) adopt(kFormat, check(GdipCloneStringFormat(h<GpStringFormat>(kFormat), &f)), f);
        break;
      case 3:
        remove(kFormat, [](void* o) { return GdipDeleteStringFormat(static_cast<GpStringFormat*>(o)); });
        break;
      case 4: {
        GpStringFormat* fmt = h<GpStringFormat>(kFormat);
        check(GdipSetStringFormatAlign(fmt, enumeration<StringAlignment>(3)));
        check(GdipSetStringFormatLineAlign(fmt, enumeration<StringAlignment>(3)));
        check(GdipSetStringFormatFlags(fmt, integer()));
        break;
      }
      default: {
        GpStringFormat* fmt = h<GpStringFormat>(kFormat);
        check(GdipGetStringFormatAlign(fmt, &al));
        check(GdipGetStringFormatLineAlign(fmt, &al));
        check(GdipGetStringFormatFlags(fmt, chance(10) ? nullptr : &flags));
        break;
      }
    }
  });
  add("draw/measure string", [this] {
    // Text of up to kMaxCount units (including lone surrogates and zeros);
    // the length is -1 (zero-terminated) or fits the buffer.
    std::vector<WCHAR> text(kMaxCount + 1, 0);
    INT units = uniform(0, kMaxCount);
    for (INT i = 0; i < units; ++i) {
      static const WCHAR special[] = {0, 0xD800, 0xDFFF, 0xFFFF, 0x0A, 0x09, 0x20, 0x00E9};
      // One unit in five comes from the special list, so a surrogate can stand without its partner
      // and a zero can end a -1 string early; the others are printable ASCII.
      text[size_t(i)] = chance(20) ? special[uniform(0, int(std::size(special)) - 1)] : WCHAR(uniform(0x20, 0x7E));
    }
    // About 30 percent are -1, 63 percent lie between 0 and units, and 7 percent are INT_MIN. An
    // explicit length does not stop at a zero, so zeros inside the text reach the call too.
    INT length = chance(30) ? -1 : (chance(90) ? uniform(0, units) : INT_MIN);
    // The buffer has one element more than kMaxCount, so this index is valid even with 8 units.
    if (length == -1) text[size_t(units)] = 0;
    RectF layout(real(), real(), real(), real());
    RectF box;
    INT fitted, lines;
    const WCHAR* str = chance(5) ? nullptr : text.data();
    switch (variant(2)) {
      case 0:
        check(GdipDrawString(h<GpGraphics>(kGraphics), str, length, h<GpFont>(kFont), chance(10) ? nullptr : &layout,
                             h<GpStringFormat>(kFormat), h<GpBrush>(kBrush)));
        break;
      case 1:
        check(GdipMeasureString(h<GpGraphics>(kGraphics), str, length, h<GpFont>(kFont), &layout,
                                h<GpStringFormat>(kFormat), chance(10) ? nullptr : &box, &fitted,
                                chance(30) ? nullptr : &lines));
        break;
      default:
        // The text becomes outlines added to a pooled path, so later path steps also work on glyph
        // shapes.
        check(GdipAddPathString(h<GpPath>(kPath), str, length, h<GpFontFamily>(kFamily),
                                chance(80) ? uniform(0, 15) : integer(), real(), &layout, h<GpStringFormat>(kFormat)));
        break;
    }
  });
}

// Returns the lent DCs, then deletes every pooled object, and demands Ok throughout. The DCs come
// first because a graphics is busy while one is out. remove() drops the entries of deleted
// graphics, so the handles left in heldDc_ should still be live.
void Sequence::cleanup() {
  for (auto& held : heldDc_)
    if (check(GdipReleaseDC(static_cast<GpGraphics*>(held.first), held.second)) != Ok)
      ADD_FAILURE() << where() << " could not release a held DC";
  heldDc_.clear();
  // Cached bitmaps and graphics first: they refer to the other objects.
  const Kind order[] = {kCached, kGraphics, kBrush, kBitmap, kMatrix, kPath,
                        kRegion, kPen,      kAttr,  kFont,   kFamily, kFormat};
  // The list names each of the twelve kinds once. Textures go before bitmaps and fonts before
  // families, so users are deleted ahead of what they were made from.
  for (Kind k : order) {
    for (void* o : live_[k]) {
      GpStatus s = Ok;
      switch (k) {
        case kCached:
          s = GdipDeleteCachedBitmap(static_cast<GpCachedBitmap*>(o));
          break;
        case kGraphics:
          s = GdipDeleteGraphics(static_cast<GpGraphics*>(o));
          break;
        case kBrush:
          s = GdipDeleteBrush(static_cast<GpBrush*>(o));
          break;
        case kBitmap:
          s = GdipDisposeImage(static_cast<GpImage*>(o));
          break;
        case kMatrix:
          s = GdipDeleteMatrix(static_cast<GpMatrix*>(o));
          break;
        case kPath:
          s = GdipDeletePath(static_cast<GpPath*>(o));
          break;
        case kRegion:
          s = GdipDeleteRegion(static_cast<GpRegion*>(o));
          break;
        case kPen:
          s = GdipDeletePen(static_cast<GpPen*>(o));
          break;
        case kAttr:
          s = GdipDisposeImageAttributes(static_cast<GpImageAttributes*>(o));
          break;
        case kFont:
          s = GdipDeleteFont(static_cast<GpFont*>(o));
          break;
        case kFamily:
          s = GdipDeleteFontFamily(static_cast<GpFontFamily*>(o));
          break;
        // Stands for kFormat alone, since the other eleven kinds have their own case.
        default:
          s = GdipDeleteStringFormat(static_cast<GpStringFormat*>(o));
          break;
      }
      // Stricter than remove(): these handles are live and of the right kind, so anything but Ok
      // is a failure. Shared families and formats also have to answer Ok, although they stay
      // alive.
      if (s != Ok) ADD_FAILURE() << where() << ": deleting a live object of kind " << int(k) << " answered " << INT(s);
    }
    live_[k].clear();
  }
  // Comes after the graphics that draw on the canvases' DCs have been deleted.
  canvases_.clear();
}

// The generic families and formats are made on first use and live until
// shutdown: they are made before the count of live objects is taken.
UINT liveAtStart() {
  // A function-local static runs its initializer once per process, so every input is compared with
  // the same number.
  static const UINT live = [] {
    // Has to come before the other calls, since GDI+ objects can't be made until the platform is
    // started.
    qvfuzz::startPlatformOnce();
    GpFontFamily* family = nullptr;
    GpStringFormat* format = nullptr;
    // The handles overwrite each other and are not deleted: the calls are made just for their side
    // effect. If a sequence were the first to ask for one of these objects, the count would end
    // higher although nothing had leaked.
    GdipGetGenericFontFamilySansSerif(&family);
    GdipGetGenericFontFamilySerif(&family);
    GdipGetGenericFontFamilyMonospace(&family);
    GdipStringFormatGetGenericDefault(&format);
    GdipStringFormatGetGenericTypographic(&format);
    // Taken last, so that the shared objects made above are part of the baseline.
    return QVGdipLiveObjectCount();
  }();
  return live;
}

}  // namespace

// Called by libFuzzer once per input, many times in one process. Because each run has to end at
// the baseline, a leaked object is blamed on the input that made it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const UINT before = liveAtStart();
  // Declared outside the inner block because the sequence keeps a reference to it.
  qvfuzz::Input in(data, size);
  {
    // The block ends the sequence's lifetime before the objects are counted, so nothing it owns
    // can still hold one.
    Sequence sequence(in);
    sequence.run(kMaxSteps);
  }
  // Catches objects that never reached a pool, or whose delete answered Ok without freeing them;
  // refused deletes have been reported by cleanup() already.
  if (QVGdipLiveObjectCount() != before) ADD_FAILURE() << "the sequence left native objects";
  return 0;
}
