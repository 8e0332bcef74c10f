// KERNEL32 bits: interlocked counters, the thread's last error, MulDiv and
// the DLL notice switch.
#include <cstdint>

#include "windows.h"

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;

}  // namespace

extern "C" {

LONG WINAPI InterlockedIncrement(LONG volatile* addend) {
  if (!addend) return 0;
  return __atomic_add_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

LONG WINAPI InterlockedDecrement(LONG volatile* addend) {
  if (!addend) return 0;
  return __atomic_sub_fetch(addend, 1, __ATOMIC_SEQ_CST);
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule) {
  // No per-thread notices are ever sent here; only the argument is checked.
  if (!hLibModule) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

DWORD WINAPI GetLastError(void) { return lastError; }

void WINAPI SetLastError(DWORD dwErrCode) { lastError = dwErrCode; }

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  // |product| <= 2^62 and |denominator| <= 2^31: the rounding sum fits.
  const int64_t product = int64_t(nNumber) * nNumerator;
  const bool negative = (product < 0) != (nDenominator < 0);
  const uint64_t p = product < 0 ? uint64_t(0) - uint64_t(product) : uint64_t(product);
  const uint64_t d = nDenominator < 0 ? uint64_t(0) - uint64_t(int64_t(nDenominator)) : uint64_t(nDenominator);
  const uint64_t q = (p + d / 2) / d;  // half away from zero
  if (negative ? q > uint64_t(INT32_MAX) + 1 : q > uint64_t(INT32_MAX)) return -1;
  return negative ? int(-int64_t(q)) : int(q);
}

}  // extern "C"
