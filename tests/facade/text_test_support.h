// Shared pieces of the text tests: a facade that logs (and can change) the
// inner operations DrawText reaches through the interface, a white canvas
// with a surface, an Arial font and brushes, and picture helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "facade/qvgdiplus_impl.h"
#include "support/pixels.h"

namespace qvtexttest {

using Log = std::vector<std::string>;

constexpr uint32_t kPaper = 0xFFFFFFFFu;
constexpr QVColor kInk = 0xFF000000u;
constexpr QVColor kClear = 0x00000000u;  // paints nothing under source-over

class TextFacade : public QVGdiPlusImpl {
 public:
  int GetTextAntiAlias(Gdiplus::Graphics* g) override {
    log.push_back("GetTextAntiAlias");
    return textAntiAliasAnswer >= 0 ? textAntiAliasAnswer : QVGdiPlusImpl::GetTextAntiAlias(g);
  }
  int GetAntiAlias(Gdiplus::Graphics* g) override {
    log.push_back("GetAntiAlias");
    return QVGdiPlusImpl::GetAntiAlias(g);
  }
  Gdiplus::Status SetAntiAlias(Gdiplus::Graphics* g, int on) override {
    log.push_back("SetAntiAlias " + std::to_string(on));
    return QVGdiPlusImpl::SetAntiAlias(g, on);
  }
  Gdiplus::GraphicsPath* GetScratchPath(Gdiplus::Graphics* g) override {
    log.push_back("GetScratchPath");
    return noScratchPath ? nullptr : QVGdiPlusImpl::GetScratchPath(g);
  }
  Gdiplus::GraphicsPath* CreatePath(Gdiplus::Graphics* g) override {
    log.push_back("CreatePath");
    return QVGdiPlusImpl::CreatePath(g);
  }

  Gdiplus::Matrix* savedTransform() const { return savedTransform_; }
  Gdiplus::GraphicsPath* scratchPath() const { return scratchPath_; }

  Log log;
  int textAntiAliasAnswer = -1;  // -1: the surface's own answer
  bool noScratchPath = false;
};

inline int lit(const qvtest::DibCanvas& c) { return c.width() * c.height() - c.count(kPaper); }

// Bounds of the pixels that are not paper: left, top, right, bottom
// (inclusive); all -1 when none is.
struct Bounds {
  int left = -1, top = -1, right = -1, bottom = -1;
  bool operator==(const Bounds& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

inline Bounds litBounds(const qvtest::DibCanvas& c) {
  Bounds b;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      if (c.at(x, y) == kPaper) continue;
      if (b.left < 0 || x < b.left) b.left = x;
      if (b.right < x) b.right = x;
      if (b.top < 0) b.top = y;
      b.bottom = y;
    }
  return b;
}

inline std::ostream& operator<<(std::ostream& os, const Bounds& b) {
  return os << "{" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << "}";
}

// Whether `moved` is `base` shifted by (dx, dy) pixels exactly; both
// pictures are dumped when not.
inline ::testing::AssertionResult shiftedBy(const qvtest::DibCanvas& base, const qvtest::DibCanvas& moved, int dx,
                                            int dy, const std::string& name) {
  int differing = 0;
  for (int y = 0; y < moved.height(); ++y)
    for (int x = 0; x < moved.width(); ++x) {
      const int sx = x - dx, sy = y - dy;
      const bool inside = sx >= 0 && sy >= 0 && sx < base.width() && sy < base.height();
      differing += moved.at(x, y) != (inside ? base.at(sx, sy) : kPaper);
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ; see " << base.dump(name + "-base") << " and "
                                       << moved.dump(name + "-moved");
}

// A white canvas, a surface on it with anti-aliased text, a 16-pixel Arial
// and black and clear brushes.
class TextTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 48;

  void SetUp() override {
    canvas.fill(kPaper);
    graphics = surfaceOn(canvas);
    ASSERT_NE(graphics, nullptr);
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = -16;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Arial");
    ASSERT_NE(facade.QVGdiPlusImpl::CreateFont(&lf, graphics, &font), nullptr);
    ASSERT_EQ(font->GetLastStatus(), Gdiplus::Ok);
    facade.QVGdiPlusImpl::CreateSolidBrush(&kInk, &ink);
    facade.QVGdiPlusImpl::CreateSolidBrush(&kClear, &clear);
    ASSERT_NE(ink, nullptr);
    ASSERT_NE(clear, nullptr);
    facade.log.clear();
  }
  void TearDown() override {
    facade.QVGdiPlusImpl::DeleteBrush(&clear);
    facade.QVGdiPlusImpl::DeleteBrush(&ink);
    facade.QVGdiPlusImpl::DeleteFont(&font);
    for (Gdiplus::Graphics*& g : surfaces) facade.QVGdiPlusImpl::DeleteGraphics(&g);
  }

  // A surface on `c` with the text anti-alias switch on.
  Gdiplus::Graphics* surfaceOn(qvtest::DibCanvas& c) {
    Gdiplus::Graphics* g = nullptr;
    EXPECT_TRUE(facade.QVGdiPlusImpl::CreateGraphics(c.dc(), &g, nullptr));
    if (!g) return nullptr;
    EXPECT_EQ(g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias), Gdiplus::Ok);
    surfaces.push_back(g);
    return g;
  }

  // Plain text, no effects.
  bool draw(Gdiplus::Graphics* g, const char* text, int length = -1, int angle = 0, int x = 4, int y = 30) {
    return facade.DrawText(x, y, text, length, angle, g, font, ink, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }

  TextFacade facade;
  qvtest::DibCanvas canvas{kWidth, kHeight};
  Gdiplus::Graphics* graphics = nullptr;
  Gdiplus::Font* font = nullptr;
  Gdiplus::Brush* ink = nullptr;
  Gdiplus::Brush* clear = nullptr;
  std::vector<Gdiplus::Graphics*> surfaces;
};

}  // namespace qvtexttest
