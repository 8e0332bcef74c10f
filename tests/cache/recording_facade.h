// A QVGdiPlus that records what the cache asks of it. The create operations
// of pens, brushes and fonts count their calls and hand out distinct fake
// addresses that nobody dereferences; CreateBitmapFromHandle hands out real
// bitmap records (the cache deletes bitmaps itself) that report their
// deletion. Delete operations and bitmap deletions are logged in order. Any
// other operation counts as a call the cache should never make.
#pragma once

#include <cstring>
#include <map>
#include <vector>

#include "exports/qvgdiplus.h"

namespace qvtest {

// Stands in for the real facade and keeps a ledger of the objects it hands out. A create operation
// copies its arguments into the record of its kind, counts the call and enters the new object in
// the live map; a delete operation looks the object up there and either moves it to the release
// log or counts a foreign delete. Bitmaps take the same way out through their destructor, so the
// facade must outlive every bitmap it made. Kind ties the parts together: it indexes the creation
// counts and labels both live and released objects.
enum class Kind { Pen, SolidBrush, HatchBrush, PatternBrush, Font, Bitmap };
// Must match the number of Kind values, since it sizes the array they index: Bitmap is 5, the last
// valid index. A new kind needs a higher count here.
const int kKinds = 6;

// The kind is the one the object was created as, not the one its delete operation is named for.
// The address serves for comparison only, as the object behind it is gone or never existed.
struct Released {
  Kind kind;
  const void* object;
};

// Declared ahead because the bitmap holds a pointer to the facade while the facade creates
// bitmaps.
class RecordingFacade;

// A bitmap record that tells its facade when it is deleted.
class RecordingBitmap : public Gdiplus::Bitmap {
 public:
  // The null native bitmap leaves a record with no image behind it, enough for a cache that only
  // stores and deletes it.
  explicit RecordingBitmap(RecordingFacade* owner) : Gdiplus::Bitmap(static_cast<GpBitmap*>(nullptr)), owner_(owner) {}
  // Overrides a virtual destructor, so deleting through a plain Gdiplus::Bitmap pointer still
  // reports to the facade. It is defined after the facade, whose members it needs.
  ~RecordingBitmap() override;

 private:
  // Not owned, and used during destruction, so it must still be valid then.
  RecordingFacade* owner_;
};

class RecordingFacade : public QVGdiPlus {
 public:
  ~RecordingFacade() override {}

  // Calls of each create operation, also those that failed on purpose.
  int creations[kKinds] = {0, 0, 0, 0, 0, 0};
  int Created(Kind kind) const { return creations[int(kind)]; }
  // Sums all kinds, so a test can show that a request made nothing of another kind either.
  int CreatedTotal() const {
    int n = 0;
    for (int c : creations) n += c;
    return n;
  }
  // Objects handed out and not yet released, with their kind.
  std::map<const void*, Kind> live;
  // Releases in the order they happened.
  std::vector<Released> releases;
  // Gives 0 for an object still out and 1 after its release. A fake deleted twice does not reach
  // 2: its entry in live is gone by then, so the second delete counts as foreign. The address of a
  // real bitmap may be used again by a later one.
  int ReleasedCount(const void* object) const {
    int n = 0;
    for (const Released& r : releases) n += r.object == object;
    return n;
  }
  // Deletes of objects this facade never handed out, or of the wrong kind.
  int foreignDeletes = 0;
  // Calls of operations that the cache has no business calling.
  int otherCalls = 0;
  // When set, the create operations store null.
  bool failCreations = false;

  // Like the records below, this holds the latest call only. Colours are stored by value, so they
  // stay readable after the caller's variables have changed or gone.
  struct PenArgs {
    QVColor color;
    short width;
    BYTE roundJoin;
  } pen = {};
  struct SolidArgs {
    BYTE alpha, red, green, blue;
  } solid = {};
  struct HatchArgs {
    int style;
    QVColor foreground, background;
  } hatch = {};
  // The bitmap is kept as a bare pointer, to be compared and not read. The alpha has a field of
  // its own because the operation receives it apart from the foreground colour.
  struct PatternArgs {
    Gdiplus::Bitmap* pattern;
    QVColor foreground, background;
    BYTE transparentBackground, alpha;
    double scaleX, scaleY;
    int offsetX, offsetY;
  } pattern = {};
  struct FontArgs {
    LOGFONTA description;
    Gdiplus::Graphics* surface;
  } font = {};
  // The handle is kept for checking against null only: it may already have been deleted when a
  // test looks. handleDeleted is also FALSE when no deletion was tried, so read it together with
  // deleteHandle.
  struct BitmapArgs {
    HBITMAP handle;
    bool convertedFlagGiven;
    BYTE deleteHandle;
    BOOL handleDeleted;  // what DeleteObject answered when the handle was deleted here
  } bitmap = {};

  void CreateSolidBrushArgb(BYTE alpha, BYTE red, BYTE green, BYTE blue, Gdiplus::Brush** brush) override {
    solid = {alpha, red, green, blue};
    *brush = NewFake<Gdiplus::Brush>(Kind::SolidBrush);
  }
  Gdiplus::Status CreateHatchBrush(int style, const QVColor* foreground, const QVColor* background,
                                   Gdiplus::Brush** brush) override {
    // Both colours are read without a check, so the caller must have turned null colours away
    // before this point.
    hatch = {style, *foreground, *background};
    *brush = NewFake<Gdiplus::Brush>(Kind::HatchBrush);
    // Ok is returned even with failCreations set; the failure shows only in the null stored
    // through the pointer.
    return Gdiplus::Ok;
  }
  void CreatePatternBrushRgb(Gdiplus::Bitmap* image, const QVColor* foreground, const QVColor* background,
                             BYTE transparentBackground, BYTE alpha, double scaleX, double scaleY, int offsetX,
                             int offsetY, Gdiplus::Brush** brush) override {
    // Filled by position, so the order here must follow the order of the fields in PatternArgs.
    pattern = {image, *foreground, *background, transparentBackground, alpha, scaleX, scaleY, offsetX, offsetY};
    *brush = NewFake<Gdiplus::Brush>(Kind::PatternBrush);
  }
  Gdiplus::Font* CreateFont(const LOGFONTA* description, Gdiplus::Graphics* surface, Gdiplus::Font** out) override {
    // Copies the whole structure, including the bytes after the end of the face name, so a test
    // can compare it with memcmp.
    std::memcpy(&font.description, description, sizeof font.description);
    font.surface = surface;
    *out = NewFake<Gdiplus::Font>(Kind::Font);
    // The same pointer goes out both ways, so a caller may use either; both are null when creation
    // fails.
    return *out;
  }
  Gdiplus::Status CreatePen(const QVColor* color, short width, BYTE roundJoin, Gdiplus::Pen** out) override {
    pen = {*color, width, roundJoin};
    *out = NewFake<Gdiplus::Pen>(Kind::Pen);
    return Gdiplus::Ok;
  }
  // As the real operation does with deleteHandle set, the handle is deleted
  // once the bitmap is made.
  Gdiplus::Bitmap* CreateBitmapFromHandle(HBITMAP handle, BYTE* converted, BYTE deleteHandle) override {
    // Resets handleDeleted to FALSE, so an answer from an earlier call cannot be taken for this
    // one's.
    bitmap = {handle, converted != nullptr, deleteHandle, FALSE};
    // Gives the caller's flag a defined value, whatever it held before.
    if (converted) *converted = 0;
    // Comes before the failure switch, so the handle is deleted even when null is returned. A null
    // handle is skipped, and a bitmap is still made for it.
    if (deleteHandle && handle) bitmap.handleDeleted = DeleteObject(handle);
    // Counted here because bitmaps do not go through NewFake; as there, a call that fails on
    // purpose counts too.
    ++creations[int(Kind::Bitmap)];
    if (failCreations) return nullptr;
    Gdiplus::Bitmap* made = new RecordingBitmap(this);
    // Keyed by the address of the base class. The destructor reports its own address, which is the
    // same one under this single inheritance, so the lookup succeeds.
    if (made) live[made] = Kind::Bitmap;
    return made;
  }
  // With anyBrush true, the kind passed here is not looked at: one operation deletes solid, hatch
  // and pattern brushes alike.
  void DeleteBrush(Gdiplus::Brush** brush) override { Forget(brush, true, Kind::SolidBrush); }
  void DeletePen(Gdiplus::Pen** out) override { Forget(out, false, Kind::Pen); }
  void DeleteFont(Gdiplus::Font** out) override { Forget(out, false, Kind::Font); }

  // Called from the bitmap's destructor, so it only does the bookkeeping. Forget nulls its slot,
  // which here is just this function's own parameter.
  void BitmapDeleted(const void* object) { Forget(&object, false, Kind::Bitmap); }

  // From here to the private part the operations ignore their arguments and write nothing through
  // output pointers. Each adds one to otherCalls and returns a fixed value.
  bool CreateGraphics(HDC, Gdiplus::Graphics**, HRGN) override { return Other(false); }                   // 1
  bool CreateGraphicsForDevice(HDC, HANDLE, Gdiplus::Graphics**, HRGN) override { return Other(false); }  // 2
  bool DeleteGraphics(Gdiplus::Graphics**) override { return Other(false); }                              // 3
  bool FillPolygon(const Gdiplus::Point*, int, Gdiplus::Graphics*, Gdiplus::Brush*) override {
    return Other(false);
  }                                                                                                           // 4
  bool FillRect(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Brush*) override { return Other(false); }  // 5
  bool DrawRect(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Pen*) override { return Other(false); }    // 6
  bool DrawRoundRect(const Gdiplus::Rect*, int, int, Gdiplus::Graphics*, Gdiplus::Brush*, Gdiplus::Pen*) override {
    return Other(false);
  }                                                                                                              // 7
  bool FillEllipse(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Brush*) override { return Other(false); }  // 8
  bool DrawEllipse(const Gdiplus::Rect*, Gdiplus::Graphics*, Gdiplus::Pen*) override { return Other(false); }    // 9
  bool FillPie(const Gdiplus::Rect*, int, int, int, int, Gdiplus::Graphics*, Gdiplus::Brush*) override {
    return Other(false);
  }  // 10
  bool DrawPie(const Gdiplus::Rect*, int, int, int, int, Gdiplus::Graphics*, Gdiplus::Pen*) override {
    return Other(false);
  }  // 11
  bool DrawPolyline(const Gdiplus::Point*, int, Gdiplus::Graphics*, Gdiplus::Pen*, BYTE) override {
    return Other(false);
  }                                                                                                       // 12
  bool DrawLine(int, int, int, int, Gdiplus::Graphics*, Gdiplus::Pen*) override { return Other(false); }  // 13
  bool DrawLinePoints(const Gdiplus::Point*, const Gdiplus::Point*, Gdiplus::Graphics*, Gdiplus::Pen*) override {
    return Other(false);
  }  // 14
  bool DrawArc(const Gdiplus::Rect*, int, int, int, int, Gdiplus::Graphics*, Gdiplus::Pen*) override {
    return Other(false);
  }  // 15
  bool DrawText(int, int, const char*, int, int, Gdiplus::Graphics*, Gdiplus::Font*, Gdiplus::Brush*, BYTE, int,
                QVColor, BYTE, int, int, QVColor, BYTE, int, QVColor, int) override {
    return Other(false);
  }  // 16
  bool DrawBitmapHandle(HBITMAP, const Gdiplus::Rect*, const Gdiplus::Rect*, BYTE, const QVColor*, BYTE, const QVColor*,
                        Gdiplus::Graphics*, short) override {
    return Other(false);
  }  // 17
  bool DrawBitmap(Gdiplus::Bitmap*, const Gdiplus::Rect*, const Gdiplus::Rect*, BYTE, const QVColor*, BYTE,
                  const QVColor*, Gdiplus::Graphics*, short) override {
    return Other(false);
  }  // 18
  bool DrawBitmapAt(Gdiplus::Bitmap*, const Gdiplus::Point*, int, int, const Gdiplus::Point*, int, int, BYTE,
                    const QVColor*, BYTE, const QVColor*, Gdiplus::Graphics*, short) override {
    return Other(false);
  }  // 19
  bool DrawBitmapHandleAt(HBITMAP, const Gdiplus::Point*, int, int, const Gdiplus::Point*, int, int, BYTE,
                          const QVColor*, BYTE, const QVColor*, Gdiplus::Graphics*, short) override {
    return Other(false);
  }                                                                                                              // 20
  bool DrawCachedBitmap(Gdiplus::CachedBitmap*, Gdiplus::Graphics*, int, int) override { return Other(false); }  // 21
  bool CopyImageRect(Gdiplus::Bitmap*, Gdiplus::Graphics*, const Gdiplus::Rect*) override {
    return Other(false);
  }                                                                               // 22
  // In the void operations the 0 serves only to call the template; its result is dropped. A solid
  // brush made this way counts as a stray call, unlike one made by CreateSolidBrushArgb.
  void CreateSolidBrush(const QVColor*, Gdiplus::Brush**) override { Other(0); }  // 24
  // Not the operation recorded above: CreatePatternBrushRgb also takes the transparency flag and
  // the alpha.
  void CreatePatternBrush(Gdiplus::Bitmap*, const QVColor*, const QVColor*, double, double, int, int,
                          Gdiplus::Brush**) override {
    Other(0);
  }                                                                                        // 26
  void Flush(Gdiplus::Graphics*) override { Other(0); }                                    // 33
  bool SetRenderingOrigin(int, int, Gdiplus::Graphics*) override { return Other(false); }  // 34
  bool BeginMetafile(const char*, int, const Gdiplus::Rect*, const Gdiplus::Rect*, BYTE, const Gdiplus::Rect*, HDC,
                     Gdiplus::Graphics**, Gdiplus::Metafile**, int32_t*) override {
    return Other(false);
  }                                                                                                           // 35
  bool EndMetafile(Gdiplus::Graphics**, Gdiplus::Metafile**, int32_t*) override { return Other(false); }      // 36
  HDC GetGraphicsDC(Gdiplus::Graphics*) override { return Other(nullptr); }                                   // 37
  void ReleaseGraphicsDC(Gdiplus::Graphics*, HDC*) override { Other(0); }                                     // 38
  uint32_t SaveState(Gdiplus::Graphics*) override { return Other(0); }                                        // 39
  bool RestoreState(Gdiplus::Graphics*, uint32_t) override { return Other(false); }                           // 40
  Gdiplus::GraphicsPath* CreatePath(Gdiplus::Graphics*) override { return Other(nullptr); }                   // 41
  // Deletions among these operations leave the caller's pointer as it was and add nothing to the
  // releases.
  bool DeletePath(Gdiplus::GraphicsPath**) override { return Other(false); }                                  // 42
  bool GetPathRegion(Gdiplus::Graphics*, Gdiplus::GraphicsPath*, HRGN*) override { return Other(false); }     // 43
  int GetClipRegion(Gdiplus::Graphics*, HRGN*) override { return Other(0); }                                  // 44
  void SetClipRect(Gdiplus::Graphics*, const Gdiplus::Rect*, HRGN, int32_t) override { Other(0); }            // 45
  bool SetClipRegion(Gdiplus::Graphics*, HRGN) override { return Other(false); }                              // 46
  void ResetClip(Gdiplus::Graphics*) override { Other(0); }                                                   // 47
  bool AddPathPolygon(const Gdiplus::Point*, int, Gdiplus::GraphicsPath*) override { return Other(false); }   // 48
  bool CreateLayer(int, int, BYTE, Gdiplus::Bitmap**, Gdiplus::Graphics**) override { return Other(false); }  // 49
  bool CreateLayerForRect(const Gdiplus::Rect*, BYTE, Gdiplus::Bitmap**, Gdiplus::Graphics**) override {
    return Other(false);
  }                                                                                           // 50
  bool DeleteLayer(Gdiplus::Bitmap**, Gdiplus::Graphics**) override { return Other(false); }  // 51
  bool DrawImageScaled(Gdiplus::Bitmap*, Gdiplus::Graphics*, short, int, int, const Gdiplus::Rect*,
                       const Gdiplus::Rect*) override {
    return Other(false);
  }  // 52
  bool ScrollLayer(Gdiplus::Graphics*, Gdiplus::Bitmap**, Gdiplus::Graphics**, int32_t, int, int, BYTE) override {
    return Other(false);
  }  // 53
  bool CreateCachedBitmap(Gdiplus::Bitmap*, Gdiplus::Graphics*, Gdiplus::CachedBitmap**) override {
    return Other(false);
  }                                                                                                         // 54
  bool DeleteCachedBitmap(Gdiplus::CachedBitmap**) override { return Other(false); }                        // 55
  Gdiplus::GraphicsPath* GetScratchPath(Gdiplus::Graphics*) override { return Other(nullptr); }             // 56
  int GetAntiAlias(Gdiplus::Graphics*) override { return Other(0); }                                        // 57
  // Ok tells the caller nothing went wrong; only the counter shows the call.
  Gdiplus::Status SetAntiAlias(Gdiplus::Graphics*, int) override { return Other(Gdiplus::Ok); }             // 58
  int GetTextAntiAlias(Gdiplus::Graphics*) override { return Other(0); }                                    // 59
  Gdiplus::Status SetTextAntiAlias(Gdiplus::Graphics*, int) override { return Other(Gdiplus::Ok); }         // 60
  int GetInterpolationQuality(Gdiplus::Graphics*) override { return Other(0); }                             // 61
  Gdiplus::Status SetInterpolationQuality(Gdiplus::Graphics*, int) override { return Other(Gdiplus::Ok); }  // 62
  bool GetFillAntiAlias() override { return Other(false); }                                                 // 63
  void SetFillAntiAlias(BYTE) override { Other(0); }                                                        // 64
  int MapHatchStyle(int) override { return Other(0); }                                                      // 65
  double VectorAngle(double, double) override { return Other(0); }                                          // 67

 private:
  // Takes its type from the argument, so one helper serves operations returning bool, numbers,
  // pointers or a status.
  template <class T>
  T Other(T value) {
    ++otherCalls;
    return value;
  }

  // A distinct address per object; never dereferenced.
  template <class T>
  T* NewFake(Kind kind) {
    // Counted before the failure switch, so a refused creation shows up as a call although nothing
    // enters live.
    ++creations[int(kind)];
    if (failCreations) return nullptr;
    // The number only grows, so an address is not handed out twice, even after its object was
    // released. The first object gets 0x70000040, the second 0x70000080.
    nextFake_ += 64;
    T* object = reinterpret_cast<T*>(nextFake_);
    // From here on, a delete of this address with the right kind is accepted, once.
    live[object] = kind;
    return object;
  }

  // A brush may be of any of the three brush kinds.
  template <class T>
  void Forget(T** slot, bool anyBrush, Kind kind) {
    // A null slot, or one already emptied, is ignored: neither logged nor counted as foreign.
    if (!slot || !*slot) return;
    auto it = live.find(*slot);
    // Stays false for an unknown address; the test against end comes first so that the entry is
    // not read when there is none.
    bool brush = it != live.end() &&
                 (it->second == Kind::SolidBrush || it->second == Kind::HatchBrush || it->second == Kind::PatternBrush);
    // Two ways to be foreign: the address is not live, or its kind does not fit. DeletePen on a
    // hatch brush takes the second, as HatchBrush is not Pen.
    if (it == live.end() || (anyBrush ? !brush : it->second != kind)) {
      // An object deleted as the wrong kind stays in live, since it was not properly released. The
      // caller's pointer is nulled below in either case.
      ++foreignDeletes;
    } else {
      // Logs the stored kind, so a hatch brush passed to DeleteBrush appears as HatchBrush
      // although that call names SolidBrush. This must come before the erase, which invalidates
      // the iterator.
      releases.push_back({it->second, *slot});
      live.erase(it);
    }
    *slot = nullptr;
  }

  // Holds the last address handed out, not the next one: NewFake adds its step before using it.
  uintptr_t nextFake_ = 0x70000000;
};

// Passes the address only. This runs whoever deletes the bitmap, which is how deletions made by
// the cache itself reach the same log as pens, brushes and fonts.
inline RecordingBitmap::~RecordingBitmap() { owner_->BitmapDeleted(this); }

}  // namespace qvtest
