// The out-of-line side of fail(): a counter, and the trace that
// QV_TRACE_FAILURES switches on (read once, on the first failure).
#include "gdiplus/core/failure.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* statusName(Gdiplus::Status s) {
  static const char* const names[] = {"Ok",
                                      "GenericError",
                                      "InvalidParameter",
                                      "OutOfMemory",
                                      "ObjectBusy",
                                      "InsufficientBuffer",
                                      "NotImplemented",
                                      "Win32Error",
                                      "WrongState",
                                      "Aborted",
                                      "FileNotFound",
                                      "ValueOverflow",
                                      "AccessDenied",
                                      "UnknownImageFormat",
                                      "FontFamilyNotFound",
                                      "FontStyleNotFound",
                                      "NotTrueTypeFont",
                                      "UnsupportedGdiplusVersion",
                                      "GdiplusNotInitialized",
                                      "PropertyNotFound",
                                      "PropertyNotSupported",
                                      "ProfileNotFound"};
  const unsigned i = unsigned(s);
  return i < sizeof names / sizeof names[0] ? names[i] : "unknown status";
}

// Set and neither empty nor "0".
bool tracing() {
  static const bool on = [] {
    const char* v = std::getenv("QV_TRACE_FAILURES");
    return v && *v && std::strcmp(v, "0") != 0;
  }();
  return on;
}

std::atomic<unsigned long>& failures() {
  static std::atomic<unsigned long> n{0};
  return n;
}

}  // namespace

extern "C" void qvFailureHook(Gdiplus::Status status, const char* file, int line, const char* function) noexcept {
  failures().fetch_add(1, std::memory_order_relaxed);
  if (!tracing()) return;
  std::fprintf(stderr, "qvgdiplus: %s (%d) in %s at %s:%d\n", statusName(status), int(status),
               function ? function : "?", file ? file : "?", line);
}

namespace qv {

unsigned long failureCount() noexcept { return failures().load(std::memory_order_relaxed); }

}  // namespace qv
