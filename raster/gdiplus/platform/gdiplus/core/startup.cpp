// Start-up and shut-down of the platform. Start-ups nest as documented: each
// GdiplusStartup hands out its own token and must be matched by one
// GdiplusShutdown; the platform runs while any token is live. The last
// shut-down frees every native object still alive, since nothing may use
// them afterwards.
#include <atomic>
#include <mutex>
#include <vector>

#include "gdiplus/core/failure.h"
#include "gdiplus/core/flat_support.h"
#include "gdiplus/core/test_switches.h"

namespace qv::gdip {
namespace {

// Process-wide start-up state, constructed on first use: a host may start
// the platform from a static initializer in another translation unit, before
// this file's namespace-scope objects would have been constructed. Never
// destroyed, so a shut-down from a static destructor still finds it.
struct StartupState {
  std::mutex mutex;
  std::vector<ULONG_PTR> tokens;  // live tokens, guarded by mutex
  std::atomic<int> live{0};
  std::atomic<LONG> startups{0};
  std::atomic<LONG> shutdowns{0};
  ULONG_PTR nextToken = 0x51560000;  // guarded by mutex
};

StartupState& state() {
  static StartupState* s = new StartupState;
  return *s;
}

Gdiplus::Status WINAPI hookProc(ULONG_PTR* token) {
  if (token) *token = 0;
  return Gdiplus::Ok;
}
void WINAPI unhookProc(ULONG_PTR) {}

}  // namespace

bool isRunning() { return state().live.load(std::memory_order_acquire) > 0; }

}  // namespace qv::gdip

using namespace qv::gdip;

extern "C" GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const Gdiplus::GdiplusStartupInput* input,
                                          Gdiplus::GdiplusStartupOutput* output) {
  if (!token || !input) return qv::fail(Gdiplus::InvalidParameter);
  if (input->GdiplusVersion != 1) return qv::fail(Gdiplus::UnsupportedGdiplusVersion);
  if (input->SuppressBackgroundThread && !output) return qv::fail(Gdiplus::InvalidParameter);
  try {
    StartupState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.tokens.reserve(s.tokens.size() + 1);
    ULONG_PTR t = s.nextToken++;
    s.tokens.push_back(t);
    s.live.store(int(s.tokens.size()), std::memory_order_release);
    s.startups.fetch_add(1);
    *token = t;
  } catch (const std::bad_alloc&) {
    return qv::fail(Gdiplus::OutOfMemory);
  }
  if (output) {
    output->NotificationHook = hookProc;
    output->NotificationUnhook = unhookProc;
  }
  return Gdiplus::Ok;
}

static bool isNative(const qv::Object& o) { return o.isGdip(); }

extern "C" void WINAPI GdiplusShutdown(ULONG_PTR token) {
  bool last = false;
  {
    StartupState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (size_t i = 0; i < s.tokens.size(); ++i) {
      if (s.tokens[i] != token) continue;
      s.tokens.erase(s.tokens.begin() + ptrdiff_t(i));
      s.shutdowns.fetch_add(1);
      last = s.tokens.empty();
      s.live.store(int(s.tokens.size()), std::memory_order_release);
      break;
    }
    // Freed under the lock so that a start-up racing with this shut-down
    // never sees its new objects swept away.
    if (last) qv::handles::removeIf(isNative);
  }
}

extern "C" void WINGDIPAPI QVGdipGetStartupState(BOOL* running, ULONG_PTR* token, LONG* startups, LONG* shutdowns) {
  StartupState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (running) *running = s.tokens.empty() ? FALSE : TRUE;
  if (token) *token = s.tokens.empty() ? 0 : s.tokens.front();
  if (startups) *startups = s.startups.load();
  if (shutdowns) *shutdowns = s.shutdowns.load();
}

extern "C" UINT WINGDIPAPI QVGdipLiveObjectCount(void) { return UINT(qv::handles::liveCount()); }
