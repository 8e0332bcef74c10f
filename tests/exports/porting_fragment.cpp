// Drawing code as it is written against the published GDI+ C++ headers:
// <windows.h>, <gdiplus.h>, `using namespace Gdiplus`, start-up records and
// flat calls reached through Gdiplus::DllExports. It uses nothing that only
// this platform has, except that text literals are UTF-16 (u"") because
// wchar_t is 32-bit here.
#include <gdiplus.h>
#include <windows.h>

#include "exports/porting_fragment.h"

using namespace Gdiplus;

int PaintLikeAPortedProgram(HDC hdc, PortedResults* results) {
  GdiplusStartupInput startupInput;
  ULONG_PTR token = 0;
  if (GdiplusStartup(&token, &startupInput, NULL) != Ok) return 1;
  {
    Graphics graphics(hdc);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.Clear(Color(255, 255, 255, 255));

    SolidBrush red(Color(255, 255, 0, 0));
    graphics.FillRectangle(&red, 10, 10, 40, 30);

    Pen blue(Color(255, 0, 0, 255), 4.0f);
    blue.SetLineJoin(LineJoinRound);
    graphics.DrawLine(&blue, 60, 20, 120, 20);

    GraphicsPath path;
    path.AddEllipse(10, 60, 40, 40);
    HatchBrush hatch(HatchStyleCross, Color(255, 0, 128, 0), Color(255, 0, 128, 0));
    graphics.FillPath(&hatch, &path);

    FontFamily family(u"Arial");
    Font font(&family, 16, FontStyleBold, UnitPixel);
    SolidBrush black(Color(255, 0, 0, 0));
    results->text = graphics.DrawString(u"Map", -1, &font, PointF(60.0f, 60.0f), &black);

    Bitmap tile(8, 8, PixelFormat32bppARGB);
    for (INT y = 0; y < 8; ++y)
      for (INT x = 0; x < 8; ++x) tile.SetPixel(x, y, Color(255, 255, 255, 0));
    results->image = graphics.DrawImage(&tile, 100, 100, 16, 16);

    GpPath* flatPath = NULL;
    if (DllExports::GdipCreatePath(FillModeAlternate, &flatPath) == Ok) {
      DllExports::GdipAddPathLineI(flatPath, 0, 0, 10, 10);
      DllExports::GdipGetPointCount(flatPath, &results->flatPoints);
      DllExports::GdipDeletePath(flatPath);
    }
    graphics.Flush(FlushIntentionSync);
  }
  Gdiplus::GdiplusShutdown(token);
  return 0;
}
