// Hostile and broken pictures: a record that cannot be played is skipped
// with its status kept and the rest drawn; a file that breaks off draws
// what came before; nested pictures stop at their depth and at the record
// budget.
#include "gdiplus/metafile/byte_writer.h"
#include "gdiplus/metafile/metafile_object.h"
#include "platform/gdiplus/metafile/playback_test_support.h"

using namespace qvtest;
using Gdiplus::Ok;
using qv::emf::ByteWriter;

namespace {

constexpr int kSize = 32;

// EMF+ files made by hand: a 32 x 32 pixel frame at 96 dpi.
class PlusFile {
 public:
  PlusFile() {
    w_.u32(1);
    w_.u32(88);
    for (int32_t v : {0, 0, kSize - 1, kSize - 1, 0, 0, 846, 846}) w_.i32(v);
    w_.u32(0x464D4520);
    w_.u32(0x10000);
    w_.u32(0);
    w_.u32(0);
    w_.u16(1);
    w_.u16(0);
    for (int i = 0; i < 3; ++i) w_.u32(0);
    for (int32_t v : {1440, 960, 381, 254}) w_.i32(v);
    ByteWriter h;
    h.u32(0xDBC01002);
    h.u32(1);
    h.u32(96);
    h.u32(96);
    plus(0x4001, 0, h);
  }
  // One EMF+ record in a comment of its own.
  PlusFile& plus(uint16_t type, uint16_t flags, const ByteWriter& data) {
    w_.u32(70);
    w_.u32(uint32_t(16 + 12 + data.size()));
    w_.u32(uint32_t(4 + 12 + data.size()));
    w_.u32(0x2B464D45);
    w_.u16(type);
    w_.u16(flags);
    w_.u32(uint32_t(12 + data.size()));
    w_.u32(uint32_t(data.size()));
    w_.raw(data.data(), data.size());
    return *this;
  }
  // A FillRects of one rectangle in a colour.
  PlusFile& fill(uint32_t argb, float x, float y, float w, float h) {
    ByteWriter d;
    d.u32(argb);
    d.u32(1);
    for (float v : {x, y, w, h}) d.f32(v);
    return plus(0x400A, 0x8000, d);
  }
  std::vector<uint8_t> bytes() {
    ByteWriter end;
    plus(0x4002, 0, end);
    for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) w_.u32(v);
    std::vector<uint8_t> b = w_.bytes();
    uint32_t n = uint32_t(b.size());
    std::memcpy(b.data() + 48, &n, 4);
    return b;
  }

 private:
  ByteWriter w_;
};

class HostilePicture : public RecordingTest {
 protected:
  // Plays the bytes onto a white 32 x 32 canvas; *report gets what the
  // player skipped.
  void play(const std::vector<uint8_t>& bytes, DibCanvas& c, qv::play::PlayReport* report = nullptr) {
    c.fill(0xFFFFFFFF);
    GpMetafile* m = metafileFromBytes(bytes);
    ASSERT_NE(m, nullptr);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(c.dc(), &g), Ok);
    EXPECT_EQ(GdipDrawImageRectI(g, m, 0, 0, kSize, kSize), Ok);
    GdipDeleteGraphics(g);
    if (report) *report = qv::lookup<qv::MetafileObject>(m)->lastReport;
    GdipDisposeImage(m);
  }
};

TEST_F(HostilePicture, RecordsThatCannotBePlayedAreSkippedAndTheRestDrawn) {
  ByteWriter badBrush;  // FillRects with brush slot 9, never defined
  badBrush.u32(9);
  badBrush.u32(1);
  for (float v : {0.f, 0.f, 32.f, 32.f}) badBrush.f32(v);
  ByteWriter lyingCount;  // FillRects claiming a million rectangles
  lyingCount.u32(0xFF000000);
  lyingCount.u32(1000000);
  ByteWriter hugeObject;  // a continued object declaring 1 GiB
  hugeObject.u32(0x40000000);
  hugeObject.u32(0xDBC01002);
  ByteWriter unknown;
  PlusFile f;
  f.fill(0xFFFF0000, 0, 0, 16, 32)
      .plus(0x400A, 0, badBrush)
      .plus(0x400A, 0x8000, lyingCount)
      .plus(0x4008, 0x8000 | 0x0300, hugeObject)
      .plus(0x4036, 0, unknown)
      .fill(0xFF0000FF, 16, 0, 16, 32);
  DibCanvas c(kSize, kSize);
  qv::play::PlayReport report;
  play(f.bytes(), c, &report);
  EXPECT_EQ(c.count(0xFFFF0000u), 16 * 32);
  EXPECT_EQ(c.count(0xFF0000FFu), 16 * 32);
  EXPECT_EQ(report.skipped, 4u);
  EXPECT_EQ(report.first, Gdiplus::InvalidParameter);
  EXPECT_EQ(report.firstType, 0x400Au);
}

TEST_F(HostilePicture, AFileThatBreaksOffDrawsWhatCameBefore) {
  PlusFile f;
  f.fill(0xFFFF0000, 0, 0, 16, 32).fill(0xFF0000FF, 16, 0, 16, 32);
  std::vector<uint8_t> b = f.bytes();
  // Cut inside the second fill's comment: its size now runs past the end.
  std::vector<uint8_t> cut(b.begin(), b.begin() + long(88 + 44 + 48 + 20));
  DibCanvas c(kSize, kSize);
  qv::play::PlayReport report;
  play(cut, c, &report);
  EXPECT_EQ(c.count(0xFFFF0000u), 16 * 32);
  EXPECT_EQ(c.count(0xFF0000FFu), 0);
  EXPECT_GE(report.skipped, 1u);
}

// A picture whose image object is itself a picture, `depth` levels down:
// each level fills its own row band and draws the next level on the frame.
std::vector<uint8_t> nested(int depth, int draws = 1) {
  PlusFile f;
  f.fill(0xFF000000u | uint32_t(0x10 * (depth + 1)) << 16, 0, float(depth * 4), 32, 4);
  if (depth > 0) {
    std::vector<uint8_t> inner = nested(depth - 1, draws);
    ByteWriter obj;
    obj.u32(0xDBC01002);
    obj.u32(2);  // a metafile image
    obj.u32(4);  // EMF+ only
    obj.u32(uint32_t(inner.size()));
    obj.raw(inner.data(), inner.size());
    obj.pad4();
    f.plus(0x4008, 0x0500, obj);
    ByteWriter draw;
    draw.u32(0xFFFFFFFF);
    draw.i32(2);
    for (float v : {0.f, 0.f, 32.f, 32.f, 0.f, 0.f, 32.f, 32.f}) draw.f32(v);
    for (int i = 0; i < draws; ++i) f.plus(0x401A, 0, draw);
  }
  return f.bytes();
}

TEST_F(HostilePicture, NestedPicturesPlayDownToTheirDepthBound) {
  DibCanvas c(kSize, kSize);
  play(nested(7), c);
  // The outer picture is level 7; it plays 4 more levels (6, 5, 4, 3) and
  // refuses the rest.
  for (int level = 0; level <= 7; ++level) {
    uint32_t want = level >= 7 - qv::play::kMaxDepth ? (0xFF000000u | uint32_t(0x10 * (level + 1)) << 16) : 0xFFFFFFFFu;
    EXPECT_EQ(c.at(5, level * 4 + 1), want) << "level " << level;
  }
}

TEST_F(HostilePicture, PicturesThatMultiplyStopAtTheRecordBudget) {
  // 32 draws at each of 5 levels would be 33 million records.
  DibCanvas c(kSize, kSize);
  qv::play::PlayReport report;
  play(nested(4, 32), c, &report);
  EXPECT_EQ(report.first, Gdiplus::Aborted);
  EXPECT_LE(report.played, qv::play::kMaxPlayedRecords);
}

}  // namespace
