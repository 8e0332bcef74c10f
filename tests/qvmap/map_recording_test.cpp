// qvmap's sample map recorded through BeginMetafile for each metafile kind,
// every layer: the files are sound record by record, and a dual file is the
// two single kinds together, its GDI records those of the GDI-only file and
// its EMF+ records those of the EMF+-only file (the header's dual flag
// apart).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dib_canvas.h"
#include "exports/qvgdiplus.h"
#include "map_metafile.h"
#include "map_scene.h"
#include "platform/gdiplus/metafile/emf_test_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kEmfPlusComment = 0x2B464D45;  // "EMF+"

struct Split {
  std::vector<std::vector<uint8_t>> gdi;   // every EMF record but the header and EMF+ comments
  std::vector<std::vector<uint8_t>> plus;  // every EMF+ record
};

Split split(const std::vector<uint8_t>& bytes, const qvtest::ParsedEmf& parsed) {
  Split s;
  for (const qvtest::EmfRecord& r : parsed.records) {
    const bool plusComment = r.type == 70 && r.size >= 16 && qvtest::u32at(bytes, r.offset + 12) == kEmfPlusComment;
    if (r.type != 1 && !plusComment)
      s.gdi.emplace_back(bytes.begin() + ptrdiff_t(r.offset), bytes.begin() + ptrdiff_t(r.offset + r.size));
  }
  for (const qvtest::PlusRecord& r : parsed.plus)
    s.plus.emplace_back(bytes.begin() + ptrdiff_t(r.offset), bytes.begin() + ptrdiff_t(r.offset + r.size));
  return s;
}

class MapRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qv_map_emf_XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir = name.data();
    facade = CreateGdiPlus();
    ASSERT_NE(facade, nullptr);
    ASSERT_TRUE(canvas.open(qvmap::kMapWidth, qvmap::kMapHeight));
  }
  void TearDown() override {
    if (facade) DestroyGdiPlus(facade);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  // The map recorded into a file of the kind; its bytes.
  std::vector<uint8_t> record(int emfType) {
    const std::string path = (dir / ("map" + std::to_string(emfType) + ".emf")).string();
    const qvmap::RecordAnswer a = qvmap::recordMap(*facade, path.c_str(), emfType, canvas.dc());
    EXPECT_TRUE(a.started);
    EXPECT_EQ(a.failures, 0);
    EXPECT_EQ(a.status, 0);
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir;
  QVGdiPlus* facade = nullptr;
  qvmap::DibCanvas canvas;
};

TEST_F(MapRecording, EachKindIsSoundAndDualIsBothTogether) {
  Split parts[3];
  const int kinds[3] = {Gdiplus::EmfTypeEmfOnly, Gdiplus::EmfTypeEmfPlusOnly, Gdiplus::EmfTypeEmfPlusDual};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kinds[k]);
    const std::vector<uint8_t> bytes = record(kinds[k]);
    const qvtest::ParsedEmf parsed = qvtest::parseEmf(bytes);
    ASSERT_EQ(parsed.error, "");
    ASSERT_GE(parsed.records.size(), 2u);
    EXPECT_EQ(parsed.records.front().type, 1u);
    EXPECT_EQ(parsed.records.back().type, 14u);
    EXPECT_EQ(qvtest::u32at(bytes, 48), bytes.size());           // nBytes
    EXPECT_EQ(qvtest::u32at(bytes, 52), parsed.records.size());  // nRecords
    parts[k] = split(bytes, parsed);
    if (kinds[k] == Gdiplus::EmfTypeEmfOnly) {
      EXPECT_TRUE(parts[k].plus.empty());
    } else {
      ASSERT_GE(parsed.plus.size(), 2u);
      EXPECT_EQ(parsed.plus.front().type, 0x4001);  // the EMF+ header, right after the EMF header
      EXPECT_EQ(parsed.plus.front().comment, 1u);
      EXPECT_EQ(parsed.plus.front().flags & 1, kinds[k] == Gdiplus::EmfTypeEmfPlusDual ? 1 : 0);
      EXPECT_EQ(parsed.plus.back().type, 0x4002);  // end of file
    }
  }
  // The map draws hundreds of shapes: each kind carries them.
  EXPECT_GT(parts[0].gdi.size(), 1000u);
  EXPECT_GT(parts[1].plus.size(), 300u);
  EXPECT_TRUE(parts[2].gdi == parts[0].gdi) << "the dual file's GDI picture is not the GDI-only file's";
  ASSERT_EQ(parts[2].plus.size(), parts[1].plus.size());
  EXPECT_TRUE(std::equal(parts[2].plus.begin() + 1, parts[2].plus.end(), parts[1].plus.begin() + 1))
      << "the dual file's EMF+ picture is not the EMF+-only file's";
}

}  // namespace
