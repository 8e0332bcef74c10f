// The scene recorded through BeginMetafile, opened by independent readers
// (LibreOffice for EMF+ and, with EMF+ disabled, for the GDI records;
// Inkscape for the GDI records), rendered by them to PNG and compared with
// the raster device's picture of the same calls.
//
// The comparison is over 8 x 8 cells: the mean of each colour channel in a
// cell, ours against the reader's. Readers anti-alias edges their own way
// and place text with their own rasteriser, so single pixels differ; a cell
// mean dilutes such a difference: an edge crossing a cell a full pixel
// apart from ours, at full contrast, moves the cell's mean by at most
// 8 x 255 / 64 = 32. The bound is kCellBound per channel in every cell. A
// missing or misplaced feature moves whole cells by far more; each
// comparison runs a control against the raster picture without the text,
// which must break the bound.
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "exports/qvgdiplus.h"
#include "png_write.h"
#include "readers/reader_scene.h"
#include "support/pixels.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using qvreaders::kSceneHeight;
using qvreaders::kSceneWidth;
using qvreaders::SceneParts;

constexpr int kCell = 8;
constexpr double kCellBound = 40.0;

// 0x00RRGGBB pixels, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

std::string scratchDir() {
  std::string pattern = (fs::temp_directory_path() / "qv_readers_XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

// Runs a program with fixed arguments (no shell) and the test's environment,
// EMF_PLUS_DISABLE set or cleared; true when it exits with 0.
bool run(const std::vector<std::string>& args, bool disableEmfPlus) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "EMF_PLUS_DISABLE=", 17) != 0) env.emplace_back(*e);
  if (disableEmfPlus) env.emplace_back("EMF_PLUS_DISABLE=1");
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A PNG composed over white, or an empty picture when it cannot be read.
Picture readPng(const std::string& path) {
  Picture p;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint8_t> bgra(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bgra.data(), 0, nullptr)) return p;
  p.width = int(image.width);
  p.height = int(image.height);
  p.pixels.resize(size_t(p.width) * size_t(p.height));
  for (size_t i = 0; i < p.pixels.size(); ++i) {
    const uint8_t* px = &bgra[i * 4];
    const unsigned a = px[3];
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= uint32_t((px[c] * a + 255 * (255 - a) + 127) / 255) << (8 * c);
    p.pixels[i] = out;
  }
  return p;
}

// The top-left width x height pixels, or an empty picture when it is smaller.
Picture topLeft(const Picture& p, int width, int height) {
  if (p.width < width || p.height < height) return Picture();
  Picture cut;
  cut.width = width;
  cut.height = height;
  for (int y = 0; y < height; ++y)
    cut.pixels.insert(cut.pixels.end(), p.pixels.begin() + ptrdiff_t(y) * p.width,
                      p.pixels.begin() + ptrdiff_t(y) * p.width + width);
  return cut;
}

// The raster device's picture of the scene (the canvas starts white).
Picture rasterScene(QVGdiPlus& facade, const SceneParts& parts) {
  qvtest::DibCanvas canvas(kSceneWidth, kSceneHeight);
  canvas.fill(0xFFFFFFFFu);
  Gdiplus::Graphics* surface = nullptr;
  EXPECT_TRUE(facade.CreateGraphics(canvas.dc(), &surface, nullptr));
  EXPECT_EQ(qvreaders::drawScene(facade, surface, parts), 0);
  facade.DeleteGraphics(&surface);
  Picture p;
  p.width = kSceneWidth;
  p.height = kSceneHeight;
  p.pixels = canvas.pixels();
  for (uint32_t& px : p.pixels) px &= 0x00FFFFFFu;
  return p;
}

bool recordScene(QVGdiPlus& facade, const std::string& path, int emfType, const SceneParts& parts) {
  qvtest::DibCanvas reference(kSceneWidth, kSceneHeight);
  const Gdiplus::Rect frame(0, 0, kSceneWidth, kSceneHeight), picture(0, 0, kSceneWidth - 1, kSceneHeight - 1);
  Gdiplus::Graphics* surface = nullptr;
  Gdiplus::Metafile* metafile = nullptr;
  int32_t reserved = 0;
  bool ok = facade.BeginMetafile(path.c_str(), emfType, &frame, &picture, 0, nullptr, reference.dc(), &surface,
                                 &metafile, &reserved);
  if (ok) ok = qvreaders::drawScene(facade, surface, parts) == 0 && surface->GetLastStatus() == Gdiplus::Ok;
  facade.EndMetafile(&surface, &metafile, &reserved);
  return ok;
}

struct Difference {
  double worst = 0;  // largest channel difference of a cell mean
  int cellX = 0, cellY = 0;
  double mean = 0;  // over every cell and channel
};

Difference compareCells(const Picture& a, const Picture& b) {
  Difference d;
  int cells = 0;
  for (int cy = 0; cy + kCell <= a.height; cy += kCell)
    for (int cx = 0; cx + kCell <= a.width; cx += kCell) {
      double sumA[3] = {}, sumB[3] = {};
      for (int y = cy; y < cy + kCell; ++y)
        for (int x = cx; x < cx + kCell; ++x) {
          const uint32_t pa = a.pixels[size_t(y) * size_t(a.width) + size_t(x)];
          const uint32_t pb = b.pixels[size_t(y) * size_t(b.width) + size_t(x)];
          for (int c = 0; c < 3; ++c) {
            sumA[c] += (pa >> (8 * c)) & 0xFF;
            sumB[c] += (pb >> (8 * c)) & 0xFF;
          }
        }
      for (int c = 0; c < 3; ++c) {
        const double diff = std::abs(sumA[c] - sumB[c]) / (kCell * kCell);
        d.mean += diff;
        if (diff > d.worst) {
          d.worst = diff;
          d.cellX = cx;
          d.cellY = cy;
        }
      }
      ++cells;
    }
  d.mean /= 3.0 * cells;
  return d;
}

// Writes the picture next to the test log; answers the path.
std::string dump(const Picture& p, const std::string& name) {
  std::vector<uint32_t> opaque(p.pixels);
  for (uint32_t& px : opaque) px |= 0xFF000000u;
  const std::string path = qvtest::outputDir() + "/" + name + ".png";
  qvpng::writePng(path, opaque.data(), p.width, p.height, p.width * 4);
  return path;
}

struct ReaderCase {
  const char* name;
  int emfType;
  bool disableEmfPlus;
  bool inkscape;  // else LibreOffice
  SceneParts parts;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class Readers : public ::testing::TestWithParam<ReaderCase> {
 protected:
  void SetUp() override {
    facade = CreateGdiPlus();
    ASSERT_NE(facade, nullptr);
    dir = scratchDir();
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override {
    if (facade) DestroyGdiPlus(facade);
    std::error_code ignored;
    if (!dir.empty()) fs::remove_all(dir, ignored);
  }

  // The reader's picture of a metafile, at the scene's size.
  Picture render(const ReaderCase& c, const std::string& emf) {
    const std::string png = dir + "/reader.png";
    const std::string w = std::to_string(kSceneWidth), h = std::to_string(kSceneHeight);
    bool ok = false;
    if (c.inkscape) {
#ifdef QV_INKSCAPE
      ok = run({QV_INKSCAPE, "--export-type=png", "--export-filename=" + png, "--export-width=" + w,
                "--export-height=" + h, "--export-background=white", "--export-background-opacity=1", emf},
               false);
#endif
    } else {
#ifdef QV_LO_PYTHON
      // LibreOffice's export spans the picture's extent from the first
      // pixel's edge to the last pixel's inclusive: asked for W + 1 by
      // H + 1 pixels it draws the picture at our scale, and the extra column
      // and row are cut off.
      ok =
          run({QV_LO_PYTHON, QV_LO_RENDER, std::to_string(kSceneWidth + 1), std::to_string(kSceneHeight + 1), emf, png},
              c.disableEmfPlus);
#endif
    }
    EXPECT_TRUE(ok) << c.name << ": the reader failed on " << emf;
    return topLeft(readPng(png), kSceneWidth, kSceneHeight);
  }

  QVGdiPlus* facade = nullptr;
  std::string dir;
};

bool readerInstalled(const ReaderCase& c) {
#ifdef QV_INKSCAPE
  if (c.inkscape) return true;
#endif
#ifdef QV_LO_PYTHON
  if (!c.inkscape) return true;
#endif
  return false;
}

TEST_P(Readers, ShowWhatTheRasterDeviceDraws) {
  const ReaderCase& c = GetParam();
  if (!readerInstalled(c)) GTEST_SKIP() << "reader not installed";
  const std::string emf = dir + "/scene.emf";
  ASSERT_TRUE(recordScene(*facade, emf, c.emfType, c.parts));
  const Picture theirs = render(c, emf);
  ASSERT_EQ(theirs.width, kSceneWidth);
  ASSERT_EQ(theirs.height, kSceneHeight);
  const Picture ours = rasterScene(*facade, c.parts);

  const Difference d = compareCells(ours, theirs);
  std::printf("%s: worst cell %.1f at (%d, %d), mean %.2f\n", c.name, d.worst, d.cellX, d.cellY, d.mean);
  EXPECT_LE(d.worst, kCellBound) << "cell at (" << d.cellX << ", " << d.cellY << ")";

  // The control: the same reader picture against ours without the text.
  SceneParts withoutText = c.parts;
  withoutText.text = false;
  const Difference control = compareCells(rasterScene(*facade, withoutText), theirs);
  std::printf("%s: control without text, worst cell %.1f\n", c.name, control.worst);
  EXPECT_GT(control.worst, kCellBound) << "the bound does not see the text";

  if (::testing::Test::HasFailure()) {
    const std::string kept = qvtest::outputDir() + "/" + qvtest::currentTestName() + ".emf";
    std::error_code ignored;
    fs::copy_file(emf, kept, fs::copy_options::overwrite_existing, ignored);
    std::printf("pictures: %s, %s; metafile: %s\n", dump(ours, qvtest::currentTestName() + "_ours").c_str(),
                dump(theirs, qvtest::currentTestName() + "_reader").c_str(), kept.c_str());
  }
}

SceneParts parts(bool translucent, bool image, bool hatch) {
  SceneParts p;
  p.translucent = translucent;
  p.image = image;
  p.hatch = hatch;
  return p;
}

// What each reader is given, by what it was seen to honour: LibreOffice's
// EMF+ player draws translucency and images but fills a hatch brush with its
// back colour alone; no GDI record carries translucency, so neither GDI
// player gets the veil; the GDI records give LibreOffice a hatch as its mean
// colour (which 8 x 8 cell means cannot tell from the 8-pixel pattern) and
// Inkscape the pattern itself.
INSTANTIATE_TEST_SUITE_P(
    Scene, Readers,
    ::testing::Values(
        ReaderCase{"LibreOfficeEmfPlus", Gdiplus::EmfTypeEmfPlusOnly, false, false, parts(true, true, false)},
        ReaderCase{"LibreOfficeDual", Gdiplus::EmfTypeEmfPlusDual, false, false, parts(true, true, false)},
        ReaderCase{"LibreOfficeGdiFallback", Gdiplus::EmfTypeEmfPlusDual, true, false, parts(false, true, true)},
        ReaderCase{"LibreOfficeGdiOnly", Gdiplus::EmfTypeEmfOnly, false, false, parts(false, true, true)},
        ReaderCase{"InkscapeGdiOnly", Gdiplus::EmfTypeEmfOnly, false, true, parts(false, true, true)},
        ReaderCase{"InkscapeDual", Gdiplus::EmfTypeEmfPlusDual, false, true, parts(false, true, true)}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

}  // namespace
