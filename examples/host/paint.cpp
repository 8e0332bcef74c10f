#include "paint.h"

#include <cstring>

#include <qvgdiplus.h>  // brings <windows.h> and <gdiplus.h> of the platform

int64_t paintAndRead(int x, int y) {
  QVGdiPlus* facade = CreateGdiPlus();  // starts the platform
  if (!facade) return -1;

  // A memory DC with a 256 x 256 top-down 32-bit DIB section.
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 256;
  info.bmiHeader.biHeight = -256;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, dib);

  // A surface clipped to the update region: pixel units, source-over.
  HRGN update = CreateRectRgn(16, 16, 240, 200);
  Gdiplus::Graphics* surface = nullptr;
  bool ok = facade->CreateGraphics(dc, &surface, update);
  DeleteObject(update);  // the surface keeps no reference to it

  if (ok) {
    facade->SetAntiAlias(surface, 1);
    QVColor red = 0xFFC03030;
    Gdiplus::Brush* brush = nullptr;
    facade->CreateSolidBrush(&red, &brush);
    Gdiplus::Rect field(32, 32, 120, 80);
    ok = facade->FillRect(&field, surface, brush);
    facade->DeleteBrush(&brush);
    facade->DeleteGraphics(&surface);  // the pixels are in `bits` now
  }

  int64_t answer = -1;
  if (ok && bits && x >= 0 && x < 256 && y >= 0 && y < 256)
    answer = static_cast<const uint32_t*>(bits)[y * 256 + x] & 0xFFFFFFu;
  SelectObject(dc, old);
  DeleteObject(dib);
  DeleteDC(dc);
  DestroyGdiPlus(facade);  // the last facade stops the platform
  return answer;
}
