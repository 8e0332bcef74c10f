// The handle table must answer null, never crash, for every value that is
// not a live handle of the asked kind.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "common/handle_table.h"

namespace {

struct Probe : qv::Object {
  explicit Probe(std::atomic<int>* alive) : Object(qv::Kind::Matrix), alive(alive) { ++*alive; }
  ~Probe() override { --*alive; }
  static bool accepts(qv::Kind k) { return k == qv::Kind::Matrix; }
  std::atomic<int>* alive;
};

struct OtherKind : qv::Object {
  static bool accepts(qv::Kind k) { return k == qv::Kind::Pen; }
};

TEST(HandleTable, LiveHandlesResolveAndDeadOnesDoNot) {
  std::atomic<int> alive{0};
  qv::Handle h = qv::handles::add(std::make_unique<Probe>(&alive));
  ASSERT_NE(h, 0u);
  EXPECT_NE(qv::lookup<Probe>(reinterpret_cast<void*>(h)), nullptr);
  EXPECT_EQ(qv::lookup<OtherKind>(reinterpret_cast<void*>(h)), nullptr) << "kind must match";

  EXPECT_NE(qv::handles::take(h), nullptr);
  EXPECT_EQ(alive.load(), 0);
  EXPECT_EQ(qv::handles::find(h), nullptr) << "a deleted handle is stale";
  EXPECT_EQ(qv::handles::take(h), nullptr) << "a second delete finds nothing";

  // The slot is reused under a new generation: the old handle stays dead.
  qv::Handle h2 = qv::handles::add(std::make_unique<Probe>(&alive));
  EXPECT_NE(h2, h);
  EXPECT_EQ(qv::handles::find(h), nullptr);
  EXPECT_NE(qv::handles::find(h2), nullptr);
  qv::handles::take(h2);
}

TEST(HandleTable, GarbageValuesAreNotHandles) {
  for (qv::Handle v : {qv::Handle(0), qv::Handle(1), qv::Handle(8), qv::Handle(0x17), qv::Handle(0x10),
                       qv::Handle(0xFFFFFFF0u), ~qv::Handle(0), qv::Handle(0x7FFF00000010ull)}) {
    EXPECT_EQ(qv::handles::find(v), nullptr) << std::hex << v;
    EXPECT_EQ(qv::handles::take(v), nullptr) << std::hex << v;
  }
}

TEST(HandleTable, ConcurrentAddAndTakeKeepEveryObjectOnce) {
  std::atomic<int> alive{0};
  size_t before = qv::handles::liveCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      std::vector<qv::Handle> mine;
      for (int i = 0; i < 2000; ++i) {
        mine.push_back(qv::handles::add(std::make_unique<Probe>(&alive)));
        if (i % 3 == 0) {
          ASSERT_NE(qv::handles::take(mine.back()), nullptr);
          mine.pop_back();
        }
      }
      for (qv::Handle h : mine) {
        ASSERT_NE(qv::lookup<Probe>(reinterpret_cast<void*>(h)), nullptr);
        ASSERT_NE(qv::handles::take(h), nullptr);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(alive.load(), 0);
  EXPECT_EQ(qv::handles::liveCount(), before);
}

// Many threads deleting the same handle at once: exactly one gets the
// object, and the handle is stale for all of them afterwards, while other
// threads reuse the freed slots.
TEST(HandleTable, ConcurrentTakesOfOneHandleRemoveItOnce) {
  std::atomic<int> alive{0};
  constexpr int kThreads = 8, kRounds = 300;
  for (int round = 0; round < kRounds; ++round) {
    const qv::Handle h = qv::handles::add(std::make_unique<Probe>(&alive));
    ASSERT_NE(h, 0u);
    std::atomic<int> winners{0}, staleSeen{0}, ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&] {
        // All threads take at once.
        ++ready;
        while (ready.load() < kThreads) std::this_thread::yield();
        if (qv::handles::take(h)) ++winners;
        // Reuse: new objects may land in the freed slot; h stays dead.
        qv::Handle mine = qv::handles::add(std::make_unique<Probe>(&alive));
        if (qv::handles::find(h) == nullptr && qv::handles::take(h) == nullptr) ++staleSeen;
        qv::handles::take(mine);
      });
    for (auto& t : threads) t.join();
    ASSERT_EQ(winners.load(), 1) << "round " << round;
    ASSERT_EQ(staleSeen.load(), kThreads) << "round " << round;
  }
  EXPECT_EQ(alive.load(), 0);
}

// Stale handles of every thread stay refused while all threads churn the
// table; objects of another kind are refused by typed look-ups.
TEST(HandleTable, StaleAndWrongKindHandlesRefusedUnderChurn) {
  std::atomic<int> alive{0};
  std::atomic<int> accepted{0};
  const size_t before = qv::handles::liveCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      std::vector<qv::Handle> dead;
      for (int i = 0; i < 3000; ++i) {
        qv::Handle h = qv::handles::add(std::make_unique<Probe>(&alive));
        if (qv::lookup<OtherKind>(reinterpret_cast<void*>(h)) != nullptr) ++accepted;
        if (qv::lookup<Probe>(reinterpret_cast<void*>(h)) == nullptr) ++accepted;  // must be found
        qv::handles::take(h);
        dead.push_back(h);
        for (size_t k = dead.size() > 8 ? dead.size() - 8 : 0; k < dead.size(); ++k)
          if (qv::handles::find(dead[k]) || qv::handles::take(dead[k])) ++accepted;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(accepted.load(), 0);
  EXPECT_EQ(alive.load(), 0);
  EXPECT_EQ(qv::handles::liveCount(), before);
}

// removeIf sweeps only what the predicate picks, and what it removes is
// stale afterwards.
TEST(HandleTable, RemoveIfTakesWhatThePredicatePicks) {
  std::atomic<int> alive{0};
  std::vector<qv::Handle> probes;
  for (int i = 0; i < 100; ++i) probes.push_back(qv::handles::add(std::make_unique<Probe>(&alive)));
  struct Pen : qv::Object {
    Pen() : Object(qv::Kind::Pen) {}
  };
  qv::Handle other = qv::handles::add(std::make_unique<Pen>());
  qv::handles::removeIf([](const qv::Object& o) { return o.kind() == qv::Kind::Matrix; });
  EXPECT_EQ(alive.load(), 0);
  for (qv::Handle h : probes) EXPECT_EQ(qv::handles::find(h), nullptr);
  EXPECT_NE(qv::handles::find(other), nullptr);
  EXPECT_NE(qv::handles::take(other), nullptr);
}

}  // namespace
