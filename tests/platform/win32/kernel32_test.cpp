// KERNEL32 stand-ins and the LOGFONTA record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

// Checks MulDiv, the interlocked counters, the per-thread last error, DisableThreadLibraryCalls
// and the byte layout of several Windows records. The tests share no fixture; where an error code
// is checked, the last error is first set to a known value on the same thread. Two tests start
// real threads and join them before reading what they wrote.
TEST(Kernel32, MulDivRoundsHalfAwayFromZeroAndReportsOverflow) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {10, 3, 2, 15},
      {5, 1, 2, 3},    // 2.5
      {-5, 1, 2, -3},  // -2.5
      {5, -1, 2, -3},
      {5, 1, -2, -3},
      {-5, -1, -2, -3},
      {-5, -1, 2, 3},
      {7, 1, 3, 2},  // 2.33
      {8, 1, 3, 3},  // 2.67
      {-8, 1, 3, -3},
      {12, 96, 72, 16},    // 12 pt at 96 dpi
      {-9, 120, 72, -15},  // 9 pt at 120 dpi
      {0, 5, 3, 0},
      {1, 1, 0, -1},  // zero denominator
      {0, 0, 0, -1},
      {INT32_MAX, 2, 1, -1},  // past 32 bits
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MAX, INT32_MAX, 1, -1},
      {INT32_MIN, 1, 1, INT32_MIN},
      {INT32_MIN, -1, 1, -1},  // 2^31
      {INT32_MIN, 1, -1, -1},
      {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
      {65536, 65536, 65536, 65536},  // the product needs 64 bits
      {1 << 30, 8, 16, 1 << 29},
  };
  // For example, 5 * 1 / 2 is 2.5 and gives 3, while INT32_MAX * 2 / 1 is 4294967294, which
  // doesn't fit in 32 bits and gives -1.
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

TEST(Kernel32, InterlockedCountersReturnTheNewValueAndLoseNoUpdates) {
  volatile LONG n = 0;
  EXPECT_EQ(InterlockedIncrement(&n), 1);
  EXPECT_EQ(InterlockedIncrement(&n), 2);
  EXPECT_EQ(InterlockedDecrement(&n), 1);
  EXPECT_EQ(InterlockedDecrement(&n), 0);
  EXPECT_EQ(InterlockedDecrement(&n), -1);
  n = 0;

  // Every increment sees a value no other one saw.
  constexpr int kThreads = 8, kEach = 5000;
  // Sized before the threads start, so the outer vector never moves and each thread appends to its
  // own element without a lock.
  std::vector<std::vector<LONG>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      seen[t].reserve(kEach);
      for (int i = 0; i < kEach; ++i) seen[t].push_back(InterlockedIncrement(&n));
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(n, kThreads * kEach);
  std::vector<LONG> all;
  for (auto& s : seen) all.insert(all.end(), s.begin(), s.end());
  std::sort(all.begin(), all.end());
  // Sorted, the 8 * 5000 results must be exactly 1 to 40000. A lost update would show as a
  // duplicate or a gap.
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], LONG(i + 1));
}

TEST(Kernel32, LastErrorBelongsToTheThread) {
  SetLastError(5);
  // other starts at 1, so the 0 expected below must have come from the new thread's GetLastError.
  DWORD other = 1, otherAfter = 0;
  std::thread([&] {
    other = GetLastError();
    SetLastError(7);
    otherAfter = GetLastError();
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(otherAfter, 7u);
  EXPECT_EQ(GetLastError(), 5u);
}

TEST(Kernel32, DisableThreadLibraryCallsChecksItsModule) {
  HINSTANCE module = QVCreateResourceModule();
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(DisableThreadLibraryCalls(module));
  SetLastError(0);
  EXPECT_FALSE(DisableThreadLibraryCalls(nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_TRUE(QVDestroyResourceModule(module));
}

TEST(Kernel32, LogfontaHasThePublishedLayout) {
  // Five 4-byte fields take 20 bytes, eight single-byte fields bring that to 28, and the 32-byte
  // face name ends at 60.
  EXPECT_EQ(sizeof(LOGFONTA), 60u);
  EXPECT_EQ(offsetof(LOGFONTA, lfHeight), 0u);
  EXPECT_EQ(offsetof(LOGFONTA, lfWidth), 4u);
  EXPECT_EQ(offsetof(LOGFONTA, lfEscapement), 8u);
  EXPECT_EQ(offsetof(LOGFONTA, lfOrientation), 12u);
  EXPECT_EQ(offsetof(LOGFONTA, lfWeight), 16u);
  EXPECT_EQ(offsetof(LOGFONTA, lfItalic), 20u);
  EXPECT_EQ(offsetof(LOGFONTA, lfUnderline), 21u);
  EXPECT_EQ(offsetof(LOGFONTA, lfStrikeOut), 22u);
  EXPECT_EQ(offsetof(LOGFONTA, lfCharSet), 23u);
  EXPECT_EQ(offsetof(LOGFONTA, lfOutPrecision), 24u);
  EXPECT_EQ(offsetof(LOGFONTA, lfClipPrecision), 25u);
  EXPECT_EQ(offsetof(LOGFONTA, lfQuality), 26u);
  EXPECT_EQ(offsetof(LOGFONTA, lfPitchAndFamily), 27u);
  EXPECT_EQ(offsetof(LOGFONTA, lfFaceName), 28u);
  EXPECT_EQ(sizeof(LOGFONTA{}.lfFaceName), size_t(LF_FACESIZE));
  // The other records whose layout crosses the boundary.
  EXPECT_EQ(sizeof(RGNDATAHEADER), 32u);
  EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
  // This size needs 2-byte packing: with natural alignment the DWORD after the first WORD would be
  // padded and the record would take 16 bytes.
  EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);
  EXPECT_EQ(sizeof(RECT), 16u);
}

}  // namespace
