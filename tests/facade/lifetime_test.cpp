// Facade creation and destruction, and the platform start-up they share:
// the first live facade starts the platform, the last one destroyed stops
// it, and every live facade sees it running, also when threads race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "facade/facade_fixture.h"
#include "gdiplus/core/test_switches.h"

using qvfacadetest::startupState;
using qvfacadetest::StartupState;

namespace {

class Lifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    before = startupState();
    ASSERT_FALSE(before.running) << "a facade of another test is still alive";
  }
  void TearDown() override { QVGdiPlusImpl::FailNthAllocation(0); }
  StartupState before;
};

// True when the platform answers a real call (not GdiplusNotInitialized).
bool platformAnswers() {
  GpMatrix* m = nullptr;
  if (GdipCreateMatrix(&m) != Gdiplus::Ok) return false;
  GdipDeleteMatrix(m);
  return true;
}

TEST_F(Lifetime, FirstFacadeStartsAndLastStopsWithTheFirstToken) {
  QVGdiPlus* first = CreateGdiPlus();
  ASSERT_NE(first, nullptr);
  const StartupState one = startupState();
  EXPECT_TRUE(one.running);
  EXPECT_EQ(one.startups, before.startups + 1);
  EXPECT_TRUE(platformAnswers());

  QVGdiPlus* second = CreateGdiPlus();
  ASSERT_NE(second, nullptr);
  const StartupState two = startupState();
  EXPECT_EQ(two.startups, one.startups) << "a second facade only counts";
  EXPECT_EQ(two.token, one.token);

  EXPECT_TRUE(DestroyGdiPlus(first));
  const StartupState afterFirst = startupState();
  EXPECT_TRUE(afterFirst.running);
  EXPECT_EQ(afterFirst.shutdowns, before.shutdowns);
  EXPECT_EQ(afterFirst.token, one.token);
  EXPECT_TRUE(platformAnswers());

  EXPECT_TRUE(DestroyGdiPlus(second));
  const StartupState none = startupState();
  EXPECT_FALSE(none.running);
  EXPECT_EQ(none.shutdowns, before.shutdowns + 1);
  EXPECT_FALSE(platformAnswers());
}

TEST_F(Lifetime, CreationAfterAllWereDestroyedStartsAgain) {
  ASSERT_TRUE(DestroyGdiPlus(CreateGdiPlus()));
  QVGdiPlus* again = CreateGdiPlus();
  ASSERT_NE(again, nullptr);
  const StartupState s = startupState();
  EXPECT_TRUE(s.running);
  EXPECT_EQ(s.startups, before.startups + 2);
  EXPECT_EQ(s.shutdowns, before.shutdowns + 1);
  EXPECT_TRUE(platformAnswers());
  EXPECT_TRUE(DestroyGdiPlus(again));
  EXPECT_FALSE(startupState().running);
}

TEST_F(Lifetime, FailedAllocationAnswersNullAndLeavesTheCountAlone) {
  QVGdiPlusImpl::FailNthAllocation(1);
  EXPECT_EQ(CreateGdiPlus(), nullptr);
  StartupState s = startupState();
  EXPECT_FALSE(s.running);
  EXPECT_EQ(s.startups, before.startups);

  // Second allocation fails: the live facade alone holds the platform, so
  // destroying it stops the platform.
  QVGdiPlusImpl::FailNthAllocation(2);
  QVGdiPlus* live = CreateGdiPlus();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(CreateGdiPlus(), nullptr);
  EXPECT_TRUE(DestroyGdiPlus(live));
  s = startupState();
  EXPECT_FALSE(s.running);
  EXPECT_EQ(s.startups, before.startups + 1);
  EXPECT_EQ(s.shutdowns, before.shutdowns + 1);

  // The seam is spent: the next creation works.
  QVGdiPlus* next = CreateGdiPlus();
  EXPECT_NE(next, nullptr);
  EXPECT_TRUE(DestroyGdiPlus(next));
}

TEST_F(Lifetime, DestroyingNullAnswersFalse) {
  EXPECT_FALSE(DestroyGdiPlus(nullptr));
  EXPECT_EQ(startupState().startups, before.startups);
}

TEST_F(Lifetime, NewFacadeHasFillAntiAliasOn) {
  QVGdiPlus* f = CreateGdiPlus();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->GetFillAntiAlias());
  DestroyGdiPlus(f);
}

// A facade whose scratch path and saved-transform matrix exist releases
// both (native and record) when it is destroyed; one that never made them
// releases nothing.
class FacadeWithOwnObjects : public QVGdiPlusImpl {
 public:
  void makeOwnObjects() {
    savedTransform_ = new Gdiplus::Matrix();
    scratchPath_ = new Gdiplus::GraphicsPath(nullptr, Gdiplus::Ok);
  }
};

TEST_F(Lifetime, DestructionReleasesTheFacadesOwnObjects) {
  QVGdiPlus* keeper = CreateGdiPlus();  // keeps the platform and its objects up
  ASSERT_NE(keeper, nullptr);
  const UINT baseline = QVGdipLiveObjectCount();

  auto* plain = new FacadeWithOwnObjects();
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(DestroyGdiPlus(plain));
  EXPECT_EQ(QVGdipLiveObjectCount(), baseline);

  auto* owning = new FacadeWithOwnObjects();
  ASSERT_NE(owning, nullptr);
  owning->makeOwnObjects();
  EXPECT_EQ(QVGdipLiveObjectCount(), baseline + 1);  // the matrix
  EXPECT_TRUE(DestroyGdiPlus(owning));
  EXPECT_EQ(QVGdipLiveObjectCount(), baseline);  // records: the leak checker

  DestroyGdiPlus(keeper);
}

// Many threads create and destroy facades at once, so that creations and
// destructions cross the 0 <-> 1 edges concurrently. Every facade must find
// the platform running for as long as it lives.
TEST_F(Lifetime, ThreadStormKeepsThePlatformRunningUnderEveryLiveFacade) {
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::atomic<int> ready{0};
  std::atomic<int> nullFacades{0};
  std::atomic<int> notRunning{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      for (int r = 0; r < kRounds; ++r) {
        QVGdiPlus* a = CreateGdiPlus();
        // Every other round holds a second facade, so the count also moves
        // between values above 1.
        QVGdiPlus* b = ((r + t) % 2) ? CreateGdiPlus() : nullptr;
        if (!a || (((r + t) % 2) && !b)) nullFacades.fetch_add(1);
        if (!startupState().running || !platformAnswers()) notRunning.fetch_add(1);
        DestroyGdiPlus(b);
        if (!platformAnswers()) notRunning.fetch_add(1);  // a still holds it
        DestroyGdiPlus(a);
        std::this_thread::yield();  // let the count fall to 0 often
      }
    });
  }
  for (std::thread& th : threads) th.join();

  EXPECT_EQ(nullFacades.load(), 0);
  EXPECT_EQ(notRunning.load(), 0);
  const StartupState after = startupState();
  EXPECT_FALSE(after.running);
  EXPECT_GE(after.startups, before.startups + 1);
  EXPECT_EQ(after.startups - before.startups, after.shutdowns - before.shutdowns);
}

}  // namespace
