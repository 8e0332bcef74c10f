// Playing metafiles back in tests: a scene drawn straight onto a canvas
// and recorded then played onto another, and pixel comparison.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gdiplus/metafile/recording_test_support.h"

namespace qvtest {

using Scene = std::function<void(GpGraphics*)>;

// Draws the scene onto a fresh Graphics of the canvas.
inline void drawDirect(DibCanvas& canvas, const Scene& scene) {
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(canvas.dc(), &g), Gdiplus::Ok);
  scene(g);
  EXPECT_EQ(GdipDeleteGraphics(g), Gdiplus::Ok);
}

// Records the scene into a memory metafile whose frame is the canvas size
// in pixels; the caller disposes of the metafile.
inline GpMetafile* recordScene(HDC reference, Gdiplus::EmfType type, int width, int height, const Scene& scene) {
  GpMetafile* m = nullptr;
  Gdiplus::RectF frame(0, 0, Gdiplus::REAL(width), Gdiplus::REAL(height));
  EXPECT_EQ(GdipRecordMetafile(reference, type, &frame, Gdiplus::MetafileFrameUnitPixel, recordingDescriptionW(), &m),
            Gdiplus::Ok);
  if (!m) return nullptr;
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipGetImageGraphicsContext(m, &g), Gdiplus::Ok);
  if (g) {
    scene(g);
    EXPECT_EQ(GdipDeleteGraphics(g), Gdiplus::Ok);
  }
  return m;
}

// Plays the metafile onto the whole canvas.
inline void playOnto(DibCanvas& canvas, GpMetafile* m) {
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(canvas.dc(), &g), Gdiplus::Ok);
  EXPECT_EQ(GdipDrawImageRectI(g, m, 0, 0, canvas.width(), canvas.height()), Gdiplus::Ok);
  EXPECT_EQ(GdipDeleteGraphics(g), Gdiplus::Ok);
}

struct PixelDiff {
  int differing = 0;  // pixels that differ at all
  int largest = 0;    // largest difference of one channel
};

inline PixelDiff comparePixels(const DibCanvas& a, const DibCanvas& b) {
  PixelDiff d;
  std::vector<uint32_t> pa = a.pixels(), pb = b.pixels();
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
    if (pa[i] == pb[i]) continue;
    ++d.differing;
    for (int s = 0; s < 32; s += 8) {
      int ca = int((pa[i] >> s) & 0xFF), cb = int((pb[i] >> s) & 0xFF);
      d.largest = std::max(d.largest, std::abs(ca - cb));
    }
  }
  return d;
}

// The largest difference of one channel between the means of two
// pictures over 8 x 8 cells.
inline int cellMeanDifference(const DibCanvas& a, const DibCanvas& b) {
  std::vector<uint32_t> pa = a.pixels(), pb = b.pixels();
  int worst = 0;
  for (int cy = 0; cy < a.height(); cy += 8)
    for (int cx = 0; cx < a.width(); cx += 8)
      for (int s = 0; s < 32; s += 8) {
        int sa = 0, sb = 0, n = 0;
        for (int y = cy; y < std::min(cy + 8, a.height()); ++y)
          for (int x = cx; x < std::min(cx + 8, a.width()); ++x, ++n) {
            sa += int((pa[size_t(y * a.width() + x)] >> s) & 0xFF);
            sb += int((pb[size_t(y * a.width() + x)] >> s) & 0xFF);
          }
        worst = std::max(worst, std::abs(sa - sb) / std::max(n, 1));
      }
  return worst;
}

// The file without its EMF+ comments: the GDI picture of a dual file.
std::vector<uint8_t> withoutPlusRecords(const std::vector<uint8_t>& bytes);

// A metafile from bytes through an HENHMETAFILE.
GpMetafile* metafileFromBytes(const std::vector<uint8_t>& bytes);

}  // namespace qvtest
