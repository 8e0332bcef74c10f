// Shared pieces of the shape tests: a white 32 x 32 canvas drawn on through
// a facade, a second one drawn on with the flat calls that the facade is
// expected to make, black paint, and the comparison of the two pictures
// (both written as PNG when they differ).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "facade/qvgdiplus_impl.h"
#include "support/pixels.h"

namespace qvshapetest {

constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr uint32_t kInk = 0xFF000000u;

// Pixels that are not paper.
inline int lit(const qvtest::DibCanvas& c) { return c.width() * c.height() - c.count(kPaper); }

// Pixels that are neither paper nor ink: anti-aliased edges.
inline int partial(const qvtest::DibCanvas& c) { return lit(c) - c.count(kInk); }

template <class Facade>
class ShapeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas.fill(kPaper);
    reference.fill(kPaper);
    ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr));
    ASSERT_TRUE(facade.CreateGraphics(reference.dc(), &refGraphics, nullptr));
    const QVColor black = kInk;
    facade.CreateSolidBrush(&black, &brush);
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(brush->GetLastStatus(), Gdiplus::Ok);
    ASSERT_EQ(facade.CreatePen(&black, 1, 1, &pen), Gdiplus::Ok);
    ASSERT_NE(pen, nullptr);
  }
  void TearDown() override {
    facade.QVGdiPlusImpl::DeletePen(&pen);
    facade.QVGdiPlusImpl::DeleteBrush(&brush);
    facade.QVGdiPlusImpl::DeleteGraphics(&refGraphics);
    facade.QVGdiPlusImpl::DeleteGraphics(&graphics);
  }

  // Both surfaces in the same smoothing mode.
  void smoothBoth(Gdiplus::SmoothingMode mode) {
    ASSERT_EQ(graphics->SetSmoothingMode(mode), Gdiplus::Ok);
    ASSERT_EQ(refGraphics->SetSmoothingMode(mode), Gdiplus::Ok);
  }

  // Whether the facade's picture equals the reference; both are dumped as
  // <name>-facade.png and <name>-reference.png when they differ.
  ::testing::AssertionResult samePictures(const std::string& name) const {
    int differing = 0;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) differing += canvas.at(x, y) != reference.at(x, y);
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ; see " << canvas.dump(name + "-facade")
                                         << " and " << reference.dump(name + "-reference");
  }

  GpGraphics* refNative() const { return refGraphics->nativeGraphics; }

  Facade facade;
  qvtest::DibCanvas canvas{32, 32};
  qvtest::DibCanvas reference{32, 32};
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Graphics* refGraphics = nullptr;
  Gdiplus::Brush* brush = nullptr;
  Gdiplus::Pen* pen = nullptr;
};

}  // namespace qvshapetest
