// BeginMetafile and EndMetafile: the mapping from the host's coordinates to
// the picture, what the three variables hold after each call, files and
// memory recordings, and every way a recording fails to start.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "facade/facade_fixture.h"

namespace fs = std::filesystem;
using Gdiplus::Ok;
using Gdiplus::Rect;

namespace {

constexpr int32_t kStale = 0x5A5A5A5A;  // what the reserved variable holds before each call
// Stands for the fixture's reference canvas in begin(); never used as a DC.
const HDC kReferenceCanvas = reinterpret_cast<HDC>(uintptr_t(1));

// An empty directory of the test's own, removed with what is left in it.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "qv_metafile_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) path_ = name.data();
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  fs::path path_;
};

std::vector<uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t u32at(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The six elements of a surface's world transform.
std::vector<float> worldTransform(Gdiplus::Graphics* surface) {
  Gdiplus::Matrix m;
  surface->GetTransform(&m);
  Gdiplus::REAL e[6] = {};
  m.GetElements(e);
  return std::vector<float>(e, e + 6);
}

// Where a host point lands in the picture's pixels.
Gdiplus::PointF recordedAt(Gdiplus::Graphics* surface, float x, float y) {
  Gdiplus::PointF p(x, y);
  surface->TransformPoints(Gdiplus::CoordinateSpaceDevice, Gdiplus::CoordinateSpaceWorld, &p, 1);
  return p;
}

class Metafiles : public ::testing::Test {
 protected:
  // Starts a recording with the reserved variable stale and the variables
  // holding nothing; the reserved variable is 0 afterwards whatever happens.
  bool begin(const char* fileName, const Rect& picture, bool useSource = false, const Rect* source = nullptr,
             int emfType = Gdiplus::EmfTypeEmfPlusDual, HDC dc = kReferenceCanvas, const Rect* frame = nullptr) {
    reserved = kStale;
    const Rect defaultFrame(0, 0, 64, 48);
    const bool ok =
        facade.BeginMetafile(fileName, emfType, frame ? frame : &defaultFrame, &picture, useSource ? 1 : 0, source,
                             dc == kReferenceCanvas ? reference.dc() : dc, &surface, &metafile, &reserved);
    EXPECT_EQ(reserved, 0);
    return ok;
  }
  bool end() {
    reserved = kStale;
    const bool ok = facade.EndMetafile(&surface, &metafile, &reserved);
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(metafile, nullptr);
    EXPECT_EQ(reserved, 0);
    return ok;
  }
  void TearDown() override {
    QVGdipFailNthAllocation(0);
    facade.EndMetafile(&surface, &metafile, &reserved);
  }

  QVGdiPlusImpl facade;
  qvtest::DibCanvas reference{64, 48};
  Gdiplus::Graphics* surface = nullptr;
  Gdiplus::Metafile* metafile = nullptr;
  int32_t reserved = kStale;
};

// The world transform moves the source rectangle to the origin and scales
// extents counted as Width + 1 by Height + 1; the surface is in pixels with
// source-over compositing.
TEST_F(Metafiles, TheSurfaceMapsTheHostsRectangleToThePicture) {
  struct Case {
    const char* what;
    Rect picture;
    bool useSource;
    Rect source;
    std::vector<float> transform;
    float hostX, hostY, atX, atY;
  };
  const Case cases[] = {
      // Without useSourceRect the source is never read: its -1 width would
      // refuse the recording if it were.
      {"moved only", {30, 40, 99, 49}, false, {0, 0, -1, -1}, {1, 0, 0, 1, -30, -40}, 30, 40, 0, 0},
      {"moved only, a point inside", {-5, 7, 9, 9}, false, {0, 0, 0, 0}, {1, 0, 0, 1, 5, -7}, 0, 10, 5, 3},
      {"twice the size", {0, 0, 399, 199}, true, {0, 0, 199, 99}, {2, 0, 0, 2, 0, 0}, 10, 10, 20, 20},
      {"moved, then halved", {0, 0, 49, 99}, true, {100, 50, 99, 199}, {0.5f, 0, 0, 0.5f, -50, -25}, 110, 60, 5, 5},
      {"extents that overflow 32 bits",
       {0, 0, INT_MAX, INT_MAX},
       true,
       {0, 0, INT_MAX, INT_MAX},
       {1, 0, 0, 1, 0, 0},
       7,
       7,
       7,
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(begin(nullptr, c.picture, c.useSource, &c.source));
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(metafile, nullptr);
    EXPECT_EQ(surface->GetPageUnit(), Gdiplus::UnitPixel);
    EXPECT_EQ(surface->GetCompositingMode(), Gdiplus::CompositingModeSourceOver);
    EXPECT_EQ(worldTransform(surface), c.transform);
    const Gdiplus::PointF at = recordedAt(surface, c.hostX, c.hostY);
    EXPECT_FLOAT_EQ(at.X, c.atX);
    EXPECT_FLOAT_EQ(at.Y, c.atY);
    EXPECT_EQ(surface->GetLastStatus(), Ok);
    EXPECT_TRUE(end());
  }
  // Without useSourceRect the source rectangle may be absent.
  EXPECT_TRUE(begin(nullptr, Rect(0, 0, 9, 9), false, nullptr));
  EXPECT_TRUE(end());
}

// EndMetafile releases what either variable holds, empties both and answers
// true; the live object count shows nothing is left behind.
TEST_F(Metafiles, EndMetafileReleasesWhicheverVariableStillHoldsSomething) {
  const UINT baseline = QVGdipLiveObjectCount();
  enum class Absent { None, Surface, Metafile, Both };
  for (Absent absent : {Absent::None, Absent::Surface, Absent::Metafile, Absent::Both}) {
    SCOPED_TRACE(int(absent));
    ASSERT_TRUE(begin(nullptr, Rect(0, 0, 31, 23)));
    if (absent == Absent::Surface || absent == Absent::Both) {
      EXPECT_TRUE(facade.DeleteGraphics(&surface));
    }
    if (absent == Absent::Metafile || absent == Absent::Both) {
      facade.DeleteGraphics(&surface);  // the surface goes first, as the host would
      delete metafile;
      metafile = nullptr;
    }
    EXPECT_TRUE(end());
    EXPECT_EQ(QVGdipLiveObjectCount(), baseline);
  }
}

// A recording in memory creates no file, neither in the working directory
// nor among the temporary files; the same recording into a named file
// leaves exactly that file, complete once EndMetafile returns.
TEST_F(Metafiles, MemoryRecordingsWriteNothingAndFilesAreCompleteAtTheEnd) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const fs::path oldCwd = fs::current_path();
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  fs::current_path(dir.path());
  setenv("TMPDIR", dir.path().c_str(), 1);

  auto drawSomething = [&] {
    QVColor red = 0xFFFF0000u;
    Gdiplus::Brush* brush = nullptr;
    facade.CreateSolidBrush(&red, &brush);
    const Rect r(2, 2, 20, 10);
    EXPECT_TRUE(facade.FillRect(&r, surface, brush));
    facade.DeleteBrush(&brush);
  };

  ASSERT_TRUE(begin(nullptr, Rect(0, 0, 63, 47)));
  drawSomething();
  // The finished picture in memory: the surface goes first, then the bytes
  // are taken from the metafile.
  EXPECT_TRUE(facade.DeleteGraphics(&surface));
  std::vector<uint8_t> inMemory;
  if (HENHMETAFILE h = metafile->GetHENHMETAFILE()) {
    inMemory.resize(GetEnhMetaFileBits(h, 0, nullptr));
    EXPECT_EQ(GetEnhMetaFileBits(h, UINT(inMemory.size()), inMemory.data()), inMemory.size());
    DeleteEnhMetaFile(h);
  }
  EXPECT_TRUE(end());
  EXPECT_TRUE(dir.entries().empty());

  const std::string name = (dir.path() / "picture.emf").string();
  ASSERT_TRUE(begin(name.c_str(), Rect(0, 0, 63, 47)));
  drawSomething();
  EXPECT_TRUE(end());
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"picture.emf"});
  const std::vector<uint8_t> bytes = fileBytes(name);
  ASSERT_GE(bytes.size(), 108u + 42u + 20u);
  EXPECT_EQ(u32at(bytes, 0), 1u);                   // the header record first
  EXPECT_EQ(u32at(bytes, 48), bytes.size());        // its byte count is the file's
  EXPECT_EQ(u32at(bytes, bytes.size() - 20), 14u);  // the end-of-file record last
  // The description: "Quarvel", NUL, "EnhMetafile", NUL, NUL.
  EXPECT_EQ(u32at(bytes, 60), 21u);
  const size_t at = u32at(bytes, 64);
  ASSERT_LE(at + 42, bytes.size());
  const std::u16string expected(u"Quarvel\0EnhMetafile\0\0", 21);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(bytes.data() + at), 21), expected);

  // A recording in memory holds the bytes the file holds.
  EXPECT_EQ(inMemory, bytes);

  fs::current_path(oldCwd);
  if (oldTmp)
    setenv("TMPDIR", savedTmp.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

// The host's file name is ANSI text: "Z\xFCrich" in Windows-1252 is the
// file "Zürich.emf" on disk, named in UTF-8.
TEST_F(Metafiles, FileNamesAreConvertedFromTheAnsiCodePage) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string ansi = (dir.path() / "Z\xFCrich.emf").string();
  ASSERT_TRUE(begin(ansi.c_str(), Rect(0, 0, 63, 47)));
  EXPECT_TRUE(end());
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"Z\xC3\xBCrich.emf"});
}

// Every way BeginMetafile answers false: which variables hold objects, what
// their last statuses say, and that no file is left; EndMetafile then
// releases everything and answers true.
TEST_F(Metafiles, FailuresLeaveWhatEndMetafileReleases) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string inDir = (dir.path() / "map.emf").string();
  const std::string noFolder = (dir.path() / "missing" / "map.emf").string();
  const Rect picture(0, 0, 199, 99);
  const Rect minusOneWide(0, 0, -1, 99), minusOneHigh(0, 0, 199, -1);
  const UINT baseline = QVGdipLiveObjectCount();

  struct Case {
    const char* what;
    const std::string* file;
    bool useSource;
    const Rect* source;
    int emfType;
    int failAllocation;  // n-th GdipAlloc from the call fails, 0 none
    bool withoutDC;      // no reference device context
    bool metafileHeld, surfaceHeld;
  };
  const Case cases[] = {
      {"no record for the metafile", &inDir, false, nullptr, Gdiplus::EmfTypeEmfPlusDual, 1, false, false, false},
      {"no record for the surface", &inDir, false, nullptr, Gdiplus::EmfTypeEmfPlusDual, 2, false, true, false},
      {"the folder does not exist", &noFolder, false, nullptr, Gdiplus::EmfTypeEmfPlusDual, 0, false, true, true},
      {"no reference device", &inDir, false, nullptr, Gdiplus::EmfTypeEmfPlusDual, 0, true, true, true},
      {"no reference device, in memory", nullptr, false, nullptr, Gdiplus::EmfTypeEmfPlusDual, 0, true, true, true},
      {"an unknown metafile kind", &inDir, false, nullptr, 7, 0, false, true, true},
      {"an unknown kind in memory", nullptr, false, nullptr, 2, 0, false, true, true},
      {"a source rectangle 0 wide", &inDir, true, &minusOneWide, Gdiplus::EmfTypeEmfPlusDual, 0, false, false, false},
      {"a source rectangle 0 high", &inDir, true, &minusOneHigh, Gdiplus::EmfTypeEmfPlusDual, 0, false, false, false},
      {"a source rectangle asked for, absent", &inDir, true, nullptr, Gdiplus::EmfTypeEmfPlusDual, 0, false, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVGdipFailNthAllocation(c.failAllocation);
    EXPECT_FALSE(begin(c.file ? c.file->c_str() : nullptr, picture, c.useSource, c.source, c.emfType,
                       c.withoutDC ? nullptr : reference.dc()));
    QVGdipFailNthAllocation(0);
    EXPECT_EQ(metafile != nullptr, c.metafileHeld);
    EXPECT_EQ(surface != nullptr, c.surfaceHeld);
    if (c.surfaceHeld) {
      // The recording never started: the failure is in both records and the
      // surface has no platform graphics.
      EXPECT_EQ(surface->nativeGraphics, nullptr);
      EXPECT_NE(surface->GetLastStatus(), Ok);
      EXPECT_NE(metafile->GetLastStatus(), Ok);
    }
    EXPECT_TRUE(end());
    EXPECT_EQ(QVGdipLiveObjectCount(), baseline);
    if (c.surfaceHeld || !c.metafileHeld) {
      EXPECT_TRUE(dir.entries().empty());
    }
    for (const std::string& name : dir.entries()) fs::remove(dir.path() / name);
  }
}

// The two variables absent: nothing to hand the recording to.
TEST_F(Metafiles, AbsentVariablesAnswerFalse) {
  const Rect frame(0, 0, 8, 8), picture(0, 0, 7, 7);
  int32_t r = kStale;
  EXPECT_FALSE(facade.BeginMetafile(nullptr, Gdiplus::EmfTypeEmfPlusDual, &frame, &picture, 0, nullptr, reference.dc(),
                                    nullptr, &metafile, &r));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(metafile, nullptr);
  r = kStale;
  EXPECT_FALSE(facade.BeginMetafile(nullptr, Gdiplus::EmfTypeEmfPlusDual, &frame, &picture, 0, nullptr, reference.dc(),
                                    &surface, nullptr, &r));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(surface, nullptr);
}

}  // namespace
