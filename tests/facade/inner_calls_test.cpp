// Operations built on other operations reach them through the interface: a
// derived facade that logs (and can change) the inner operations sees every
// inner call, and its answers change the outer result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "facade/facade_fixture.h"

using Gdiplus::Graphics;
using Gdiplus::Ok;
using Gdiplus::Status;

namespace {

class LoggingFacade : public QVGdiPlusImpl {
 public:
  int GetAntiAlias(Graphics* g) override {
    log.push_back("GetAntiAlias");
    return QVGdiPlusImpl::GetAntiAlias(g);
  }
  Status SetAntiAlias(Graphics* g, int on) override {
    log.push_back("SetAntiAlias " + std::to_string(on));
    const Status s = QVGdiPlusImpl::SetAntiAlias(g, on);
    return failSetAntiAlias ? Gdiplus::GenericError : s;
  }
  bool DeleteGraphics(Graphics** g) override {
    log.push_back("DeleteGraphics");
    QVGdiPlusImpl::DeleteGraphics(g);
    return deleteGraphicsAnswer;
  }

  // A fill as the shape operations run it.
  template <typename Fill>
  Status fill(Graphics* g, Fill f) {
    return RunFill(g, f);
  }

  std::vector<std::string> log;
  bool failSetAntiAlias = false;
  bool deleteGraphicsAnswer = true;
};

class InnerCalls : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(facade.CreateGraphics(canvas.dc(), &graphics, nullptr)); }
  void TearDown() override { facade.QVGdiPlusImpl::DeleteGraphics(&graphics); }

  LoggingFacade facade;
  qvtest::DibCanvas canvas{8, 8};
  Graphics* graphics = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(InnerCalls, FillWithTheFlagOnLeavesTheSwitchAlone) {
  ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias), Ok);
  int fills = 0;
  EXPECT_EQ(facade.fill(graphics,
                        [&] {
                          ++fills;
                          EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeAntiAlias);
                          return Ok;
                        }),
            Ok);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(facade.log, Log{});
}

TEST_F(InnerCalls, FillWithTheFlagOffSwitchesOffAroundTheFillAndBack) {
  ASSERT_EQ(graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias), Ok);
  facade.SetFillAntiAlias(0);
  EXPECT_EQ(facade.fill(graphics,
                        [&] {
                          facade.log.push_back("fill");
                          EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeNone);
                          return Ok;
                        }),
            Ok);
  EXPECT_EQ(facade.log, (Log{"GetAntiAlias", "SetAntiAlias 0", "fill", "SetAntiAlias 1"}));
  EXPECT_EQ(facade.QVGdiPlusImpl::GetAntiAlias(graphics), 1);
}

// The fill puts back a switch, not the mode: a surface in the platform's
// default smoothing mode is left in SmoothingModeNone.
TEST_F(InnerCalls, FillWithTheFlagOffPutsBackASwitchNotTheMode) {
  ASSERT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeDefault);
  facade.SetFillAntiAlias(0);
  facade.fill(graphics, [] { return Ok; });
  EXPECT_EQ(graphics->GetSmoothingMode(), Gdiplus::SmoothingModeNone);
}

TEST_F(InnerCalls, TheFillsResultIsItsOwn) {
  facade.SetFillAntiAlias(0);
  facade.failSetAntiAlias = true;
  EXPECT_EQ(facade.fill(graphics, [] { return Ok; }), Ok);
  facade.failSetAntiAlias = false;
  EXPECT_EQ(facade.fill(graphics, [] { return Gdiplus::OutOfMemory; }), Gdiplus::OutOfMemory);
}

TEST_F(InnerCalls, EndMetafileDeletesTheSurfaceThroughTheInterface) {
  auto* metafile = new Gdiplus::Metafile(nullptr);
  int32_t reserved = 77;
  facade.deleteGraphicsAnswer = false;  // the outer result is the inner one
  EXPECT_FALSE(facade.EndMetafile(&graphics, &metafile, &reserved));
  EXPECT_EQ(facade.log, Log{"DeleteGraphics"});
  EXPECT_EQ(graphics, nullptr);
  EXPECT_EQ(metafile, nullptr);
  EXPECT_EQ(reserved, 0);
}

}  // namespace
