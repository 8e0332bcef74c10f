// exit-host CASE: a host that leaves platform objects alive when it exits, in
// one of several ways (see kCases). Exits with 0 unless a drawing call it
// needs for the set-up fails; a crash or sanitizer report at exit is what the
// parent test looks for.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <qvgdiplus.h>

namespace {

// What the host keeps in process-wide state: reachable to the end, so that
// only leaks of the platform's own would be reported. Trivially destructible,
// so it outlives every destructor that runs at exit.
void* kept[256];
size_t keptCount = 0;
std::mutex keptLock;

template <class T>
T* keep(T* p) {
  std::lock_guard<std::mutex> lock(keptLock);
  if (keptCount < sizeof kept / sizeof kept[0]) kept[keptCount++] = reinterpret_cast<void*>(p);
  return p;
}

HDC makeDc(int w, int h, HBITMAP* dibOut) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  SelectObject(dc, dib);
  if (dibOut) *dibOut = dib;
  return dc;
}

LOGFONTA arial(int height) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = height;
  lf.lfWeight = 400;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// Draws through a facade and a cache: shapes (anti-aliased, so masks and
// widened outlines are kept), text with and without a halo (glyphs and
// outlines). Answers false when the platform refused to draw.
bool drawThroughFacade(QVGdiPlus* facade, QVGdiPlusCache* cache, HDC dc) {
  Gdiplus::Graphics* g = nullptr;
  if (!facade->CreateGraphics(dc, &g, nullptr)) return false;
  keep(g);
  facade->SetAntiAlias(g, 1);
  facade->SetTextAntiAlias(g, 1);
  QVColor red = 0xFFC03030, blue = 0xFF3030C0;
  Gdiplus::Pen* pen = cache->GetPen(&blue, 3, 1);
  Gdiplus::Brush* brush = cache->GetSolidBrush(&red);
  LOGFONTA lf = arial(-14);
  Gdiplus::Font* font = cache->GetFont(&lf, g);
  Gdiplus::Rect box(4, 4, 50, 30);
  bool ok = pen && brush && font;
  ok = ok && facade->FillEllipse(&box, g, brush);
  ok = ok && facade->DrawEllipse(&box, g, pen);
  ok = ok && facade->DrawText(5, 40, "Teardown", -1, 0, g, font, brush, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ok =
      ok && facade->DrawText(5, 60, "Halo", -1, 150, g, font, brush, 1, 2, 0xFFFFFFFF, 1, 2, 2, 0x80000000, 0, 0, 0, 0);
  return ok;
}

struct Leftovers {
  QVGdiPlus* facade = nullptr;
  QVGdiPlusCache* cache = nullptr;
  HDC dc = nullptr;
  Gdiplus::Graphics* graphics = nullptr;
};

// A facade, a cache with cached objects, a DC and a surface on it, all left
// alive.
bool leaveFacade(Leftovers* out) {
  out->facade = keep(CreateGdiPlus());
  if (!out->facade) return false;
  out->cache = keep(CreateGdiPlusCache(out->facade, 4, 4, 4, 4, 4, 4));
  if (!out->cache) return false;
  out->dc = makeDc(96, 96, nullptr);
  if (!drawThroughFacade(out->facade, out->cache, out->dc)) return false;
  const bool made = out->facade->CreateGraphics(out->dc, &out->graphics, nullptr);
  keep(out->graphics);
  return made;
}

// Platform objects made through the flat API and the wrapper classes on a
// started platform, all left alive: DCs (one with its first bitmap, one
// with a DIB selected), an HBITMAP, HRGNs, a Graphics, a Bitmap, a font and
// its family, a path, a region.
bool leaveFlatObjects() {
  HBITMAP dib = nullptr;
  HDC dc = makeDc(64, 64, &dib);
  HDC bare = CreateCompatibleDC(nullptr);
  HBITMAP loose = CreateBitmap(8, 8, 1, 32, nullptr);
  HRGN rgn = CreateRectRgn(1, 1, 30, 30);
  HRGN other = CreateRectRgn(5, 5, 40, 40);
  CombineRgn(rgn, rgn, other, RGN_OR);
  if (!dc || !bare || !dib || !loose || !rgn) return false;
  auto* g = keep(new Gdiplus::Graphics(dc));
  auto* bitmap = keep(new Gdiplus::Bitmap(16, 16, PixelFormat32bppARGB));
  auto* family = keep(new Gdiplus::FontFamily(u"Arial"));
  auto* font = keep(new Gdiplus::Font(family, 12.0f));
  LOGFONTA lf = arial(-20);
  auto* dcFont = keep(new Gdiplus::Font(dc, &lf));
  auto* brush = keep(new Gdiplus::SolidBrush(Gdiplus::Color(255, 10, 20, 30)));
  auto* path = keep(new Gdiplus::GraphicsPath());
  path->AddEllipse(2, 2, 20, 20);
  auto* region = keep(new Gdiplus::Region(path));
  g->SetClip(rgn);
  g->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g->FillPath(brush, path);
  g->DrawString(u"Left", -1, font, Gdiplus::PointF(3, 30), brush);
  g->DrawString(u"Over", -1, dcFont, Gdiplus::PointF(3, 10), brush);
  auto* onBitmap = keep(Gdiplus::Graphics::FromImage(bitmap));
  onBitmap->SetClip(region);
  onBitmap->FillRectangle(brush, 0, 0, 16, 16);
  return g->GetLastStatus() == Gdiplus::Ok && bitmap->GetLastStatus() == Gdiplus::Ok &&
         font->GetLastStatus() == Gdiplus::Ok && onBitmap->GetLastStatus() == Gdiplus::Ok;
}

ULONG_PTR startPlatform() {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok ? token : 0;
}

// Threads that each draw through their own facade and cache, then end with
// their front caches full; some keep their facade, some destroy it.
bool drawOnThreads(int n) {
  std::vector<std::thread> threads;
  std::vector<int> ok(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    threads.emplace_back([i, &ok] {
      Leftovers left;
      ok[size_t(i)] = leaveFacade(&left);
      if (i % 2) {
        left.facade->DeleteGraphics(&left.graphics);
        DestroyGdiPlusCache(left.cache);
        DestroyGdiPlus(left.facade);
        DeleteDC(left.dc);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int v : ok) {
    if (!v) return false;
  }
  return true;
}

// Objects the host keeps in a static and frees from its destructor, which
// runs among the platform's own exit-time destructors.
struct StaticHolder {
  Leftovers left;
  ULONG_PTR token = 0;
  Gdiplus::Font* font = nullptr;
  Gdiplus::Graphics* graphics = nullptr;
  bool drawAtExit = false;
  ~StaticHolder() {
    if (drawAtExit && !drawThroughFacade(left.facade, left.cache, left.dc)) {
      std::fprintf(stderr, "exit-host: drawing at exit failed\n");
      _exit(3);
    }
    delete font;
    delete graphics;
    if (left.facade) {
      left.facade->DeleteGraphics(&left.graphics);
      DestroyGdiPlusCache(left.cache);
      DestroyGdiPlus(left.facade);
    }
    if (left.dc) DeleteDC(left.dc);
    if (token) Gdiplus::GdiplusShutdown(token);
  }
};
StaticHolder holder;  // constructed before the platform is first used

int fail(const char* what) {
  std::fprintf(stderr, "exit-host: %s failed\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string which = argc > 1 ? argv[1] : "";
  if (which == "dc") {
    // Only a DC (and its first bitmap), no start-up at all.
    return CreateCompatibleDC(nullptr) ? 0 : fail("CreateCompatibleDC");
  }
  if (which == "win32") {
    HBITMAP dib = nullptr;
    HDC dc = makeDc(32, 32, &dib);
    HRGN rgn = CreateRectRgn(0, 0, 10, 10);
    return dc && dib && rgn && CreateBitmap(4, 4, 1, 32, nullptr) ? 0 : fail("win32 objects");
  }
  if (which == "flat") {
    // Started, never shut down.
    return startPlatform() && leaveFlatObjects() ? 0 : fail("flat objects");
  }
  if (which == "flat-shutdown") {
    // Shut down with native objects alive (the shut-down frees them); the
    // Win32 objects outlive it.
    ULONG_PTR token = startPlatform();
    if (!token || !leaveFlatObjects()) return fail("flat objects");
    Gdiplus::GdiplusShutdown(token);
    return 0;
  }
  if (which == "facade") {
    Leftovers left;
    return leaveFacade(&left) ? 0 : fail("facade");
  }
  if (which == "threads") {
    Leftovers left;
    return leaveFacade(&left) && drawOnThreads(6) ? 0 : fail("threads");
  }
  if (which == "threads-all-gone") {
    // Every facade went away on its own thread; the platform stopped.
    return drawOnThreads(6) ? 0 : fail("threads");
  }
  if (which == "static-cleanup" || which == "static-draw") {
    // The host frees everything from a static destructor, drawing once more
    // first in "static-draw".
    holder.token = startPlatform();
    if (!holder.token || !leaveFacade(&holder.left) || !leaveFlatObjects()) return fail("set-up");
    holder.graphics = new Gdiplus::Graphics(holder.left.dc);
    holder.font = new Gdiplus::Font(u"Arial", 10.0f);
    Gdiplus::SolidBrush ink(Gdiplus::Color(255, 0, 0, 0));
    holder.graphics->DrawString(u"x", -1, holder.font, Gdiplus::PointF(1, 1), &ink);
    holder.drawAtExit = which == "static-draw";
    return 0;
  }
  std::fprintf(stderr, "usage: exit-host CASE\n");
  return 2;
}
