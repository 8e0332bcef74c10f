/*
 * Draws a fixed scene of filled shapes, outlines, a clipped disc and optional extras through the
 * facade, so that different kinds of surface get identical calls and their pictures can be
 * compared. Failures of the checked calls are added up, and drawing goes on after one. Later parts
 * paint over earlier ones, so the order of the blocks is part of the picture. Pens, brushes, font
 * and bitmap are released together after the last draw call.
 */
#include "readers/reader_scene.h"

#include <cstring>
#include <initializer_list>

namespace qvreaders {

namespace {

using Gdiplus::Point;
using Gdiplus::Rect;

// Four 8 x 8 quadrants of distinct colours: scaling blurs only their seams.
Gdiplus::Bitmap* quadrantImage() {
  auto* image = new Gdiplus::Bitmap(16, 16, PixelFormat32bppARGB);
  if (!image) return nullptr;
  const Gdiplus::ARGB colours[4] = {0xFFE03030u, 0xFF30A0E0u, 0xFFF0D040u, 0xFF404040u};
  // The index is row times two plus column: pixel (9, 3) gives 0 * 2 + 1, the second colour, and
  // (3, 9) gives 1 * 2 + 0, the third.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image->SetPixel(x, y, Gdiplus::Color(colours[(y / 8) * 2 + x / 8]));
  return image;
}

}  // namespace

int drawScene(QVGdiPlus& facade, Gdiplus::Graphics* surface, const SceneParts& parts) {
  int failures = 0;
  auto check = [&](bool ok) { failures += ok ? 0 : 1; };
  auto solid = [&](QVColor c) {
    Gdiplus::Brush* b = nullptr;
    facade.CreateSolidBrush(&c, &b);
    check(b != nullptr);
    return b;
  };
  auto pen = [&](QVColor c, short width, bool round) {
    Gdiplus::Pen* p = nullptr;
    check(facade.CreatePen(&c, width, round ? 1 : 0, &p) == Gdiplus::Ok);
    return p;
  };
  check(facade.SetAntiAlias(surface, 1) == Gdiplus::Ok);

  Gdiplus::Brush* ground = solid(0xFFF4EFE0u);
  // The opaque ground covers the whole canvas, so the veil and smoothed edges blend with a known
  // colour, not with what the surface held before.
  const Rect all(0, 0, kSceneWidth, kSceneHeight);
  check(facade.FillRect(&all, surface, ground));

  Gdiplus::Brush* blue = solid(0xFF3F7FBFu);
  const Point triangle[] = {{20, 20}, {150, 35}, {60, 110}};
  check(facade.FillPolygon(triangle, 3, surface, blue));

  Gdiplus::Brush* green = solid(0xFF60A040u);
  const Rect ellipse(200, 20, 90, 60);
  check(facade.FillEllipse(&ellipse, surface, green));

  Gdiplus::Brush* orange = solid(0xFFE08020u);
  const Rect pieBox(150, 110, 80, 80);
  check(facade.FillPie(&pieBox, 230, 150, 190, 110, surface, orange));  // from 3 o'clock to 12, counter-clockwise

  Gdiplus::Pen* red = pen(0xFFC03020u, 9, true);
  const Point zigzag[] = {{20, 200}, {50, 160}, {80, 200}, {110, 160}, {140, 200}};
  check(facade.DrawPolyline(zigzag, 5, surface, red, 0));

  Gdiplus::Pen* ink = pen(0xFF202020u, 4, false);
  const Rect frame(240, 100, 60, 40);
  check(facade.DrawRect(&frame, surface, ink));
  check(facade.DrawLine(20, 225, 300, 225, surface, ink));

  // A disc seen through a clip: a rectangle intersected with an L-shaped
  // region of two rectangles.
  Gdiplus::Brush* plum = solid(0xFF8040A0u);
  {
    HRGN bar = CreateRectRgn(20, 236, 120, 250), post = CreateRectRgn(20, 236, 50, 274);
    // The union replaces bar: 100 x 14 pixels along the top and 30 x 38 down the left. post stays
    // a separate region with its own DeleteObject.
    CombineRgn(bar, bar, post, RGN_OR);
    const Rect window(20, 236, 100, 38);
    facade.SetClipRect(surface, &window, bar, 0);
    const Rect disc(0, 220, 140, 80);
    check(facade.FillEllipse(&disc, surface, plum));
    // Without the reset the arc below, at x 250 to 310, would fall outside the clip, which ends at
    // x 120.
    facade.ResetClip(surface);
    DeleteObject(bar);
    DeleteObject(post);
  }
  const Rect arcBox(250, 236, 60, 36);
  check(facade.DrawArc(&arcBox, 310, 254, 250, 254, surface, ink));  // the upper half, counter-clockwise

  Gdiplus::Brush* hatch = nullptr;
  if (parts.hatch) {
    const QVColor fore = 0xFF204080u, back = 0xFFFFFFFFu;
    check(facade.CreateHatchBrush(Gdiplus::HatchStyleCross, &fore, &back, &hatch) == Gdiplus::Ok);
    const Rect band(240, 150, 70, 30);
    check(facade.FillRect(&band, surface, hatch));
  }

  Gdiplus::Bitmap* image = nullptr;
  if (parts.image) {
    image = quadrantImage();
    check(image != nullptr);
    // At 4x the seams fall at x 272 and y 192, both multiples of 8, so on borders of the 8 x 8
    // cells the reader test compares.
    const Rect to(240, 160, 64, 64), from(0, 0, 16, 16);
    check(facade.DrawBitmap(image, &to, &from, 0, nullptr, 0, nullptr, surface, 255));
  }

  Gdiplus::Brush* veil = nullptr;
  if (parts.translucent) {
    veil = solid(0x80A020C0u);
    const Rect over(100, 50, 120, 80);
    check(facade.FillEllipse(&over, surface, veil));
  }

  Gdiplus::Font* font = nullptr;
  Gdiplus::Brush* text = nullptr;
  if (parts.text) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    // A negative height asks for the character height, not the cell height.
    lf.lfHeight = -28;
    lf.lfWeight = 700;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    check(facade.CreateFont(&lf, surface, &font) != nullptr);
    text = solid(0xFF202060u);
    check(facade.DrawText(24, 140, "Quarvel 42", -1, 0, surface, font, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    // The angle is in tenths of a degree: 150 is 15 degrees.
    check(facade.DrawText(160, 272, "Tilt", -1, 150, surface, font, text, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  }

  facade.DeleteFont(&font);
  for (Gdiplus::Brush** b : {&ground, &blue, &green, &orange, &plum, &hatch, &veil, &text}) facade.DeleteBrush(b);
  facade.DeletePen(&red);
  facade.DeletePen(&ink);
  delete image;
  return failures;
}

}  // namespace qvreaders
