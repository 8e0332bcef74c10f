// Start-up and shut-down of the platform. Start-ups nest as documented: each
// GdiplusStartup hands out its own token and must be matched by one
// GdiplusShutdown; the platform runs while any token is live. The last
// shut-down frees every native object still alive, since nothing may use
// them afterwards.
#include <atomic>
#include <mutex>
#include <vector>

#include "core/flat_support.h"
#include "core/test_switches.h"

namespace qv::gdip {
namespace {

std::mutex gMutex;
std::vector<ULONG_PTR> gTokens;  // live tokens, guarded by gMutex
std::atomic<int> gLive{0};
std::atomic<LONG> gStartups{0};
std::atomic<LONG> gShutdowns{0};
ULONG_PTR gNextToken = 0x51560000;

Gdiplus::Status WINAPI hookProc(ULONG_PTR* token) {
  if (token) *token = 0;
  return Gdiplus::Ok;
}
void WINAPI unhookProc(ULONG_PTR) {}

}  // namespace

bool isRunning() { return gLive.load(std::memory_order_acquire) > 0; }

}  // namespace qv::gdip

using namespace qv::gdip;

extern "C" GpStatus WINAPI GdiplusStartup(ULONG_PTR* token, const Gdiplus::GdiplusStartupInput* input,
                                          Gdiplus::GdiplusStartupOutput* output) {
  if (!token || !input) return Gdiplus::InvalidParameter;
  if (input->GdiplusVersion != 1) return Gdiplus::UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread && !output) return Gdiplus::InvalidParameter;
  try {
    std::lock_guard<std::mutex> lock(gMutex);
    gTokens.reserve(gTokens.size() + 1);
    ULONG_PTR t = gNextToken++;
    gTokens.push_back(t);
    gLive.store(int(gTokens.size()), std::memory_order_release);
    gStartups.fetch_add(1);
    *token = t;
  } catch (const std::bad_alloc&) {
    return Gdiplus::OutOfMemory;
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
    std::lock_guard<std::mutex> lock(gMutex);
    for (size_t i = 0; i < gTokens.size(); ++i) {
      if (gTokens[i] != token) continue;
      gTokens.erase(gTokens.begin() + ptrdiff_t(i));
      gShutdowns.fetch_add(1);
      last = gTokens.empty();
      gLive.store(int(gTokens.size()), std::memory_order_release);
      break;
    }
    // Freed under the lock so that a start-up racing with this shut-down
    // never sees its new objects swept away.
    if (last) qv::handles::removeIf(isNative);
  }
}

extern "C" void WINGDIPAPI QVGdipGetStartupState(BOOL* running, ULONG_PTR* token, LONG* startups,
                                                 LONG* shutdowns) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (running) *running = gTokens.empty() ? FALSE : TRUE;
  if (token) *token = gTokens.empty() ? 0 : gTokens.front();
  if (startups) *startups = gStartups.load();
  if (shutdowns) *shutdowns = gShutdowns.load();
}

extern "C" UINT WINGDIPAPI QVGdipLiveObjectCount(void) { return UINT(qv::handles::liveCount()); }
