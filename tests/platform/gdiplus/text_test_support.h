// A 96 x 40 white surface for text tests, with the families, fonts and
// formats they use. The per-process generic families and formats are made
// before the leak baseline is taken, since they outlive every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdiplus/core/test_switches.h"
#include "platform_fixture.h"
#include "support/pixels.h"

// Sets up a white canvas with a pixel-unit graphics object over it and hands tests the GDI+
// objects they draw text with. Each factory method checks its call, records the handle in a
// private list and returns it, and TearDown deletes whatever the lists hold. Tests draw through g_
// and then read the result back from canvas_ with the pixel helpers. A derived SetUp has to run
// this one first, and a derived TearDown has to run this one last.
class TextTest : public PlatformTest {
 protected:
  static constexpr int kWidth = 96, kHeight = 40;

  void SetUp() override {
    PlatformTest::SetUp();
    GpFontFamily* f = nullptr;
    GpStringFormat* s = nullptr;
    ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&f), Gdiplus::Ok);
    ASSERT_EQ(GdipStringFormatGetGenericTypographic(&s), Gdiplus::Ok);
    ASSERT_EQ(GdipStringFormatGetGenericDefault(&s), Gdiplus::Ok);
    // Read before the graphics object is created, so that g_ and all that a test makes come after
    // the baseline.
    liveAtStart_ = QVGdipLiveObjectCount();
    canvas_.fill(0xFFFFFFFFu);
    ASSERT_EQ(GdipCreateFromHDC(canvas_.dc(), &g_), Gdiplus::Ok);
    ASSERT_EQ(GdipSetPageUnit(g_, Gdiplus::UnitPixel), Gdiplus::Ok);
  }
  void TearDown() override {
    for (GpFont* f : fonts_) GdipDeleteFont(f);
    for (GpFontFamily* f : families_) GdipDeleteFontFamily(f);
    for (GpStringFormat* s : formats_) GdipDeleteStringFormat(s);
    for (GpBrush* b : brushes_) GdipDeleteBrush(b);
    for (GpPath* p : paths_) GdipDeletePath(p);
    GdipDeleteGraphics(g_);
    // The canvas is a member and outlives g_, so its pixels can still be dumped here.
    if (HasFailure()) ADD_FAILURE() << "picture: " << canvas_.dump(qvtest::currentTestName());
    PlatformTest::TearDown();
  }

  GpFontFamily* family(const char16_t* name) {
    GpFontFamily* f = nullptr;
    // EXPECT, not ASSERT: a fatal assertion returns void, which a function with a result cannot
    // do.
    EXPECT_EQ(GdipCreateFontFamilyFromName(reinterpret_cast<const WCHAR*>(name), nullptr, &f), Gdiplus::Ok);
    families_.push_back(f);
    return f;
  }
  GpFont* font(GpFontFamily* fam, float em, int style = 0, GpUnit unit = Gdiplus::UnitPixel) {
    GpFont* f = nullptr;
    EXPECT_EQ(GdipCreateFont(fam, em, style, unit, &f), Gdiplus::Ok);
    fonts_.push_back(f);
    return f;
  }
  // A private copy of the typographic format with the given alignments.
  GpStringFormat* typographic(Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear,
                              Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear) {
    // The generic format is shared by the process, so the alignments are set on a clone, and only
    // the clone is recorded for deletion.
    GpStringFormat* generic = nullptr;
    GpStringFormat* f = nullptr;
    EXPECT_EQ(GdipStringFormatGetGenericTypographic(&generic), Gdiplus::Ok);
    EXPECT_EQ(GdipCloneStringFormat(generic, &f), Gdiplus::Ok);
    EXPECT_EQ(GdipSetStringFormatAlign(f, align), Gdiplus::Ok);
    EXPECT_EQ(GdipSetStringFormatLineAlign(f, lineAlign), Gdiplus::Ok);
    formats_.push_back(f);
    return f;
  }
  GpBrush* brush(Gdiplus::ARGB color = 0xFF000000u) {
    GpSolidFill* b = nullptr;
    EXPECT_EQ(GdipCreateSolidFill(color, &b), Gdiplus::Ok);
    brushes_.push_back(b);
    return b;
  }
  GpPath* path() {
    GpPath* p = nullptr;
    EXPECT_EQ(GdipCreatePath(Gdiplus::FillModeWinding, &p), Gdiplus::Ok);
    paths_.push_back(p);
    return p;
  }
  static const WCHAR* w(const char16_t* s) { return reinterpret_cast<const WCHAR*>(s); }

  // The whole picture, to compare two ways of drawing the same thing.
  std::vector<uint32_t> picture() const { return canvas_.pixels(); }
  int litCount() const { return kWidth * kHeight - canvas_.count(0xFFFFFFu, true); }
  // Alpha is masked off: 0x00FFFFFF counts as white too.
  bool lit(int x, int y) const { return (canvas_.at(x, y) & 0xFFFFFFu) != 0xFFFFFFu; }
  // Both ends are included: x0 = 3 and x1 = 5 look at three pixels.
  int litInRow(int y, int x0, int x1) const {
    int n = 0;
    for (int x = x0; x <= x1; ++x) n += lit(x, y) ? 1 : 0;
    return n;
  }
  // Resets pixels only; transform, clip and smoothing mode stay as the test set them.
  void clear() { canvas_.fill(0xFFFFFFFFu); }

  qvtest::DibCanvas canvas_{kWidth, kHeight};
  GpGraphics* g_ = nullptr;

 private:
  // These lists own their handles, so a test must not delete one itself.
  std::vector<GpFont*> fonts_;
  std::vector<GpFontFamily*> families_;
  std::vector<GpStringFormat*> formats_;
  std::vector<GpBrush*> brushes_;
  std::vector<GpPath*> paths_;
};
