// Metafiles written by Inkscape and LibreOffice, played here, against each
// program's own PNG rendering of them (tests/data/metafiles/README.md).
#include <cmath>
#include <fstream>
#include <iterator>

#include "gdiplus/metafile/image_decode.h"
#include "platform/gdiplus/metafile/playback_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;

namespace {

std::string dataPath(const std::string& name) { return std::string(QV_TEST_DATA_DIR) + "/metafiles/" + name; }

std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A picture as 0xAARRGGBB rows, composited over white.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y * width + x)]; }
  // The smallest rectangle holding every pixel that is not near white.
  void inkBox(int* x0, int* y0, int* x1, int* y1) const {
    *x0 = width, *y0 = height, *x1 = -1, *y1 = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        uint32_t p = at(x, y);
        if (((p >> 16) & 0xFF) > 235 && ((p >> 8) & 0xFF) > 235 && (p & 0xFF) > 235) continue;
        *x0 = std::min(*x0, x), *y0 = std::min(*y0, y), *x1 = std::max(*x1, x), *y1 = std::max(*y1, y);
      }
  }
};

Picture fromPng(const std::string& path) {
  std::vector<uint8_t> bytes = readBytes(path);
  qv::emf::DecodedImage img;
  EXPECT_TRUE(qv::emf::decodePng(bytes.data(), bytes.size(), &img)) << path;
  Picture p{img.width, img.height, img.pixels};
  for (uint32_t& c : p.px) {
    uint32_t a = c >> 24, out = 0xFF000000u;
    for (int s = 0; s < 24; s += 8) out |= (((c >> s) & 0xFF) * a + 255 * (255 - a) + 127) / 255 << s;
    c = out;
  }
  return p;
}

Picture played(const std::string& emf, int width, int height) {
  DibCanvas canvas(width, height);
  canvas.fill(0xFFFFFFFF);
  GpMetafile* m = nullptr;
  std::u16string name = wide(dataPath(emf));
  EXPECT_EQ(GdipCreateMetafileFromFile(reinterpret_cast<const WCHAR*>(name.c_str()), &m), Ok);
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(canvas.dc(), &g), Ok);
  GdipSetSmoothingMode(g, Gdiplus::SmoothingModeAntiAlias);
  EXPECT_EQ(GdipDrawImageRectI(g, m, 0, 0, width, height), Ok);
  GdipDeleteGraphics(g);
  GdipDisposeImage(m);
  Picture p{width, height, canvas.pixels()};
  for (uint32_t& c : p.px) c |= 0xFF000000u;
  return p;
}

// The largest difference of one channel between 16 x 16 cell means of
// the two pictures, b read from (dx, dy) on.
int cellMeans(const Picture& a, const Picture& b, int dx, int dy, int w, int h) {
  constexpr int k = 16;
  int worst = 0;
  for (int cy = 0; cy + k <= h; cy += k)
    for (int cx = 0; cx + k <= w; cx += k)
      for (int s = 0; s < 24; s += 8) {
        int sa = 0, sb = 0;
        for (int y = cy; y < cy + k; ++y)
          for (int x = cx; x < cx + k; ++x) {
            sa += int((a.at(x, y) >> s) & 0xFF);
            sb += int((b.at(x + dx, y + dy) >> s) & 0xFF);
          }
        worst = std::max(worst, std::abs(sa - sb) / (k * k));
      }
  return worst;
}

class OtherPrograms : public RecordingTest {};

// Inkscape renders its own EMF at the frame's aspect: the same canvas here.
// The pictures differ where Inkscape smooths a bitmap that GDI's stretch
// mode asks to be stretched by whole pixels, where its dashes start at
// another phase and in the antialiasing of its text outlines: 16 x 16 cell
// means within 24 levels.
TEST_F(OtherPrograms, InkscapeFilesLookAsInkscapeDrawsThem) {
  for (const char* name : {"inkscape_scene", "inkscape_scene2"}) {
    Picture theirs = fromPng(dataPath(std::string(name) + ".png"));
    Picture ours = played(std::string(name) + ".emf", theirs.width, theirs.height);
    EXPECT_LE(cellMeans(ours, theirs, 0, 0, theirs.width, theirs.height), 24) << name;
  }
}

// LibreOffice renders its EMF on an A4 page at 96 dpi: the picture's ink
// box there and here, at the frame's size at 96 dpi, agree within 3
// pixels; inside it the 16 x 16 cell means agree within 40 levels
// (LibreOffice hints its text and starts its dashes elsewhere, and the two
// ink boxes may be a pixel or two apart, which moves every edge).
TEST_F(OtherPrograms, LibreOfficeFilesLookAsLibreOfficeDrawsThem) {
  for (const char* name : {"libreoffice_scene", "libreoffice_scene2"}) {
    Picture theirs = fromPng(dataPath(std::string(name) + ".png"));
    // The frame at the page's 96 dpi.
    Gdiplus::MetafileHeader header;
    std::u16string path = wide(dataPath(std::string(name) + ".emf"));
    ASSERT_EQ(GdipGetMetafileHeaderFromFile(reinterpret_cast<const WCHAR*>(path.c_str()), &header), Ok);
    const RECTL& f = header.EmfHeader.rclFrame;
    int w = int(std::lround((f.right - f.left + 1) * 96.0 / 2540)),
        h = int(std::lround((f.bottom - f.top + 1) * 96.0 / 2540));
    Picture ours = played(std::string(name) + ".emf", w, h);
    int ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    ours.inkBox(&ax0, &ay0, &ax1, &ay1);
    theirs.inkBox(&bx0, &by0, &bx1, &by1);
    ASSERT_GE(ax1, ax0) << name << ": nothing drawn";
    EXPECT_NEAR(ax1 - ax0, bx1 - bx0, 3) << name;
    EXPECT_NEAR(ay1 - ay0, by1 - by0, 3) << name;
    int bw = std::min(ax1 - ax0, bx1 - bx0) + 1, bh = std::min(ay1 - ay0, by1 - by0) + 1;
    Picture crop{bw, bh, {}};
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw; ++x) crop.px.push_back(ours.at(ax0 + x, ay0 + y));
    EXPECT_LE(cellMeans(crop, theirs, bx0, by0, bw, bh), 40) << name;
  }
}

}  // namespace
