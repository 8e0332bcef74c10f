// qvmap OUTDIR: renders a sample map picture through the library's exported
// functions, as a host does, and writes OUTDIR/qvmap.png.
//
// The picture (256 x 256): sea everywhere; an update region of three
// overlapping parcels is painted as land; inside a saved state a clip
// narrows it to a lake, and after the restore a second saved state narrows
// it to a band of fields, each filled in its own colour. Only the update
// region ever changes.
#include <cstdio>
#include <cstring>
#include <string>

#include "exports/qvgdiplus.h"
#include "png_write.h"

namespace {

constexpr int kSize = 256;
constexpr uint32_t kSea = 0xFF2B5F8Cu;
constexpr uint32_t kLand = 0xFFD8CFA4u;
constexpr uint32_t kLake = 0xFF5C9BD1u;
constexpr uint32_t kFields = 0xFF8DB36Au;

// A memory DC with a top-down 32-bit DIB section selected.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* pixels = nullptr;

  bool open() {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!bitmap || !bits) return false;
    pixels = static_cast<uint32_t*>(bits);
    previous = SelectObject(dc, bitmap);
    return true;
  }
  ~Canvas() {
    if (dc && previous) SelectObject(dc, previous);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
};

// The union of the rectangles {left, top, right, bottom}.
HRGN unionOf(const RECT* rects, int count) {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  for (int i = 0; all && i < count; ++i) {
    HRGN one = CreateRectRgnIndirect(&rects[i]);
    if (one) {
      CombineRgn(all, all, one, RGN_OR);
      DeleteObject(one);
    }
  }
  return all;
}

// Fills the surface's current clip, narrowed to `area`, inside its own saved
// state, so that the narrowing ends with the restore.
bool fillWithin(QVGdiPlus* facade, Gdiplus::Graphics* surface, const RECT& area, uint32_t colour) {
  const uint32_t state = facade->SaveState(surface);
  HRGN narrow = CreateRectRgnIndirect(&area);
  surface->SetClip(narrow, Gdiplus::CombineModeIntersect);
  DeleteObject(narrow);
  const bool cleared = surface->Clear(Gdiplus::Color(colour)) == Gdiplus::Ok;
  return facade->RestoreState(surface, state) && cleared;
}

bool render(QVGdiPlus* facade, Canvas& canvas) {
  for (int i = 0; i < kSize * kSize; ++i) canvas.pixels[i] = kSea;

  const RECT parcels[] = {{24, 40, 150, 190}, {110, 20, 236, 120}, {90, 150, 220, 236}};
  HRGN update = unionOf(parcels, 3);
  if (!update) return false;
  Gdiplus::Graphics* surface = nullptr;
  bool ok = facade->CreateGraphics(canvas.dc, &surface, update);
  DeleteObject(update);  // the surface does not keep the host's region
  if (!ok || !surface || surface->GetLastStatus() != Gdiplus::Ok) {
    facade->DeleteGraphics(&surface);
    return false;
  }
  facade->SetAntiAlias(surface, 1);
  facade->SetInterpolationQuality(surface, 2);

  ok = surface->Clear(Gdiplus::Color(kLand)) == Gdiplus::Ok;
  ok = fillWithin(facade, surface, RECT{60, 70, 130, 140}, kLake) && ok;
  ok = fillWithin(facade, surface, RECT{0, 180, kSize, 210}, kFields) && ok;
  facade->Flush(surface);
  facade->DeleteGraphics(&surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qvmap OUTDIR\n");
    return 2;
  }
  QVGdiPlus* facade = CreateGdiPlus();
  if (!facade) {
    std::fprintf(stderr, "qvmap: cannot create the drawing facade\n");
    return 1;
  }
  bool ok = false;
  std::string path = std::string(argv[1]) + "/qvmap.png";
  {
    Canvas canvas;
    if (canvas.open() && render(facade, canvas)) {
      ok = qvpng::writePng(path, canvas.pixels, kSize, kSize, kSize * 4);
      if (!ok) std::fprintf(stderr, "qvmap: cannot write %s\n", path.c_str());
    } else {
      std::fprintf(stderr, "qvmap: drawing failed\n");
    }
  }
  DestroyGdiPlus(facade);
  if (!ok) return 1;
  std::printf("%s\n", path.c_str());
  return 0;
}
