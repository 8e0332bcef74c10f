// The one door every failure status of the platform passes through where it
// is produced: fail(s) answers s unchanged, and hands it to qvFailureHook, a
// single out-of-line symbol to break on that logs the status, the function
// and the place when QV_TRACE_FAILURES is set. Success never gets here.
#pragma once

#include "gdiplustypes.h"

// Cold and never inlined, so that a breakpoint on it catches every failure.
extern "C" [[gnu::cold, gnu::noinline]] void qvFailureHook(Gdiplus::Status status, const char* file, int line,
                                                           const char* function) noexcept;

namespace qv {

inline Gdiplus::Status fail(Gdiplus::Status status, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                            const char* function = __builtin_FUNCTION()) noexcept {
  if (__builtin_expect(status != Gdiplus::Ok, 1)) qvFailureHook(status, file, line, function);
  return status;
}

// Failures that reached the hook so far in this process (for tests).
unsigned long failureCount() noexcept;

}  // namespace qv
