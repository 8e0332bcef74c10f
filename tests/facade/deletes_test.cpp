// The delete operations: each releases the object (native and record) when
// the caller's variable holds one, sets the variable to null, and does
// nothing for a variable that holds null.
#include <gtest/gtest.h>

#include "facade/facade_fixture.h"
#include "gdiplus/core/test_switches.h"

using Gdiplus::Ok;

namespace {

// Exercises the facade's delete operations on null variables, on records built directly around a
// null native, and on real bitmaps and surfaces. Each test gets a fresh facade. The first two
// tests check the variable and any returned answer; the layer and metafile tests also compare
// QVGdipLiveObjectCount with a baseline taken before the objects are made, so a record that was
// nulled but not freed shows up as a difference.
class Deletes : public ::testing::Test {
 protected:
  QVGdiPlusImpl facade;
};

// Records whose native is null still have to be freed (the leak checker
// watches) and the variable nulled.
TEST_F(Deletes, VoidDeletesReleaseAndNullOrDoNothing) {
  Gdiplus::Brush* brush = nullptr;
  facade.DeleteBrush(&brush);
  EXPECT_EQ(brush, nullptr);
  brush = new Gdiplus::HatchBrush(nullptr);
  facade.DeleteBrush(&brush);
  EXPECT_EQ(brush, nullptr);
  facade.DeleteBrush(&brush);  // a second delete does nothing
  EXPECT_EQ(brush, nullptr);

  Gdiplus::Pen* pen = nullptr;
  facade.DeletePen(&pen);
  EXPECT_EQ(pen, nullptr);
  pen = new Gdiplus::Pen(nullptr, Ok);
  facade.DeletePen(&pen);
  EXPECT_EQ(pen, nullptr);

  Gdiplus::Font* font = nullptr;
  facade.DeleteFont(&font);
  EXPECT_EQ(font, nullptr);
  font = new Gdiplus::Font(nullptr, Ok);
  facade.DeleteFont(&font);
  EXPECT_EQ(font, nullptr);
}

// Here the answer tells whether there was something to delete: false for null, true for a record
// even when its native is null. DeleteLayer differs and answers true for two null variables.
TEST_F(Deletes, BoolDeletesAnswerFalseForAnEmptyVariable) {
  Gdiplus::GraphicsPath* path = nullptr;
  EXPECT_FALSE(facade.DeletePath(&path));
  path = new Gdiplus::GraphicsPath(nullptr, Ok);
  EXPECT_TRUE(facade.DeletePath(&path));
  EXPECT_EQ(path, nullptr);

  Gdiplus::CachedBitmap* cached = nullptr;
  EXPECT_FALSE(facade.DeleteCachedBitmap(&cached));
  cached = new Gdiplus::CachedBitmap(nullptr, Ok);
  EXPECT_TRUE(facade.DeleteCachedBitmap(&cached));
  EXPECT_EQ(cached, nullptr);
}

TEST_F(Deletes, DeleteLayerReleasesBitmapAndSurface) {
  Gdiplus::Bitmap* image = nullptr;
  Gdiplus::Graphics* surface = nullptr;
  EXPECT_TRUE(facade.DeleteLayer(&image, &surface));

  // Taken while both variables are null, so the layer adds exactly two objects, the bitmap and the
  // surface on it.
  const UINT live = QVGdipLiveObjectCount();
  image = new Gdiplus::Bitmap(8, 8, PixelFormat32bppPARGB);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->GetLastStatus(), Ok);
  surface = Gdiplus::Graphics::FromImage(image);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->GetLastStatus(), Ok);
  EXPECT_EQ(QVGdipLiveObjectCount(), live + 2);
  EXPECT_TRUE(facade.DeleteLayer(&image, &surface));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(surface, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);

  // A half-made layer: a bitmap alone.
  image = new Gdiplus::Bitmap(4, 4, PixelFormat32bppPARGB);
  // The surface variable is still null from the previous DeleteLayer, so this call has only the
  // bitmap to release.
  EXPECT_TRUE(facade.DeleteLayer(&image, &surface));
  EXPECT_EQ(image, nullptr);
  EXPECT_EQ(QVGdipLiveObjectCount(), live);
}

TEST_F(Deletes, EndMetafileReleasesWhateverTheVariablesHold) {
  qvtest::DibCanvas canvas(4, 4);
  const UINT live = QVGdipLiveObjectCount();
  // All four combinations of held and null variables; EndMetafile answers true for each, including
  // the one with nothing to release.
  const struct {
    bool surface;
    bool metafile;
  } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const auto& c : cases) {
    Gdiplus::Graphics* surface = nullptr;
    if (c.surface) {
      ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &surface, nullptr));
    }
    Gdiplus::Metafile* metafile = c.metafile ? new Gdiplus::Metafile(nullptr) : nullptr;
    // A nonzero start value, so the zero expected below must have been written by EndMetafile.
    int32_t reserved = -5;
    EXPECT_TRUE(facade.EndMetafile(&surface, &metafile, &reserved));
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(metafile, nullptr);
    EXPECT_EQ(reserved, 0);
    EXPECT_EQ(QVGdipLiveObjectCount(), live);
  }
}

}  // namespace
