// qvmap's sample map drawn straight onto a 1024 x 768 DIB section and
// recorded for each metafile kind, then played onto another: the EMF+
// pictures give the drawn pixels but for the text, and the GDI picture of
// a dual file is the GDI-only file's, pixel for pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "gdiplus.h"
#include "map_metafile.h"
#include "map_scene.h"

namespace fs = std::filesystem;

namespace {

class MapPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv_map_play_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir = name.data();
    facade = CreateGdiPlus();
    ASSERT_NE(facade, nullptr);
    ASSERT_TRUE(drawn.open(qvmap::kMapWidth, qvmap::kMapHeight));
    ASSERT_EQ(qvmap::renderMap(*facade, drawn.dc()), 0);
  }
  void TearDown() override {
    if (facade) DestroyGdiPlus(facade);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The map recorded in the kind, played onto a fresh DIB section. With
  // gdiOnly, a dual file's GDI records are played (its EMF+ comments taken
  // out of the bytes).
  void recordAndPlay(int emfType, qvmap::DibCanvas* out, bool gdiOnly = false) {
    const std::string path = (dir / ("map" + std::to_string(emfType) + ".emf")).string();
    const qvmap::RecordAnswer a = qvmap::recordMap(*facade, path.c_str(), emfType, drawn.dc());
    ASSERT_TRUE(a.started);
    ASSERT_EQ(a.failures, 0);
    ASSERT_TRUE(out->open(qvmap::kMapWidth, qvmap::kMapHeight));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (gdiOnly) bytes = withoutPlus(bytes);
    HENHMETAFILE h = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
    ASSERT_NE(h, nullptr);
    GpMetafile* m = nullptr;
    ASSERT_EQ(GdipCreateMetafileFromEmf(h, TRUE, &m), Gdiplus::Ok);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(out->dc(), &g), Gdiplus::Ok);
    EXPECT_EQ(GdipDrawImageRectI(g, m, 0, 0, qvmap::kMapWidth, qvmap::kMapHeight), Gdiplus::Ok);
    GdipDeleteGraphics(g);
    GdipDisposeImage(m);
  }

  static std::vector<uint8_t> withoutPlus(const std::vector<uint8_t>& b) {
    std::vector<uint8_t> out;
    uint32_t records = 0;
    for (size_t at = 0; at + 8 <= b.size();) {
      uint32_t type, size, id = 0;
      std::memcpy(&type, b.data() + at, 4);
      std::memcpy(&size, b.data() + at + 4, 4);
      if (size < 8 || size > b.size() - at) break;
      if (type == 70 && size >= 16) std::memcpy(&id, b.data() + at + 12, 4);
      if (id != 0x2B464D45) {
        out.insert(out.end(), b.begin() + ptrdiff_t(at), b.begin() + ptrdiff_t(at + size));
        ++records;
      }
      at += size;
    }
    uint32_t n = uint32_t(out.size());
    std::memcpy(out.data() + 48, &n, 4);
    std::memcpy(out.data() + 52, &records, 4);
    return out;
  }

  static size_t differing(const qvmap::DibCanvas& a, const qvmap::DibCanvas& b) {
    size_t n = 0, count = size_t(qvmap::kMapWidth) * qvmap::kMapHeight;
    for (size_t i = 0; i < count; ++i) n += (a.pixels()[i] & 0xFFFFFF) != (b.pixels()[i] & 0xFFFFFF);
    return n;
  }

  fs::path dir;
  QVGdiPlus* facade = nullptr;
  qvmap::DibCanvas drawn;
};

// Text drawn straight fills its glyph run from cached coverage masks; the
// recording holds the glyphs' outlines, filled as paths when played, so the
// edges of the map's labels differ (about 1.5% of the picture); everything
// else is the same pixels. Images go through PNG in the file, which keeps
// opaque pixels exactly.
TEST_F(MapPlayback, EmfPlusPicturesGiveTheDrawnPixelsButForTheLabels) {
  for (int type : {Gdiplus::EmfTypeEmfPlusOnly, Gdiplus::EmfTypeEmfPlusDual}) {
    SCOPED_TRACE(type);
    qvmap::DibCanvas played;
    recordAndPlay(type, &played);
    EXPECT_LE(differing(drawn, played), size_t(qvmap::kMapWidth) * qvmap::kMapHeight * 2 / 100);
  }
}

// The GDI records hold translucent colours opaque and patterns over their
// mean colour, so the GDI picture is compared with itself: the GDI-only
// file and the dual file's GDI records give the same pixels.
TEST_F(MapPlayback, GdiPictureIsTheSameFromEitherFile) {
  qvmap::DibCanvas gdiOnly, dualGdi;
  recordAndPlay(Gdiplus::EmfTypeEmfOnly, &gdiOnly);
  recordAndPlay(Gdiplus::EmfTypeEmfPlusDual, &dualGdi, true);
  EXPECT_EQ(differing(gdiOnly, dualGdi), 0u);
  EXPECT_GT(differing(gdiOnly, drawn), 0u);  // it is the GDI picture, not the EMF+ one
}

}  // namespace
